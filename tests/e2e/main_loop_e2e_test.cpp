// The program's loop as a player runs it: pacing, closing, the mode error, one copy at a time.
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "qk_process.h"

namespace {

using e2e::GameInstall;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(MainLoopE2e, RunsAboutThirtyFramesASecondAndEndsWithOneWhenClosed) {
  GameInstall install;
  std::string frames = install.file("frames.txt");
  e2e::QkRun qk = e2e::StartQk(install, {}, {{"QK_TEST_FRAMES_FILE", frames}, {"QK_TEST_QUIT_AFTER_MS", "8000"}});
  EXPECT_EQ(e2e::WaitQk(qk, 15000), 1) << qk.stderrText;
  std::vector<e2e::FrameLine> lines = e2e::ReadFrames(frames);
  ASSERT_GE(lines.size(), 90u);
  // The last 60 passes, on the title's menu: the logo and the fades run their frames inside one pass.
  const e2e::FrameLine& first = lines[lines.size() - 60];
  const e2e::FrameLine& last = lines.back();
  double fps = 59.0 * 1000.0 / (double)(last.ms - first.ms);
  EXPECT_GT(fps, 27.0);
  EXPECT_LT(fps, 31.0);
  for (const e2e::FrameLine& f : lines) EXPECT_EQ(f.active, 1);
  EXPECT_EQ(lines.front().mode, 0);  // the logo
  EXPECT_EQ(lines.back().mode, 1);   // then the title
  // A fresh installation gets its save folder.
  struct stat st;
  EXPECT_EQ(::stat((install.gameDir() + "/Save").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST(MainLoopE2e, ClosingTheWindowFromOutsideEndsWithOne) {
  GameInstall install;
  std::string frames = install.file("frames.txt");
  e2e::QkRun qk = e2e::StartQk(install, {}, {{"QK_TEST_FRAMES_FILE", frames}});
  ASSERT_TRUE(e2e::WaitForLines(frames, 3, 10000));  // after the logo
  e2e::SignalQk(qk, SIGTERM);  // the desktop's close request
  EXPECT_EQ(e2e::WaitQk(qk, 5000), 1) << qk.stderrText;
}

TEST(MainLoopE2e, AnUnknownModeReportsEveryFrameAndKeepsRunning) {
  GameInstall install;
  std::string frames = install.file("frames.txt");
  e2e::QkRun qk = e2e::StartQk(
      install, {}, {{"QK_TEST_FRAMES_FILE", frames}, {"QK_TEST_QUIT_AFTER_MS", "1000"}, {"QK_TEST_GAME_MODE", "10"}});
  EXPECT_EQ(e2e::WaitQk(qk, 6000), 1) << qk.stderrText.substr(0, 500);
  size_t boxes = e2e::CountOf(qk.stderrText, U8(u8"■ModeError: 未定なモードがあります。\nGameMode = 10"));
  size_t passes = e2e::ReadFrames(frames).size();
  EXPECT_GE(boxes, 20u);
  EXPECT_GE(boxes + 1, passes);  // every pass but possibly the one that closed
}

TEST(MainLoopE2e, ASecondCopyRaisesTheFirstAndEndsWithMinusOne) {
  GameInstall install;
  std::string frames = install.file("frames.txt");
  // The first copy starts minimised, so that the raise shows in its frames.
  e2e::QkRun first = e2e::StartQk(install, {},
                                  {{"QK_TEST_FRAMES_FILE", frames}, {"QK_TEST_MINIMISE", "1"}, {"QK_TEST_QUIT_AFTER_MS", "8000"}});
  ASSERT_TRUE(e2e::WaitForLines(frames, 5, 5000));
  for (const e2e::FrameLine& f : e2e::ReadFrames(frames)) EXPECT_EQ(f.active, 0);  // minimised: no mode runs

  e2e::QkRun second = e2e::StartQk(install, {});
  EXPECT_EQ(e2e::WaitQk(second, 5000), -1) << second.stderrText;
  size_t before = e2e::ReadFrames(frames).size();
  ASSERT_TRUE(e2e::WaitForLines(frames, before + 5, 10000));  // the logo runs once it is in front
  EXPECT_EQ(e2e::ReadFrames(frames).back().active, 1);  // restored and in front again

  // While the game runs, "-U" starts nothing.
  std::string marker = install.file("uninstalled");
  install.SetSettings(U8(u8"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\クォルテラアークノクターン]\n") +
                      "UninstallString=/usr/bin/touch " + marker + "\n");
  e2e::QkRun uninstall = e2e::StartQk(install, {"-U"});
  EXPECT_EQ(e2e::WaitQk(uninstall, 5000), -1);
  EXPECT_NE(uninstall.stderrText.find(U8(u8"アンインストールエラー: ゲームが起動しています。")), std::string::npos)
      << uninstall.stderrText;
  struct stat st;
  EXPECT_NE(::stat(marker.c_str(), &st), 0);

  e2e::SignalQk(first, SIGTERM);
  EXPECT_EQ(e2e::WaitQk(first, 5000), 1);
}

}  // namespace
