#include "base/game_folders.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/message_box.h"
#include "platform/paths.h"
#include "support/test_support.h"

namespace {

// The settings file is UTF-8, while the program's own literals are Shift-JIS.
const std::string kSection =
    reinterpret_cast<const char*>(u8"[HKEY_CURRENT_USER\\Software\\ORVANE\\クォルテラアークノクターン]\n");

class GameFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    oldCwd = cwd;
  }
  void TearDown() override { ASSERT_EQ(::chdir(oldCwd.c_str()), 0); }

  // Settings with the game folder pointed at the temporary one, plus extra lines.
  std::string Settings(const std::string& extra) { return "[QK]\nGameDir=" + game.path() + "\n" + extra; }

  std::string oldCwd;
  qktest::TempDir game;
};

TEST_F(GameFoldersTest, GameFolderBecomesTheCurrentDirectory) {
  qktest::SettingsSandbox settings(Settings(""));
  ASSERT_EQ(InitGameDir(), 1);
  EXPECT_EQ(std::string(gGameDir), HostToGamePath(game.path()));
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(game.path()));

  settings.Rewrite("[QK]\nGameDir=" + game.path() + "/missing\n");
  EXPECT_EQ(InitGameDir(), 0);
}

TEST_F(GameFoldersTest, SaveFolderDecisions) {
  std::string custom = game.file("saves/slot");
  struct Case {
    const char* what;
    std::string value;  // the SaveDir line, empty for none
    std::string expected;
  } cases[] = {
      {"missing value", "", game.path() + "\\Save"},
      {"a string", "SaveDir=" + custom + "\n", custom},
      {"259 bytes fit", "SaveDir=/" + std::string(258, 'a') + "\n", "/" + std::string(258, 'a')},
      {"260 bytes do not", "SaveDir=/" + std::string(259, 'a') + "\n", game.path() + "\\Save"},
      {"a number", "SaveDir=dword:00000001\n", game.path() + "\\Save"},
      {"binary data", "SaveDir=hex:2f,74,00\n", game.path() + "\\Save"},
      {"empty string", "SaveDir=\n", game.path() + "\\Save"},
  };
  for (const Case& c : cases) {
    qktest::SettingsSandbox settings(Settings(kSection + c.value));
    ASSERT_EQ(InitGameDir(), 1);
    GetSaveDir();
    EXPECT_EQ(std::string(gSaveDir), c.expected) << c.what;
  }
}

TEST_F(GameFoldersTest, MissingSaveFolderIsCreated) {
  std::string custom = game.file("new/deeper");
  for (const std::string& ini : {std::string(""), kSection + "SaveDir=" + custom + "\n"}) {
    qktest::SettingsSandbox settings(Settings(ini));
    ASSERT_EQ(InitGameDir(), 1);
    GetSaveDir();
    EXPECT_TRUE(PathIsDirectory(gSaveDir)) << gSaveDir;
  }
}

// A player's folder names are theirs: a game folder and a save folder with characters that
// Shift-JIS lacks, or with a backslash (an ordinary character of a name here), are used as the
// system names them; one that cannot be used is named in a box.
TEST_F(GameFoldersTest, FoldersAreUsedAsTheSystemNamesThem) {
  const struct {
    std::string name, shown;  // the folder's name, and as the box shows it (Shift-JIS)
  } cases[] = {
      {qktest::U8(u8"josé"), "jos?"},
      {"back\\slash", "back\\slash"},
      {"ends\\", "ends\\"},
      {qktest::U8(u8"ゲーム\\データ"), "ゲーム\\データ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = game.file(c.name);
    qktest::WriteHostFile(folder + "/Pack/SCRIPT.pak", "x");
    qktest::SettingsSandbox settings("[QK]\nGameDir=" + folder + "\n" + kSection + "SaveDir=" + folder + "/saves\n");
    ASSERT_EQ(InitGameDir(), 1);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder));
    GetSaveDir();
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/saves"));
    CheckPackPresence();
    EXPECT_EQ(gPackInGameDir[kPackScript], 1u);
    EXPECT_EQ(HostPath((std::string(gSaveDir) + "\\System.dat").c_str()), folder + "/saves/System.dat");

    settings.Rewrite("[QK]\nGameDir=" + folder + "/missing\n");
    MessageBoxRecorderBegin(0);
    EXPECT_EQ(InitGameDir(), 0);
    MessageBoxRecorderEnd();
    ASSERT_EQ(MessageBoxRecorded().size(), 1u);
    EXPECT_EQ(MessageBoxRecorded()[0].title, "InitGameDir");
    EXPECT_NE(MessageBoxRecorded()[0].text.find(game.path() + "/" + c.shown + "/missing"), std::string::npos)
        << MessageBoxRecorded()[0].text;
  }
}

TEST_F(GameFoldersTest, PackPresenceAndTheSecondDataFolder) {
  qktest::WriteHostFile(game.file("Pack/script.PAK"), "x");  // names match without regard to case
  qktest::WriteHostFile(game.file("Pack/VOICE.pak"), "x");
  qktest::SettingsSandbox settings(Settings(""));
  ASSERT_EQ(InitGameDir(), 1);
  gPackInGameDir[kPackSimulation] = 1;
  CheckPackPresence();
  for (int i = 0; i < kPackCount; ++i) {
    uint32_t expected = i == kPackScript || i == kPackVoice || i == kPackSimulation;
    EXPECT_EQ(gPackInGameDir[i], expected) << kPackNames[i];
  }
  EXPECT_STREQ(gPackAltRoot, "A:\\QK");
  EXPECT_EQ(PackRoot(kPackScript), gGameDir);
  EXPECT_EQ(PackRoot(kPackBg), gPackAltRoot);

  settings.Rewrite(Settings("PackAltRoot=/media/disc/QK\n"));
  CheckPackPresence();
  EXPECT_STREQ(gPackAltRoot, "/media/disc/QK");
  settings.Rewrite(Settings("PackAltRoot=/" + std::string(300, 'x') + "\n"));
  CheckPackPresence();
  EXPECT_STREQ(gPackAltRoot, "A:\\QK");  // too long for the buffer: the built-in folder
}

}  // namespace
