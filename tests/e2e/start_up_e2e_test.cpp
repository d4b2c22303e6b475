// Start-up as a player meets it: the uninstaller switch and the archives.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "qk_process.h"

namespace {

using e2e::GameInstall;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

const std::string kUninstallSection =
    U8(u8"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\クォルテラアークノクターン]\n");

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

TEST(StartUpE2e, UpperCaseUStartsTheUninstallerAndLowerCaseDoesNot) {
  GameInstall install;
  std::string marker = install.file("uninstalled");
  std::string source = install.file("source");
  qktest::WriteHostFile(source, "uninstaller ran");
  install.SetSettings(kUninstallSection + "UninstallString=/bin/cp " + source + " " + marker + "\n");
  struct Case { std::vector<std::string> args; bool uninstalls; } cases[] = {
      {{"-U"}, true}, {{"-Uquiet", "x"}, true}, {{"-u"}, false}, {{"x", "-U"}, false},
  };
  for (const Case& c : cases) {
    ::unlink(marker.c_str());
    e2e::QkOptions options;
    options.args = c.args;
    options.input = "2 quit\n";
    e2e::QkResult r = e2e::RunQk(install, options);
    if (c.uninstalls) {
      EXPECT_EQ(r.exitCode, -1) << c.args[0];
      EXPECT_TRUE(qktest::WaitForHostFile(marker, 60000)) << c.args[0];
      EXPECT_TRUE(r.frames.empty()) << c.args[0];  // the game did not run
    } else {
      EXPECT_EQ(r.exitCode, 1) << c.args[0] << r.stderrText;  // the game ran and was closed
      EXPECT_EQ(r.frames.size(), 2u) << c.args[0];
      EXPECT_FALSE(Exists(marker)) << c.args[0];
    }
  }
}

TEST(StartUpE2e, UninstallerWithoutRegistrationSaysSo) {
  GameInstall install;
  e2e::QkRun qk = e2e::StartQk(install, {"-U"});
  EXPECT_EQ(e2e::WaitQk(qk, 120000), -1);
  EXPECT_NE(qk.stderrText.find(U8(u8"『クォルテラアークノクターン』: アンインストール情報が見つかりません")), std::string::npos)
      << qk.stderrText;
}

TEST(StartUpE2e, AMissingArchiveIsTakenFromTheSecondFolderOrEndsTheStartUp) {
  GameInstall install;
  install.RemoveArchive("SYSTEM");
  install.SetSettings("PackAltRoot=" + install.altDir() + "\n");
  e2e::QkOptions options;
  options.input = "2 quit\n";
  e2e::QkResult missing = e2e::RunQk(install, options);
  EXPECT_EQ(missing.exitCode, -1);
  EXPECT_NE(missing.stderrText.find("OpenAllArchives: "), std::string::npos) << missing.stderrText;
  EXPECT_NE(missing.stderrText.find("SYSTEM"), std::string::npos);
  EXPECT_NE(missing.stderrText.find(install.altDir() + "\\Pack\\*.pak"), std::string::npos) << missing.stderrText;
  EXPECT_TRUE(missing.frames.empty());

  install.AddArchive("SYSTEM", install.altDir());
  e2e::QkResult found = e2e::RunQk(install, options);
  EXPECT_EQ(found.exitCode, 1) << found.stderrText;
}

// Every end, a quit or a start that fails, leaves no lock or socket file behind.
TEST(StartUpE2e, TheProgramLeavesNoLockFilesBehind) {
  GameInstall install;
  e2e::QkOptions options;
  options.input = "2 quit\n";
  EXPECT_EQ(e2e::RunQk(install, options).exitCode, 1);
  install.RemoveArchive("SYSTEM");
  EXPECT_EQ(e2e::RunQk(install, options).exitCode, -1);
  for (const auto& entry : std::filesystem::directory_iterator(install.runtimeDir()))
    EXPECT_TRUE(entry.path().extension() != ".lock" && entry.path().extension() != ".sock") << entry.path();
}

// A copy of the demo under a folder whose name has a character that Shift-JIS lacks, its saves in
// a folder below it named by the settings: the game starts, new game begins the story, and
// System.dat is written there. A game folder that is not there is named in the box that ends the
// start.
TEST(StartUpE2e, TheGameRunsFromAFolderNamedOutsideShiftJis) {
  GameInstall install;
  const std::filesystem::path folder = std::filesystem::path(install.gameDir()) / U8(u8"josé");
  std::filesystem::create_directory(folder);
  for (const auto& entry : std::filesystem::directory_iterator(install.gameDir()))
    if (entry.path() != folder) std::filesystem::rename(entry.path(), folder / entry.path().filename());
  const std::string settings = install.configDir() + "/qk/settings.ini";
  const std::string saveSection = U8(u8"[HKEY_CURRENT_USER\\Software\\ORVANE\\クォルテラアークノクターン]\n");
  ASSERT_TRUE(qktest::WriteHostFile(settings, "[QK]\nGameDir=" + folder.string() + "\n" + saveSection +
                                                  "SaveDir=" + folder.string() + "/saves\n"));
  e2e::QkOptions options;
  options.input = "200 down 160 142\n200 up 160 142\n260 quit\n";
  const e2e::QkResult played = e2e::RunQk(install, options);
  EXPECT_EQ(played.exitCode, 1) << played.stderrText;
  ASSERT_EQ(played.frames.size(), 260u);
  EXPECT_EQ(played.frames.back().mode, 2) << "the story began";
  EXPECT_TRUE(Exists((folder / "saves/System.dat").string()));

  ASSERT_TRUE(qktest::WriteHostFile(settings, "[QK]\nGameDir=" + folder.string() + "/missing\n"));
  const e2e::QkResult missing = e2e::RunQk(install, options);
  EXPECT_EQ(missing.exitCode, -1);
  EXPECT_NE(missing.stderrText.find(U8(u8"InitGameDir: ゲームフォルダを開けません。\n") + install.gameDir() + "/jos?/missing"),
            std::string::npos)
      << missing.stderrText;
  EXPECT_TRUE(missing.frames.empty());
}

}  // namespace
