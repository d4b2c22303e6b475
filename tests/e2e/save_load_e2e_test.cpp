// Pictures and saves that do not fit the game, met as a player meets them (with a sound device): a
// picture of another size named for the work screen by a script or by a save file, and a save
// naming a script the game no longer has, loaded from the title.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "qk_process.h"
#include "scenario/save_file.h"
#include "scenario/script_scene.h"
#include "scenario/script_state_save.h"

namespace {

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The loose CGs: one smaller and one larger than the screen.
void AddOddPictures(e2e::GameInstall& install) {
  install.AddFile("Data\\Graphic\\CG\\SMALLX.bmp", qktest::Picture(320, 240, 0x3070B0, 0));
  install.AddFile("Data\\Graphic\\CG\\LARGEX.bmp", qktest::Picture(1024, 768, 0x3070B0, 0));
}

// Slot 0 of the install's save folder: a game in script `script`, entered afresh at its line 0,
// with the CG `layer0` named for layer 0.
void WriteSlot0(const e2e::GameInstall& install, const char* script, const char* layer0) {
  auto scene = std::make_unique<ScriptScene>();
  std::snprintf(scene->scriptName, sizeof scene->scriptName, "%s", script);
  std::snprintf(scene->layerNames[0], kLayerNameSize, "%s", layer0);
  scene->layerKinds[0] = 0;
  static SaveRecord record;
  record = {};
  record.header = {1, 2026, 12, 24, 4, 18, 0, {}, {}, {}};
  ScriptSaveState(*scene, record.state);
  std::vector<uint8_t> bytes(kSaveRecordBytes);
  WriteSaveRecord(record, bytes.data());
  std::filesystem::create_directories(install.gameDir() + "/Save");
  const std::string path = HostToGamePath(install.gameDir() + "/Save/Save_00.ssd");
  ASSERT_EQ(WriteSaveFile(path.c_str(), bytes.data(), kSaveRecordBytes), 1);
}

// The work screen keeps its size: the script goes on to its click wait and the frames keep coming.
TEST(SaveLoadE2e, APictureOfAnotherSizeForTheWorkScreenIsRefusedFromAScriptAndFromASave) {
  e2e::GameInstall install;
  AddOddPictures(install);
  install.AddScript("T_CG0",
                    "#(0)\n{\n"
                    "\t$CGLOAD[0][SMALLX];\n"
                    "\t$CGLOAD[0][LARGEX];\n"
                    "\tcalc(W[1] = 1);\n"
                    "\t$LCLICKWAIT;\n"
                    "}\n");
  e2e::QkOptions script;
  script.startScript = "T_CG0";
  script.env = e2e::DiskSound(install);
  script.input = "60 capture cg0.bmp\n70 quit\n";
  e2e::QkResult r = e2e::RunQk(install, script);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_EQ(r.frames.size(), 70u);
  EXPECT_EQ(r.frames[59].command, "LCLICKWAIT");
  EXPECT_EQ(r.End()->W[1], 1);
  DibSurface shot;
  ASSERT_TRUE(e2e::LoadBmp(install.file("cg0.bmp"), shot));
  EXPECT_EQ(shot.width, 800);
  EXPECT_EQ(shot.height, 600);

  WriteSlot0(install, "T_CG0", "SMALLX");
  e2e::QkOptions load;
  load.env = e2e::DiskSound(install);
  load.input = std::string(e2e::kLoadTheFirstSlot) + "300 state\n310 quit\n";
  r = e2e::RunQk(install, load);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_EQ(r.frames.size(), 310u);
  EXPECT_EQ(r.frames[299].mode, 2);
  EXPECT_EQ(r.frames[299].command, "LCLICKWAIT");
  EXPECT_EQ(e2e::CountOf(r.stderrText, "Load Error!"), 0u) << r.stderrText;
}

// The restore refuses a state whose script is gone: "Load Error!" follows the loader's box and the
// title comes back; the scene player never runs.
TEST(SaveLoadE2e, ASaveWhoseScriptIsGoneIsALoadErrorAndBackToTheTitle) {
  e2e::GameInstall install;
  WriteSlot0(install, "T_GONE", "");
  e2e::QkOptions load;
  load.env = e2e::DiskSound(install);
  load.input = std::string(e2e::kLoadTheFirstSlot) + "340 quit\n";
  e2e::QkResult r = e2e::RunQk(install, load);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  const std::string scriptBox = U8(u8"スクリプトの読み込みに失敗しました。");
  const std::string loadBox = U8(u8"Load Error!: ファイルが壊れています。\n読み込みに失敗しました。\n\nタイトルに戻ります。");
  EXPECT_EQ(e2e::CountOf(r.stderrText, scriptBox), 1u) << r.stderrText;
  ASSERT_EQ(e2e::CountOf(r.stderrText, loadBox), 1u) << r.stderrText;
  EXPECT_LT(r.stderrText.find(scriptBox), r.stderrText.find(loadBox));
  ASSERT_EQ(r.frames.size(), 340u);
  for (const e2e::FrameLine& f : r.frames) EXPECT_NE(f.mode, 2);
  EXPECT_EQ(r.frames.back().mode, 1);
}

}  // namespace
