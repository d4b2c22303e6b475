// A system screen driven frame by frame as the main loop drives it: the screens on a headless
// device, effects off (so the screen fades cut), a frame step that keeps the window, this frame's
// mouse set by hand and a save folder of its own.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "base/app_frame.h"
#include "base/game_folders.h"
#include "base/input.h"
#include "base/main_window.h"
#include "base/system_config.h"
#include "scenario/game_mode.h"
#include "system_screens_fixture.h"

namespace screentest {

inline int KeepWindow() { return 1; }

class ModeScreenTest : public SystemScreensTest {
 protected:
  void SetUp() override {
    SystemScreensTest::SetUp();
    CreateScreens();
    savedEntries_ = gAppFrameEntries;
    gAppFrameEntries.frameStep = KeepWindow;
    gSystemConfig = kSystemConfigDefaults;
    gSystemConfig.effects = 0;
    std::snprintf(gSaveDir, sizeof gSaveDir, "%s", HostToGamePath(save_.path()).c_str());
    gWindowActive = 1;
    gGameMode = gBaseMode = gCallerMode = -1;
    KeyClearAll();
    Mouse(0, 0);
  }
  void TearDown() override {
    KeyClearAll();
    Mouse(0, 0);
    gAppFrameEntries = savedEntries_;
    gSystemConfig = kSystemConfigDefaults;
    gWindowActive = 0;
    gSaveDir[0] = 0;
    gGameMode = gBaseMode = gCallerMode = -1;
    SystemScreensTest::TearDown();
  }
  // This frame's mouse: where it is, and the left button's press, hold and release.
  static void Mouse(int32_t x, int32_t y, int pressed = 0, int down = 0, int released = 0) {
    std::memset(&gMouse, 0, sizeof gMouse);
    gMouse.x = x;
    gMouse.y = y;
    gMouse.leftPressed = pressed;
    gMouse.leftDown = down;
    gMouse.leftReleased = released;
  }
  // One frame of the mode; clears this frame's key edges afterwards as the next pump would.
  template <typename ModeFn>
  int Step(ModeFn mode) {
    int r = mode(0);
    for (int vk = 0; vk < 256; ++vk) {
      if (gKeyState[vk] == kKeyPressed) gKeyState[vk] = kKeyHeld;
      if (gKeyState[vk] == kKeyReleased) gKeyState[vk] = kKeyUp;
    }
    return r;
  }
  // A left click at (x, y): the press frame, then the release frame.
  template <typename ModeFn>
  void Click(ModeFn mode, int32_t x, int32_t y) {
    Mouse(x, y, 1, 1);
    ASSERT_EQ(Step(mode), 1);
    Mouse(x, y, 0, 0, 1);
    ASSERT_EQ(Step(mode), 1);
    Mouse(x, y);
  }
  AppFrameEntries savedEntries_;
  qktest::TempDir save_;
};

}  // namespace screentest
