// The program's loop as a player runs it: the logo into the title, closing, the mode error, one copy
// at a time.
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "qk_process.h"

namespace {

using e2e::GameInstall;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(MainLoopE2e, TheLogoHandsOverToTheTitleAndTheCloseRequestEndsWithOne) {
  GameInstall install;
  e2e::QkOptions options;
  options.input = "300 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  EXPECT_EQ(r.exitCode, 1) << r.stderrText;
  // The close is taken by the pump of pass 300, which is the last.
  ASSERT_EQ(r.frames.size(), 300u);
  std::vector<int> modes;
  for (const e2e::FrameLine& f : r.frames) {
    EXPECT_EQ(f.active, 1);
    if (modes.empty() || modes.back() != f.mode) modes.push_back(f.mode);
  }
  EXPECT_EQ(modes, (std::vector<int>{0, 1}));  // the logo, then the title
  ASSERT_NE(r.End(), nullptr);  // the state at the end is written
  // A fresh installation gets its save folder.
  struct stat st;
  EXPECT_EQ(::stat((install.gameDir() + "/Save").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST(MainLoopE2e, ClosingTheWindowFromOutsideEndsWithOne) {
  GameInstall install;
  std::string frames = install.file("frames.txt");
  e2e::QkRun qk = e2e::StartQk(install, {}, {{"QK_TEST_FRAMES_FILE", frames}});
  ASSERT_TRUE(e2e::WaitForLines(frames, 3, 120000));  // the loop runs
  e2e::SignalQk(qk, SIGTERM);  // the desktop's close request
  EXPECT_EQ(e2e::WaitQk(qk, 120000), 1) << qk.stderrText;
}

// A screen that fades in or out runs passes of its own; a close request taken by one of them ends the
// program as the player's close, not as a failed screen.
TEST(MainLoopE2e, ClosingTheWindowWhileTheSystemMenuFadesInEndsWithOne) {
  GameInstall install;
  install.AddScript("T_WAIT", "#(0)\n{\n\t$LCLICKWAIT;\n}\n");
  e2e::QkOptions options;
  options.startScript = "T_WAIT";
  options.input =
      "40 click 400 300 right\n"  // the system menu opens: its fade takes passes 44 to 49
      "46 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  EXPECT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_EQ(r.frames.size(), 46u);
  EXPECT_EQ(r.frames.back().mode, 6);
  EXPECT_EQ(r.stderrText.find("QK:"), std::string::npos) << r.stderrText;
}

TEST(MainLoopE2e, AnUnknownModeReportsEveryPassAndKeepsRunning) {
  GameInstall install;
  e2e::QkOptions options;
  options.env = {{"QK_TEST_GAME_MODE", "10"}};
  options.input = "20 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  EXPECT_EQ(r.exitCode, 1) << r.stderrText.substr(0, 500);
  // Every pass before the one that closed the window ran the mode and reported it.
  EXPECT_EQ(r.frames.size(), 20u);
  EXPECT_EQ(e2e::CountOf(r.stderrText, U8(u8"■ModeError: 未定なモードがあります。\nGameMode = 10")), 19u);
}

TEST(MainLoopE2e, ASecondCopyRaisesTheFirstAndEndsWithMinusOne) {
  GameInstall install;
  std::string frames = install.file("frames.txt");
  // The first copy starts minimised, so that the raise shows in its frames.
  e2e::QkRun first = e2e::StartQk(install, {}, {{"QK_TEST_FRAMES_FILE", frames}, {"QK_TEST_MINIMISE", "1"}});
  ASSERT_TRUE(e2e::WaitForLines(frames, 5, 120000));
  for (const e2e::FrameLine& f : e2e::ReadFrames(frames)) EXPECT_EQ(f.active, 0);  // minimised: no mode runs

  e2e::QkRun second = e2e::StartQk(install, {});
  EXPECT_EQ(e2e::WaitQk(second, 120000), -1) << second.stderrText;
  size_t before = e2e::ReadFrames(frames).size();
  ASSERT_TRUE(e2e::WaitForLines(frames, before + 5, 120000));  // the logo runs once it is in front
  EXPECT_EQ(e2e::ReadFrames(frames).back().active, 1);  // restored and in front again

  // While the game runs, "-U" starts nothing.
  std::string marker = install.file("uninstalled");
  install.SetSettings(U8(u8"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\クォルテラアークノクターン]\n") +
                      "UninstallString=/usr/bin/touch " + marker + "\n");
  e2e::QkRun uninstall = e2e::StartQk(install, {"-U"});
  EXPECT_EQ(e2e::WaitQk(uninstall, 120000), -1);
  EXPECT_NE(uninstall.stderrText.find(U8(u8"アンインストールエラー: ゲームが起動しています。")), std::string::npos)
      << uninstall.stderrText;
  struct stat st;
  EXPECT_NE(::stat(marker.c_str(), &st), 0);

  e2e::SignalQk(first, SIGTERM);
  EXPECT_EQ(e2e::WaitQk(first, 120000), 1);
}

}  // namespace
