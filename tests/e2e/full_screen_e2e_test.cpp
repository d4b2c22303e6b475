// Full screen and back under a window manager, on an X server of the test's own: Alt+Enter twice,
// and the window has its frame again (title bar and borders), so it can be moved and closed there.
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
  options.env = e2e::DiskSound(install);  // with sound, as a player's machine has
  options.env.merge(x.Env());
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

}  // namespace
