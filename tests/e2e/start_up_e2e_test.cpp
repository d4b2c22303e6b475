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

}  // namespace
