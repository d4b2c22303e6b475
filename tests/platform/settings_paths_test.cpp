/*
 * Checks how settings text turns into typed registry values and how game paths turn into host
 * paths. The path tests write real files first, because the answer depends on which spellings
 * exist on disk. Plain literals hold Shift-JIS bytes and u8 literals hold UTF-8, so a Japanese
 * name has different bytes on the game side and on the host side, and the expected values differ
 * accordingly.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "platform/paths.h"
#include "platform/settings.h"
#include "support/test_support.h"

namespace {

// The cast changes the type only: the bytes stay UTF-8, where the same text in a plain literal
// would be Shift-JIS.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

TEST(Settings, ReadsRegistryStyleValues) {
  // The section name is UTF-8 here but is asked for below in Shift-JIS, so the lookup works only
  // if the two encodings are brought together.
  qktest::SettingsSandbox sandbox(U8(u8"; comment\n"
                                     u8"[HKEY_CURRENT_USER\\Software\\ORVANE\\クォルテラアークノクターン]\n"
                                     u8"SaveDir = /tmp/セーブ\n"
                                     u8"Number=dword:0000001a\n"
                                     u8"Blob=hex:01,ff\n"
                                     u8"Bad=dword:zz\n"
                                     u8"[format]\n"
                                     u8"PakDirKey=0x33\n"));
  std::string data;
  int type = 0;
  const char* key = "HKEY_CURRENT_USER\\Software\\ORVANE\\クォルテラアークノクターン";
  ASSERT_TRUE(SettingsQueryValue(key, "savedir", data, type));  // names ignore case
  EXPECT_EQ(type, kRegSz);
  EXPECT_EQ(data, "/tmp/セーブ");  // handed back in Shift-JIS
  ASSERT_TRUE(SettingsQueryValue(key, "Number", data, type));
  EXPECT_EQ(type, kRegDword);
  // A dword comes back as four bytes, lowest first: 0x0000001a gives 1a 00 00 00. The explicit
  // length keeps the zero bytes, which a plain C string would lose.
  EXPECT_EQ(data, std::string("\x1a\0\0\0", 4));
  ASSERT_TRUE(SettingsQueryValue(key, "Blob", data, type));
  EXPECT_EQ(type, kRegBinary);
  EXPECT_EQ(data, "\x01\xff");
  // A malformed number fails just as a missing name does, and is not read as zero.
  EXPECT_FALSE(SettingsQueryValue(key, "Bad", data, type));
  EXPECT_FALSE(SettingsQueryValue(key, "Missing", data, type));
  EXPECT_EQ(SettingsGetInt("Format", "PakDirKey", 0), 0x33);
  EXPECT_EQ(SettingsGetInt("Format", "Missing", 7), 7);
  EXPECT_EQ(SettingsGetString("Nowhere", "x", "def"), "def");
}

TEST(Paths, ResolvesGamePathsCaseInsensitively) {
  qktest::TempDir dir;
  ASSERT_TRUE(qktest::WriteHostFile(dir.file("Pack/Script.PAK"), "x"));
  ASSERT_TRUE(qktest::WriteHostFile(dir.file(U8(u8"ソフト/a.txt")), "y"));
  // Two spellings of one folder, each holding other files.
  ASSERT_TRUE(qktest::WriteHostFile(dir.file("Data/Script/one.cs"), "1"));
  // Data and DATA can stand side by side only on a case-sensitive file system.
  ASSERT_TRUE(qktest::WriteHostFile(dir.file("DATA/Simulation/Map.dat"), "2"));
  std::string root = dir.path();

  // An exact match does not win by itself. Data is spelled as asked, but Simulation exists only
  // under DATA, so Data\Simulation\new.dat goes to DATA. Sound exists under neither, so the
  // written name Data stays.
  struct Case {
    std::string game;
    std::string host;
  } cases[] = {
      {root + "\\PACK\\SCRIPT.pak", root + "/Pack/Script.PAK"},
      {root + "/pack\\script.pak", root + "/Pack/Script.PAK"},
      {root + "\\ソフト\\A.TXT", root + U8(u8"/ソフト/a.txt")},  // trail byte 0x5C is no separator
      {root + "\\Pack\\New\\file.dat", root + "/Pack/New/file.dat"},   // missing parts kept
      {root + "\\Data\\Simulation\\MAP.DAT", root + "/DATA/Simulation/Map.dat"},  // the spelling that holds it
      {root + "\\data\\script\\ONE.cs", root + "/Data/Script/one.cs"},
      {root + "\\Data\\Simulation\\new.dat", root + "/DATA/Simulation/new.dat"},  // the folder that exists
      {root + "\\Data\\Sound\\new.ogg", root + "/Data/Sound/new.ogg"},  // else the name as written
  };
  for (const Case& c : cases) EXPECT_EQ(HostPath(c.game.c_str()), c.host) << c.game;

  EXPECT_EQ(HostPath("A:\\QK\\Pack\\SCRIPT.pak"), "");
  EXPECT_FALSE(PathExists("A:\\QK"));
  EXPECT_TRUE(PathIsFile((root + "\\pack\\script.pak").c_str()));
  EXPECT_TRUE(PathIsDirectory((root + "\\PACK").c_str()));
  EXPECT_EQ(PathFileSize((root + "\\pack\\script.pak").c_str()), 1);
  // A folder gives -1, which cannot be mistaken for the size of an empty file.
  EXPECT_EQ(PathFileSize((root + "\\pack").c_str()), -1);
  int64_t size = -1;
  FILE* f = OpenGameFileToRead((root + "\\pack\\script.pak").c_str(), &size);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(size, 1);
  EXPECT_EQ(std::fgetc(f), 'x');
  std::fclose(f);
  EXPECT_EQ(OpenGameFileToRead((root + "\\pack").c_str(), &size), nullptr) << "a folder is no file to read";
  EXPECT_EQ(OpenGameFileToRead((root + "\\pack\\none.pak").c_str(), nullptr), nullptr);
  EXPECT_TRUE(MakeDirectories((root + "\\Save\\deep").c_str()));
  EXPECT_TRUE(PathIsDirectory((root + "/save/DEEP").c_str()));
}

// A folder the system gives (the game's, the saves') is taken as it stands: a backslash in its name
// is no separator, and a case-twin beside it is never searched, even for a file it lacks.
TEST(Paths, AGivenFolderIsTakenAsItStands) {
  qktest::TempDir dir;
  ASSERT_TRUE(qktest::WriteHostFile(dir.file("my\\games/QK/Data/one.cs"), "1"));
  ASSERT_TRUE(qktest::WriteHostFile(dir.file("Game/Data/one.cs"), "1"));
  ASSERT_TRUE(qktest::WriteHostFile(dir.file("GAME/Data/two.cs"), "2"));
  const std::string slashed = HostToGamePath(dir.file("my\\games/QK"));
  const std::string game = HostToGamePath(dir.file("Game"));
  EXPECT_EQ(HostPath((slashed + "\\DATA\\ONE.CS").c_str()), dir.file("my\\games/QK/Data/one.cs"));
  EXPECT_EQ(HostPath((game + "\\data\\one.cs").c_str()), dir.file("Game/Data/one.cs"));
  // two.cs exists only under GAME, yet the answer is the path under Game, where there is no such
  // file. Under a root that was not given this way, the twin holding the file would win.
  EXPECT_EQ(HostPath((game + "\\Data\\two.cs").c_str()), dir.file("Game/Data/two.cs"));
  // A folder given in another case than it has on disk is still found.
  EXPECT_EQ(HostPath((HostToGamePath(dir.file("game")) + "\\Data\\one.cs").c_str()), dir.file("Game/Data/one.cs"));
}

TEST(Paths, ProgramFolderComesFromSettingsOrExecutable) {
  qktest::SettingsSandbox sandbox;
  std::string own = ProgramFolder();
  EXPECT_FALSE(own.empty());
  EXPECT_NE(own.back(), '/');
  // The first call has already answered by now, so the second must pick up the rewritten text. The
  // trailing slash is dropped.
  sandbox.Rewrite("[QK]\nGameDir=/opt/game/\n");
  EXPECT_EQ(ProgramFolder(), "/opt/game");
}

}  // namespace
