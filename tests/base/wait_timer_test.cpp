#include "base/wait_timer.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

class WaitTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClockSetManual(true, 0);  // a start at clock 0 must still count as running
    gWaitTimerRunning = 0;
  }
  void TearDown() override { ClockSetManual(false); }
};

TEST_F(WaitTimerTest, StartsThenReportsOnceTheTimeHasPassed) {
  EXPECT_EQ(WaitTimer(1, 100), 0);  // not running yet: starts
  ClockAdvance(99);
  EXPECT_EQ(WaitTimer(1, 100), 0);
  ClockAdvance(1);
  EXPECT_EQ(WaitTimer(1, 100), 1);
  EXPECT_EQ(gWaitTimerRunning, 0u);  // stopped
  EXPECT_EQ(WaitTimer(1, 100), 0);  // restarts
}

TEST_F(WaitTimerTest, RunningZeroRestartsAndZeroMsReportsAtOnce) {
  WaitTimer(1, 100);
  ClockAdvance(80);
  EXPECT_EQ(WaitTimer(0, 100), 0);  // restarted at 80
  ClockAdvance(80);
  EXPECT_EQ(WaitTimer(1, 100), 0);
  EXPECT_EQ(WaitTimer(0, 0), 1);
  EXPECT_EQ(gWaitTimerRunning, 0u);
}

}  // namespace
