/*
 * Steps a manual clock to check how FrameWait paces frames and counts them, without real sleeping.
 * The clock is shared by the process, so TearDown must hand it back to real time.
 */
#include "base/frame_timer.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

class FrameTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClockSetManual(true, 0xFFFFFF00u);  // close to the wrap, which the arithmetic must survive
    FrameTimerReset(&timer);
  }
  void TearDown() override { ClockSetManual(false); }
  FrameTimer timer;
};

TEST_F(FrameTimerTest, BlockingWaitSleepsOutTheRestOfTheFrame) {
  ASSERT_EQ(FrameWait(&timer, 33, 1), 1);
  uint32_t frameStart = ClockMs();
  ClockAdvance(2);
  uint32_t before = ClockMs();
  // Two of the 33 ms are already used, so 31 are slept.
  EXPECT_EQ(FrameWait(&timer, 33, 1), 1);
  EXPECT_EQ(ClockMs() - before, 31u);
  EXPECT_EQ(ClockMs() - frameStart, 33u);
}

TEST_F(FrameTimerTest, NonBlockingWaitSleepsOneMillisecondAndSaysNotYet) {
  ClockAdvance(33);
  ASSERT_EQ(FrameWait(&timer, 33, 0), 1);
  ClockAdvance(10);
  uint32_t before = ClockMs();
  EXPECT_EQ(FrameWait(&timer, 33, 0), 0);
  EXPECT_EQ(ClockMs() - before, 1u);
  // 10 + 1 slept + 22 makes the full 33.
  ClockAdvance(22);
  EXPECT_EQ(FrameWait(&timer, 33, 0), 1);
}

TEST_F(FrameTimerTest, LateFrameIsNotMadeUp) {
  ClockAdvance(33);
  ASSERT_EQ(FrameWait(&timer, 33, 1), 1);
  ClockAdvance(100);  // a slow frame
  uint32_t before = ClockMs();
  EXPECT_EQ(FrameWait(&timer, 33, 1), 1);
  EXPECT_EQ(ClockMs(), before);  // no sleep
  ClockAdvance(1);
  before = ClockMs();
  FrameWait(&timer, 33, 1);
  EXPECT_EQ(ClockMs() - before, 32u);  // the next frame counts from the late one
}

TEST_F(FrameTimerTest, CountsFramesPerSecondOverOneSecondWindows) {
  // 30 frames are only 990 ms, so the window closes at the 31st, with about 30.3 frames per
  // second. The clock starts 256 ms before its 32-bit wrap and passes it on the way.
  for (int i = 0; i < 31; ++i) FrameWait(&timer, 33, 1);  // 31 frames reach 31*33 = 1023 ms
  EXPECT_NEAR(timer.fps, 31 * 1000.0 / 1023.0, 0.01);
  EXPECT_EQ(timer.frameCount, 0u);
  EXPECT_EQ(timer.fpsWindowStart, timer.elapsed);
}

}  // namespace
