// Full screen and back, on an X server of the test's own: under a window manager Alt+Enter twice,
// and the window has its frame again (title bar and borders), so it can be moved and closed there;
// on a bare server, where nobody grants full screen, the window covers the desktop with the picture
// scaled and comes back to its place.
#include <cstdlib>
#include <string>
#include <vector>

#include "qk_process.h"
#include "x_display.h"

namespace {

constexpr int kGuardMs = 120000;

TEST(FullScreenE2e, AfterFullScreenAndBackTheWindowHasItsFrame) {
  e2e::GameInstall install;
  e2e::XDisplay x(true);
  ASSERT_TRUE(x.ok()) << "no X server";
  e2e::QkOptions options;
  options.env = x.EnvWithSound(install);
  options.hangGuardMs = kGuardMs;
  options.input =
      "60 keydown Left Alt\n61 key Return\n64 keyup Left Alt\n"
      "120 keydown Left Alt\n121 key Return\n124 keyup Left Alt\n";
  e2e::QkRun run = e2e::StartRecordedQk(install, options);
  const std::string frames = e2e::FramesFile(install);

  ASSERT_TRUE(e2e::WaitForLines(frames, 40, kGuardMs));
  const unsigned long game = x.WaitForWindow(qktest::U8(u8"クォルテラアークノクターン"), kGuardMs);
  const std::vector<long> framed = x.FrameExtents(game);
  ASSERT_TRUE(e2e::WaitForLines(frames, 180, kGuardMs));
  const std::vector<long> after = x.FrameExtents(game);
  x.Close(game);
  const e2e::QkResult r = e2e::FinishRecordedQk(install, run, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;

  ASSERT_NE(game, 0u);
  EXPECT_GT(framed[2], 0) << "the window starts with a title bar";
  ASSERT_GT(r.frames.size(), 180u);
  EXPECT_EQ(r.frames[39].fullScreen, 0);
  EXPECT_EQ(r.frames[99].fullScreen, 1) << "Alt+Enter switched to full screen";
  EXPECT_EQ(r.frames[179].fullScreen, 0) << "and back";
  EXPECT_EQ(after, framed) << "back in a window, the frame is as it was";
}

TEST(FullScreenE2e, OnABareServerTheWindowCoversTheDesktopAndComesBack) {
  e2e::GameInstall install;
  e2e::XDisplay x(false);
  ASSERT_TRUE(x.ok()) << "no X server";
  e2e::QkOptions options;
  options.env = x.EnvWithSound(install);
  options.hangGuardMs = kGuardMs;
  options.input =
      "60 keydown Left Alt\n61 key Return\n64 keyup Left Alt\n"
      "100 capture full.bmp\n"
      "120 keydown Left Alt\n121 key Return\n124 keyup Left Alt\n";
  e2e::QkRun run = e2e::StartRecordedQk(install, options);
  e2e::RunGuard guard{run};
  const std::string frames = e2e::FramesFile(install);

  ASSERT_TRUE(e2e::WaitForLines(frames, 40, kGuardMs));
  const unsigned long game = x.WaitForWindow(qktest::U8(u8"クォルテラアークノクターン"), kGuardMs);
  ASSERT_NE(game, 0u);
  const e2e::XRect windowed = x.Place(game);
  ASSERT_TRUE(e2e::WaitForLines(frames, 102, kGuardMs));
  const e2e::XRect full = x.Place(game);
  const e2e::XShot screen = x.Capture();
  ASSERT_TRUE(e2e::WaitForLines(frames, 180, kGuardMs));
  const e2e::XRect back = x.Place(game);
  x.Close(game);
  const e2e::QkResult r = e2e::FinishRecordedQk(install, run, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;

  EXPECT_EQ(windowed.width, 800);
  EXPECT_EQ(windowed.height, 600);
  ASSERT_GT(r.frames.size(), 180u);
  EXPECT_EQ(r.frames[99].fullScreen, 1);
  EXPECT_EQ(r.frames[179].fullScreen, 0);
  EXPECT_EQ(full.x, 0);
  EXPECT_EQ(full.y, 0);
  EXPECT_EQ(full.width, screen.width) << "the window covers the desktop";
  EXPECT_EQ(full.height, screen.height);
  // The desktop (1024x768) has the picture's shape: the picture fills it, scaled by 1.28.
  DibSurface frame;
  ASSERT_TRUE(e2e::LoadBmp(install.file("full.bmp"), frame));
  int probes = 0, alike = 0;
  for (int y = 20; y < 580; y += 40)
    for (int x0 = 20; x0 < 780; x0 += 40) {
      ++probes;
      const uint32_t a = screen.At(x0 * screen.width / 800, y * screen.height / 600), b = qktest::Pixel(frame, x0, y);
      bool near = true;
      for (int shift = 0; shift < 24; shift += 8)
        near = near && std::abs((int)((a >> shift) & 255) - (int)((b >> shift) & 255)) <= 16;
      alike += near;
    }
  EXPECT_GT(alike, probes * 9 / 10) << "the screen shows the game's picture scaled";
  EXPECT_EQ(back.x, windowed.x) << "back at its place";
  EXPECT_EQ(back.y, windowed.y);
  EXPECT_EQ(back.width, 800);
  EXPECT_EQ(back.height, 600);
}

}  // namespace
