/*
 * Drives the uninstall launcher through values in a sandboxed settings file and checks either the
 * recorded message box or the output file of a real child process. The fixture writes a small
 * shell script to act as the registered command and records message boxes for the whole test.
 * UninstallerLaunch is used where a box for a missing entry is expected, RunUninstaller where its
 * return value matters.
 */
#include "app/uninstaller_launch.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/message_box.h"
#include "support/test_support.h"

namespace {

// The u8 prefix keeps the section name in UTF-8 whatever encoding the other literals are compiled
// to.
const std::string kSection = reinterpret_cast<const char*>(
    u8"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\クォルテラアークノクターン]\n");

class UninstallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Writes its arguments, one a line, into the file named by the first; the file appears whole,
    // so that a reader woken by its first line never sees it half written.
    script = dir.file("uninstall.sh");
    qktest::WriteHostFile(script,
                          "#!/bin/sh\nout=$1\nshift\nfor a in \"$@\"; do echo \"$a\"; done > \"$out.tmp\"\n"
                          "mv \"$out.tmp\" \"$out\"\n");
    ::chmod(script.c_str(), 0755);
    MessageBoxRecorderBegin(0);
  }
  void TearDown() override { MessageBoxRecorderEnd(); }
  qktest::TempDir dir;
  std::string script;
};

TEST_F(UninstallerTest, MissingOrUnusableValuesCountAsNotRegistered) {
  // The third value is a slash and 259 letters, 260 bytes before any terminator. The hex value has
  // four bytes, none of them zero.
  struct Case { const char* what; std::string ini; } cases[] = {
      {"no key", ""},
      {"no value", kSection},
      {"260 bytes", kSection + "UninstallString=/" + std::string(259, 'u') + "\n"},
      {"binary without its terminator", kSection + "UninstallString=hex:2f,62,69,6e\n"},
      {"a number", kSection + "UninstallString=dword:00000001\n"},
  };
  for (const Case& c : cases) {
    qktest::SettingsSandbox settings(c.ini);
    // Emptied for each case, so that the count of one belongs to this value alone.
    MessageBoxRecorderClear();
    UninstallerLaunch();
    ASSERT_EQ(MessageBoxRecorded().size(), 1u) << c.what;
    EXPECT_EQ(MessageBoxRecorded()[0].text, "アンインストール情報が見つかりません") << c.what;
    EXPECT_EQ(MessageBoxRecorded()[0].title, "『クォルテラアークノクターン』") << c.what;
  }
}

TEST_F(UninstallerTest, StartsTheRegisteredCommandWithoutAShell) {
  std::string marker = dir.file("marker.txt");
  std::string pwned = dir.file("pwned");
  // The command splits into the script, the marker path and five more words. The script shifts the
  // marker off, so five lines remain, with the semicolon and the $( ) reaching it as plain text.
  qktest::SettingsSandbox settings(kSection + "UninstallString=\"" + script + "\" " + marker +
                                   " \"two words\" ;touch " + pwned + " $(touch " + pwned + ")\n");
  EXPECT_EQ(RunUninstaller(), 0);
  ASSERT_TRUE(qktest::WaitForHostFile(marker, 3000));
  EXPECT_EQ(qktest::ReadHostFile(marker), "two words\n;touch\n" + pwned + "\n$(touch\n" + pwned + ")\n");
  EXPECT_TRUE(qktest::ReadHostFile(pwned).empty());
  EXPECT_TRUE(MessageBoxRecorded().empty());

  // A binary value is taken up to its terminator.
  std::string hex;
  std::string command = script + " " + dir.file("marker2.txt") + " ok";
  // Unsigned, so that a byte above 7f prints as two digits; with the comma and the terminator that
  // fills byte exactly.
  for (unsigned char ch : command) {
    char byte[4];
    std::snprintf(byte, sizeof byte, "%02x,", ch);
    hex += byte;
  }
  settings.Rewrite(kSection + "UninstallString=hex:" + hex + "00,41\n");
  EXPECT_EQ(RunUninstaller(), 0);
  EXPECT_TRUE(qktest::WaitForHostFile(dir.file("marker2.txt"), 3000));
}

TEST_F(UninstallerTest, ACommandThatCannotStartIsReported) {
  qktest::SettingsSandbox settings(kSection + "UninstallString=" + dir.file("no-such-program") + " /x\n");
  EXPECT_EQ(RunUninstaller(), 0);  // found, though it did not start
  ASSERT_EQ(MessageBoxRecorded().size(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "実行エラー");
  EXPECT_EQ(MessageBoxRecorded()[0].text, "「アンインストール」を実行できません！");
  EXPECT_EQ(MessageBoxRecorded()[0].style, (unsigned)kMbIconHand);
}

}  // namespace
