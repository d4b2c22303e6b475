// The update patcher on a copy of the demo game folder, answered as a player would: Yes writes
// every carried file byte for byte and the patched game starts; No leaves the folder as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qk_process.h"

namespace {

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// The update's data files as the build made them (demo/patch_release), by their place in the game.
const char* const kReleaseFiles[] = {
    "Data/Graphic/TitleBack2.tga",     "Data/Simulation/MAP_03.DAT",   "Data/Simulation/MAP_52.DAT",
    "Data/Simulation/MAP_55.DAT",      "Data/Simulation/MAP_58.DAT",   "Data/Simulation/MAP_61.DAT",
    "Data/Simulation/MAP_64.DAT",      "Data/Simulation/MAP_65.DAT",   "Data/Simulation/MAP_67.DAT",
    "Data/Simulation/MAP_68.DAT",      "Data/Simulation/MAP_69.DAT",   "Data/Simulation/MAP_70.DAT",
    "Data/Script/QK_S_MP01.cs",        "Data/Script/QK_S_MP03.cs",     "Data/Script/QK_S_MP07.cs",
    "Data/Script/QK_S_MP19.cs",        "Data/Script/QK_S_MP50.cs",     "Data/Script/QK_S_MP60.cs",
    "SubFrame/Data/CityInfo.dat",      "SubFrame/Data/Pose.dat",       "SubFrame/Data/WeaponBase.dat",
    "SubFrame/Data/WeaponInfo.dat",    "SubFrame/Data/WeaponMatrix.dat", "SubFrame/Frame/CityParts02.tga",
    "SubFrame/Frame/STC10.dcn",
};

class PatcherE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string program = e2e::PatcherProgram();
    release_ = program.substr(0, program.rfind('/')) + "/demo/patch_release/";
    built_ = qktest::ReadHostFile(e2e::QkProgram());
    ASSERT_FALSE(built_.empty());
    // An older installation: its program says 1, 0, 0, 0, and every file the update brings is an
    // old one of its own.
    old_ = built_;
    const size_t version = old_.find("QK_FILEVERSION:1, 0, 1, 0");
    ASSERT_NE(version, std::string::npos);
    old_.replace(version, 25, "QK_FILEVERSION:1, 0, 0, 0");
    install_.AddFile("QK", old_);
    for (const char* file : kReleaseFiles) install_.AddFile(file, std::string("old ") + file);
    install_.SetSettings(U8(u8"[HKEY_CURRENT_USER\\Software\\ORVANE\\クォルテラアークノクターン]\nDataDir=") +
                         install_.gameDir() + "\n");
  }
  // Runs the patcher with the boxes answered in turn.
  e2e::QkRun Patch(const std::string& answers) {
    e2e::QkRun run = e2e::StartProgram(install_, e2e::PatcherProgram(), {}, {{"QK_TEST_BOX_ANSWERS", answers}});
    e2e::WaitQk(run, 60000);
    return run;
  }
  std::string Installed(const std::string& file) { return qktest::ReadHostFile(install_.gameDir() + "/" + file); }

  e2e::GameInstall install_;
  std::string release_, built_, old_;
};

TEST_F(PatcherE2e, YesReplacesEveryCarriedFileAndThePatchedGameStarts) {
  e2e::QkRun run = Patch("yes,ok");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_NE(run.stderrText.find(U8(u8"をアップデートしました")), std::string::npos) << run.stderrText;
  EXPECT_EQ(Installed("QK"), built_);
  // The player's note, in Shift-JIS as the program's texts are.
  EXPECT_EQ(Installed(U8(u8"お読みください.txt")).rfind("『クォルテラアークノクターン』アップデートパッチ", 0), 0u);
  for (const char* file : kReleaseFiles) {
    const std::string carried = qktest::ReadHostFile(release_ + file);
    ASSERT_FALSE(carried.empty()) << file;
    EXPECT_EQ(Installed(file), carried) << file;
  }

  // The patched folder plays: the logo hands over to the title.
  e2e::QkOptions start;
  start.input = "240 quit\n";
  e2e::QkResult r = e2e::RunQk(install_, start);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_EQ(r.frames.size(), 240u);
  EXPECT_EQ(r.frames.back().mode, 1);
}

TEST_F(PatcherE2e, NoChangesNothing) {
  e2e::QkRun run = Patch("no");
  EXPECT_NE(run.exitCode, -1000) << run.stderrText;
  EXPECT_EQ(Installed("QK"), old_);
  EXPECT_EQ(Installed(U8(u8"お読みください.txt")), "");
  for (const char* file : kReleaseFiles) EXPECT_EQ(Installed(file), std::string("old ") + file) << file;
}

}  // namespace
