#include "base/input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/wait_timer.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/window.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KeyStateTestReset();
    KeyClearAll();
    std::memset(&gMouse, 0, sizeof gMouse);
  }
  void TearDown() override { KeyStateTestReset(); }

  // One frame of the pump step's input work.
  static void Frame() {
    WindowPumpMessages();
    KeyUpdate();
    MouseUpdate();
  }
};

TEST_F(InputTest, KeyStatesFollowTheTransitionTable) {
  // Each step: whether the key is down before the frame, and the state that frame reads.
  struct Step { int down; int state; } steps[] = {
      {1, kKeyPressed}, {1, kKeyHeld}, {1, kKeyHeld}, {0, kKeyReleased}, {0, kKeyUp},
      {1, kKeyPressed}, {0, kKeyReleased}, {1, kKeyPressed},  // released straight into pressed
  };
  int previousDown = 0;
  for (const Step& s : steps) {
    if (s.down != previousDown) SendKeyEvent(kVkSpace, s.down ? 0 : 1);
    previousDown = s.down;
    Frame();
    EXPECT_EQ(KeyGetState(kVkSpace), s.state);
    EXPECT_EQ(KeyIsDown(kVkSpace), s.state == kKeyPressed || s.state == kKeyHeld);
    EXPECT_EQ(KeyIsPressed(kVkSpace), s.state == kKeyPressed);
    EXPECT_EQ(KeyIsReleased(kVkSpace), s.state == kKeyReleased);
  }
}

TEST_F(InputTest, AKeyTappedBetweenTwoFramesIsPressedOneFrameAndReleasedTheNext) {
  SendKeyEvent(kVkReturn, 0);
  SendKeyEvent(kVkReturn, 1);
  const int expected[] = {kKeyPressed, kKeyReleased, kKeyUp};
  for (int state : expected) {
    Frame();
    EXPECT_EQ(KeyGetState(kVkReturn), state);
  }
}

TEST_F(InputTest, ToggleAndDirectKeyTests) {
  int before = KeyToggleState(kVkCapital);
  KeySetToggle(kVkCapital, !before);
  WindowPumpMessages();
  EXPECT_EQ(KeyToggleState(kVkCapital), !before);
  WindowPumpMessages();  // the tap's release comes with the next pump
  EXPECT_EQ(KeyIsDownNow(kVkCapital), 0);  // tapped: down and up again
  KeySetToggle(kVkCapital, !before);       // already so: no tap
  WindowPumpMessages();
  EXPECT_EQ(KeyToggleState(kVkCapital), !before);

  SendKeyEvent(kVkControl, 0);
  WindowPumpMessages();
  EXPECT_EQ(KeyIsDownNow(kVkControl), 1);
  EXPECT_NE(AsyncKeyDown(kVkControl), 0);
  EXPECT_EQ(KeyIsDown(kVkControl), 0);  // the frame's state waits for KeyUpdate
  SendKeyEvent(kVkControl, 1);
  WindowPumpMessages();
  EXPECT_EQ(AsyncKeyDown(kVkControl), 0);
}

TEST_F(InputTest, MouseEdgesComeFromTheRawFlags) {
  // raw left before each frame -> pressed, down, released that frame
  struct Step { int raw; int pressed, down, released; } steps[] = {
      {1, 1, 1, 0}, {1, 0, 1, 0}, {0, 0, 0, 1}, {0, 0, 0, 0},
  };
  for (const Step& s : steps) {
    gMouse.rawLeft = gMouse.rawRight = gMouse.rawMiddle = s.raw;
    MouseUpdate();
    EXPECT_EQ(gMouse.leftPressed, s.pressed);
    EXPECT_EQ(gMouse.leftDown, s.down);
    EXPECT_EQ(gMouse.leftReleased, s.released);
    EXPECT_EQ(gMouse.rightPressed, s.pressed);
    EXPECT_EQ(gMouse.rightReleased, s.released);
    EXPECT_EQ(gMouse.middlePressed, s.pressed);
    EXPECT_EQ(gMouse.middleReleased, s.released);
  }
}

TEST_F(InputTest, MousePositionMovementAndWheel) {
  gMouse.rawX = 100;
  gMouse.rawY = 50;
  MouseUpdate();
  gMouse.rawX = 90;
  gMouse.rawY = 70;
  gMouse.wheelAccumulator = 240;  // two notches within one frame
  MouseUpdate();
  EXPECT_EQ(gMouse.x, 90);
  EXPECT_EQ(gMouse.y, 70);
  EXPECT_EQ(gMouse.xCopy, 90);
  EXPECT_EQ(gMouse.yCopy, 70);
  EXPECT_EQ(gMouse.dx, -10);
  EXPECT_EQ(gMouse.dy, 20);
  EXPECT_EQ(gMouse.wheelDelta, 240);
  MouseUpdate();
  EXPECT_EQ(gMouse.wheelDelta, 0);
  EXPECT_EQ(gMouse.dx, 0);
}

TEST_F(InputTest, CheckCancel) {
  struct Case { int escReleased, rightReleased, leftReleased, result; } cases[] = {
      {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {1, 0, 1, 0}, {0, 1, 1, 0}, {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    KeySetState(kVkEscape, c.escReleased ? kKeyReleased : kKeyUp);
    gMouse.rightReleased = c.rightReleased;
    gMouse.leftReleased = c.leftReleased;
    EXPECT_EQ(CheckCancel(), c.result);
    if (c.result) {
      EXPECT_EQ(CheckCancel(), 0) << "a cancel is seen once";
      EXPECT_EQ(KeyGetState(kVkEscape), kKeyUp);
      EXPECT_EQ(gMouse.rightReleased, 0);
    }
  }
}

TEST_F(InputTest, CaptureDepthNestsAndHeals) {
  // Left down, right down, left up, right up: captured until the last button is up.
  gMouse.rawLeft = 1;
  MouseCaptureBegin();
  gMouse.rawRight = 1;
  MouseCaptureBegin();
  EXPECT_EQ(gMouse.captureDepth, 2);
  gMouse.rawLeft = 0;
  MouseCaptureEnd();
  EXPECT_EQ(gMouse.captureDepth, 1);
  gMouse.rawRight = 0;
  MouseCaptureEnd();
  EXPECT_EQ(gMouse.captureDepth, 0);

  // An unbalanced count: a release whose press was never seen, then an extra press.
  MouseCaptureEnd();
  EXPECT_EQ(gMouse.captureDepth, 0);
  gMouse.captureDepth = 3;  // presses lost while a box was up
  gMouse.rawLeft = 1;
  MouseCaptureEnd();
  EXPECT_EQ(gMouse.captureDepth, 2);  // a button still down: kept
  gMouse.rawLeft = 0;
  MouseCaptureEnd();
  EXPECT_EQ(gMouse.captureDepth, 0);  // every button up: healed
}

TEST_F(InputTest, KeyAndMouseClearDropEverything) {
  KeySetState(kVkA, kKeyHeld);
  gMouse.rawLeft = gMouse.leftDown = gMouse.leftPressed = 1;
  gMouse.rightReleased = 1;
  gMouse.wheelAccumulator = gMouse.wheelDelta = 120;
  gMouse.captureDepth = 1;
  gMouse.x = 33;
  KeyClearAll();
  MouseClear();
  EXPECT_EQ(KeyGetState(kVkA), kKeyUp);
  EXPECT_EQ(gMouse.rawLeft | gMouse.leftDown | gMouse.leftPressed | gMouse.rightReleased, 0);
  EXPECT_EQ(gMouse.wheelAccumulator | gMouse.wheelDelta, 0);
  EXPECT_EQ(gMouse.captureDepth, 0);
  EXPECT_EQ(gMouse.x, 33);  // the position stays
  MouseUpdate();
  EXPECT_EQ(gMouse.leftReleased, 0);  // no click out of the cleared button
}

TEST_F(InputTest, ImeSwitchGivesBackWhatItTook) {
  SetTextInputEnabled(1);
  EXPECT_EQ(ImeSwitch(1), 1);
  EXPECT_EQ(SetTextInputEnabled(0), 0);  // off now
  EXPECT_EQ(ImeSwitch(0), 1);
  EXPECT_EQ(SetTextInputEnabled(0), 1);  // back on
  EXPECT_EQ(ImeSwitch(1), 0);            // already off: nothing to take
  EXPECT_EQ(ImeSwitch(0), 1);
  EXPECT_EQ(SetTextInputEnabled(0), 0);  // and nothing given back
}

TEST(MouseRepeatTest, RepeatsAfterShrinkingDelays) {
  ClockSetManual(true, 5000);
  gWaitTimerRunning = 0;
  gSubFrameInput = {};
  int delay = 300;
  std::vector<uint32_t> fired;  // clock values at which a repeat was reported
  for (uint32_t t = 0; t <= 1000; ++t) {
    gSubFrameInput.leftPressed = t == 0;
    gSubFrameInput.leftHeld = 1;
    if (MouseRepeat(&delay)) fired.push_back(ClockMs() - 5000);
    ClockAdvance(1);
  }
  gSubFrameInput.leftHeld = 0;
  EXPECT_EQ(MouseRepeat(&delay), 0);
  ClockSetManual(false);
  // The press, then each delay counted from the call after the previous repeat (which restarts
  // the shared timer).
  ASSERT_GE(fired.size(), 7u);
  EXPECT_EQ(fired[0], 0u);
  const uint32_t gaps[] = {300, 220, 140, 60, 20, 20};
  uint32_t restart = 0;
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(fired[i + 1] - restart, gaps[i]) << "repeat " << i + 1;
    restart = fired[i + 1] + 1;
  }
  EXPECT_EQ(delay, 20);
}

}  // namespace
