/*
 * Checks the opening of the nine archives and the colour depth warning at start-up. Each archive
 * test writes small archives into temporary folders, runs StartUp to point the settings at them,
 * then calls OpenAllArchives and looks at its result, the global archives and the recorded message
 * boxes. The archives have to be written before StartUp, which looks for the packs.
 */
#include "app/start_up.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "base/game_folders.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "support/test_support.h"

namespace {

// In the same order as kArchiveNames: the first test pairs the two arrays by index.
PakArchive* const kAllArchives[] = {&gScriptArchive, &gBgArchive,    &gCgArchive,
                                    &gBustupArchive, &gSystemArchive, &gVoiceArchive,
                                    &gSoundArchive,  &gThumbnailArchive, &gSimulationArchive};
const char* const kArchiveNames[] = {"SCRIPT", "BG", "CG", "BUSTUP", "SYSTEM", "VOICE", "SOUND", "THUMBNAIL", "SIMULATION"};

// The archives are globals, so they are closed both before and after each test. TearDown also
// restores the working directory, and all of this happens before the fixture's temporary folders
// are destroyed.
class OpenArchivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    oldCwd = cwd;
    for (PakArchive* a : kAllArchives) CloseArchive(a);
    MessageBoxRecorderBegin(0);
  }
  void TearDown() override {
    for (PakArchive* a : kAllArchives) CloseArchive(a);
    MessageBoxRecorderEnd();
    ASSERT_EQ(::chdir(oldCwd.c_str()), 0);
  }
  // One small archive per name, in root/Pack.
  static void MakeArchives(const std::string& root, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      std::string path = HostToGamePath(root + "/Pack/" + name + ".pak");
      MakeDirectories(HostToGamePath(root + "/Pack").c_str());
      ASSERT_EQ(WriteArchive(path.c_str(), {{std::string(name) + ".TXT", "data"}}), 1) << name;
    }
  }
  // The game folder set up and looked at as the start-up chain does.
  void StartUp(const std::string& altRoot) {
    // The settings are written first, then InitGameDir runs, then the pack check, whose findings
    // are left in gPackInGameDir.
    settings.Rewrite("[QK]\nGameDir=" + game.path() + "\nPackAltRoot=" + altRoot + "\n");
    ASSERT_EQ(InitGameDir(), 1);
    CheckPackPresence();
    // Drops boxes shown so far, so that a test sees only those from OpenAllArchives.
    MessageBoxRecorderClear();
  }

  std::string oldCwd;
  qktest::TempDir game, alt;
  qktest::SettingsSandbox settings;
};

TEST_F(OpenArchivesTest, AllNineFromTheGameFolder) {
  MakeArchives(game.path(), {"SCRIPT", "BG", "CG", "BUSTUP", "SYSTEM", "VOICE", "SOUND", "THUMBNAIL", "SIMULATION"});
  StartUp(alt.path());
  EXPECT_EQ(OpenAllArchives(), 1);
  // The entries were written as .TXT and are asked for as .txt, so the lookup must ignore case.
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(FindArchiveEntry(kAllArchives[i], (std::string(kArchiveNames[i]) + ".txt").c_str()), 1);
  EXPECT_TRUE(MessageBoxRecorded().empty());
}

TEST_F(OpenArchivesTest, AnArchiveMissingFromPackIsTakenFromTheSecondFolder) {
  MakeArchives(game.path(), {"SCRIPT", "BG", "CG", "BUSTUP", "VOICE", "SOUND", "THUMBNAIL", "SIMULATION"});
  MakeArchives(alt.path(), {"SYSTEM"});
  StartUp(alt.path());
  EXPECT_EQ(gPackInGameDir[kPackSystem], 0u);
  EXPECT_EQ(OpenAllArchives(), 1);
  EXPECT_EQ(FindArchiveEntry(&gSystemArchive, "SYSTEM.TXT"), 1);
}

TEST_F(OpenArchivesTest, TheBattleArchiveIsOnlyTakenFromTheGameFolder) {
  MakeArchives(game.path(), {"SCRIPT", "BG", "CG", "BUSTUP", "SYSTEM", "VOICE", "SOUND", "THUMBNAIL"});
  MakeArchives(alt.path(), {"SIMULATION"});
  StartUp(alt.path());
  // A SIMULATION archive does exist in the second folder, yet the result is 0 and the archive
  // stays unopened.
  EXPECT_EQ(OpenAllArchives(), 0);
  EXPECT_EQ(gSimulationArchive.directory, nullptr);
}

TEST_F(OpenArchivesTest, EveryArchiveIsTriedAndTheMissingOnesAreNamedOnce) {
  MakeArchives(game.path(), {"SCRIPT", "CG", "BUSTUP", "VOICE", "SOUND", "THUMBNAIL"});
  // This pack is present but unreadable, and it must be named along with BG and SYSTEM, which are
  // absent.
  qktest::WriteHostFile(game.file("Pack/SIMULATION.pak"), "not an archive");
  StartUp(alt.path());
  EXPECT_EQ(OpenAllArchives(), 0);
  // The ones after the first failure were still opened.
  EXPECT_EQ(FindArchiveEntry(&gThumbnailArchive, "THUMBNAIL.TXT"), 1);
  const auto& boxes = MessageBoxRecorded();
  ASSERT_FALSE(boxes.empty());
  const MessageBoxRecord& box = boxes.back();
  EXPECT_EQ(box.title, "OpenAllArchives");
  EXPECT_NE(box.text.find("BG, SYSTEM, SIMULATION"), std::string::npos) << box.text;
  EXPECT_NE(box.text.find(std::string(gGameDir) + "\\Pack\\*.pak"), std::string::npos);
  EXPECT_NE(box.text.find(std::string(gPackAltRoot) + "\\Pack\\*.pak"), std::string::npos);
}

TEST(ColorDepthTest, WarnsOnlyBelowSixteenBits) {
  // The limit lies between 15 and 16 bits: 15 gives one box, 16 none. The result is 1 in all
  // cases, so the warning does not count as a failure.
  struct Case { int bits; size_t boxes; } cases[] = {{8, 1}, {15, 1}, {16, 0}, {32, 0}};
  for (const Case& c : cases) {
    WindowTestSetDesktopDepth(c.bits);
    MessageBoxRecorderBegin(0);
    EXPECT_EQ(CheckColorDepth(), 1);
    EXPECT_EQ(MessageBoxRecorded().size(), c.boxes) << c.bits;
    if (c.boxes) {
      EXPECT_EQ(MessageBoxRecorded()[0].title, "■COLOR CAUTION!!");
    }
    MessageBoxRecorderEnd();
  }
  WindowTestSetDesktopDepth(0);
}

}  // namespace
