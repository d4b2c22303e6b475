// The game's own window, made by WindowInitial with the game's procedure, on a hand-driven clock so
// that the pump step's 33 ms pacing costs no time.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "base/input.h"
#include "base/main_window.h"
#include "app/frame_step.h"
#include "app/window_proc.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/window.h"

namespace qktest {

class AppWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }
  void SetUp() override {
    ClockSetManual(true, 1000);
    KeyStateTestReset();
    KeyClearAll();
    std::memset(&gMouse, 0, sizeof gMouse);
    gMainWindow = gWindowClosing = gFullScreen = gWindowActive = 0;
    gPrevWindowActive = gFullScreenToggleRequest = 0;
    gWindowX = gWindowY = kWindowCentre;
    RegisterAppFrameEntries();
    MessageBoxRecorderBegin(0);
  }
  void TearDown() override {
    WindowClose();
    WindowPumpMessages();  // takes the quit the shut-down posted
    MessageBoxRecorderEnd();
    KeyStateTestReset();
    ClockSetManual(false);
  }
  // Without the single-instance lock, so that a game running on this machine does not matter.
  static int Open() { return WindowInitial(kGameClassName, kGameWindowTitle, 800, 600, MainWindowProc, 0); }
};

}  // namespace qktest
