// Start-up as a player meets it: the uninstaller switch and the archives.
#include <sys/stat.h>

#include <gtest/gtest.h>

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
    e2e::QkRun qk = e2e::StartQk(install, c.args, {{"QK_TEST_QUIT_AFTER_MS", "300"}});
    int code = e2e::WaitQk(qk, 10000);  // the logo runs before the quit
    if (c.uninstalls) {
      EXPECT_EQ(code, -1) << c.args[0];
      EXPECT_TRUE(qktest::WaitForHostFile(marker, 3000)) << c.args[0];
    } else {
      EXPECT_EQ(code, 1) << c.args[0] << qk.stderrText;  // the game ran and was closed
      EXPECT_FALSE(Exists(marker)) << c.args[0];
    }
  }
}

TEST(StartUpE2e, UninstallerWithoutRegistrationSaysSo) {
  GameInstall install;
  e2e::QkRun qk = e2e::StartQk(install, {"-U"});
  EXPECT_EQ(e2e::WaitQk(qk, 5000), -1);
  EXPECT_NE(qk.stderrText.find(U8(u8"『クォルテラアークノクターン』: アンインストール情報が見つかりません")), std::string::npos)
      << qk.stderrText;
}

TEST(StartUpE2e, AMissingArchiveIsTakenFromTheSecondFolderOrEndsTheStartUp) {
  GameInstall install;
  install.RemoveArchive("SYSTEM");
  install.SetSettings("PackAltRoot=" + install.altDir() + "\n");
  e2e::QkRun missing = e2e::StartQk(install, {}, {{"QK_TEST_QUIT_AFTER_MS", "300"}});
  EXPECT_EQ(e2e::WaitQk(missing, 5000), -1);
  EXPECT_NE(missing.stderrText.find("OpenAllArchives: "), std::string::npos) << missing.stderrText;
  EXPECT_NE(missing.stderrText.find("SYSTEM"), std::string::npos);
  EXPECT_NE(missing.stderrText.find(install.altDir() + "\\Pack\\*.pak"), std::string::npos) << missing.stderrText;

  install.AddArchive("SYSTEM", install.altDir());
  e2e::QkRun found = e2e::StartQk(install, {}, {{"QK_TEST_QUIT_AFTER_MS", "300"}});
  EXPECT_EQ(e2e::WaitQk(found, 10000), 1) << found.stderrText;
}

}  // namespace
