#include "app/window_proc.h"

#include <gtest/gtest.h>

#include "base/app_frame.h"
#include "graphics/d3d/dx_device.h"
#include "app_window_fixture.h"
#include "platform/sjis.h"

namespace {

using qktest::AppWindowTest;

TEST_F(AppWindowTest, SystemKeysAndCommands) {
  ASSERT_EQ(Open(), 1);
  struct Case {
    const char* what;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    uint32_t request;
  } cases[] = {
      {"Alt+Enter", kWmSysKeyUp, kVkReturn, (intptr_t)(kKeyAltContext | kKeyWasDown | kKeyUpTransition | 1), 1},
      {"Enter without the Alt bit", kWmSysKeyUp, kVkReturn, (intptr_t)(kKeyWasDown | kKeyUpTransition | 1), 0},
      {"F10", kWmSysKeyUp, kVkF10, (intptr_t)(kKeyWasDown | kKeyUpTransition | 1), 0},
      {"maximise", kWmSysCommand, kScMaximise, 0, 1},
      {"caption double click", kWmSysCommand, kScMaximiseCaption, 0, 1},
      {"Alt+Enter key menu", kWmSysCommand, kScKeyMenu, kVkReturn, 0},
  };
  for (const Case& c : cases) {
    gFullScreenToggleRequest = 0;
    EXPECT_EQ(MainWindowProc(c.message, c.wParam, c.lParam), 0) << c.what;
    EXPECT_EQ(gFullScreenToggleRequest, c.request) << c.what;
  }
  EXPECT_TRUE(gMainWindow);
}

TEST_F(AppWindowTest, AltEnterAndMaximiseToggleFullScreenOnTheNextStep) {
  ASSERT_EQ(Open(), 1);
  SendKeyEvent(kVkMenu, 0);
  SendKeyEvent(kVkReturn, 0);
  SendKeyEvent(kVkReturn, 1);
  SendKeyEvent(kVkMenu, 1);
  ASSERT_EQ(AppFrameStep(), 1);  // the keys go down; their releases come with the next step
  ASSERT_EQ(AppFrameStep(), 1);
  EXPECT_EQ(gFullScreenToggleRequest, 1u);
  EXPECT_EQ(gFullScreen, 0u);
  ASSERT_EQ(AppFrameStep(), 1);
  EXPECT_EQ(gFullScreenToggleRequest, 0u);
  EXPECT_EQ(gFullScreen, 1u);

  // A maximise never maximises: it is shown normal again and becomes the toggle.
  WindowTestInject(kTestMaximised);
  ASSERT_EQ(AppFrameStep(), 1);
  EXPECT_EQ(WindowIsZoomed(), 0);
  EXPECT_EQ(gFullScreenToggleRequest, 1u);
  ASSERT_EQ(AppFrameStep(), 1);
  EXPECT_EQ(gFullScreen, 0u);
}

TEST_F(AppWindowTest, WindowPositionIsKeptAcrossFullScreen) {
  ASSERT_EQ(Open(), 1);
  WindowTestInject(kTestMoved, 123, 77);
  AppFrameStep();
  EXPECT_EQ(gWindowX, 123);
  EXPECT_EQ(gWindowY, 77);
  ToggleFullScreen();
  EXPECT_EQ(gFullScreen, 1u);
  ToggleFullScreen();
  EXPECT_EQ(gFullScreen, 0u);
  EXPECT_EQ(gWindowX, 123);
  EXPECT_EQ(gWindowY, 77);
  // Leaving only: nothing to do in a window.
  EXPECT_EQ(SwitchDisplayMode(1), 1);
  EXPECT_EQ(gFullScreen, 0u);
}

TEST_F(AppWindowTest, PlacementIsCentredUnlessAPositionIsStoredAndShiftIsUp) {
  int desktopWidth = 0, desktopHeight = 0;
  ASSERT_EQ(DesktopSize(&desktopWidth, &desktopHeight), 1);
  struct Case { int32_t x, y; int shift; bool centred; } cases[] = {
      {kWindowCentre, kWindowCentre, 0, true}, {40, kWindowCentre, 0, true}, {40, 30, 0, false}, {40, 30, 1, true},
  };
  for (const Case& c : cases) {
    gWindowX = c.x;
    gWindowY = c.y;
    if (c.shift) {
      SendKeyEvent(kVkShift, 0);
      WindowPumpMessages();
    }
    ASSERT_EQ(Open(), 1);
    EXPECT_EQ(gWindowX, c.centred ? (desktopWidth - 800) / 2 : c.x);
    EXPECT_EQ(gWindowY, c.centred ? (desktopHeight - 600) / 2 : c.y);
    WindowClose();
    WindowPumpMessages();
    gWindowClosing = 0;
    KeyStateTestReset();
  }
}

TEST_F(AppWindowTest, MouseMessagesBecomeThisFramesInput) {
  ASSERT_EQ(Open(), 1);
  InjectMouseMove(10, 20);
  InjectMouseButton(kVkLButton, 1, 10, 20);
  AppFrameStep();
  EXPECT_EQ(gMouse.leftPressed, 1);
  EXPECT_EQ(gMouse.x, 10);
  EXPECT_EQ(gMouse.y, 20);
  EXPECT_EQ(gMouse.captureDepth, 1);
  InjectMouseButton(kVkLButton, 0, 12, 22);
  InjectMouseWheel(1);
  InjectMouseWheel(1);
  AppFrameStep();
  EXPECT_EQ(gMouse.leftReleased, 1);
  EXPECT_EQ(gMouse.captureDepth, 0);
  EXPECT_EQ(gMouse.wheelDelta, 240);
  EXPECT_EQ(gMouse.dx, 2);
  AppFrameStep();
  EXPECT_EQ(gMouse.wheelDelta, 0);
  EXPECT_EQ(gMouse.leftReleased, 0);
  InjectMouseWheel(-1);
  AppFrameStep();
  EXPECT_EQ(gMouse.wheelDelta, -120);

  // A quick click, its press and release both between two frames, is pressed in the next frame
  // and released in the one after.
  InjectMouseButton(kVkRButton, 1, 5, 5);
  InjectMouseButton(kVkRButton, 0, 5, 5);
  AppFrameStep();
  EXPECT_EQ(gMouse.rightPressed, 1);
  EXPECT_EQ(gMouse.rightDown, 1);
  AppFrameStep();
  EXPECT_EQ(gMouse.rightReleased, 1);
  EXPECT_EQ(gMouse.rightDown, 0);
}

// The device cursor follows the mouse: each move sets it to the frame's mouse position as it stood
// when the move arrived, and without a device a move is harmless.
TEST_F(AppWindowTest, MouseMovesCarryTheDeviceCursor) {
  ASSERT_EQ(Open(), 1);
  InjectMouseMove(30, 40);
  AppFrameStep();  // no device yet
  ASSERT_EQ(DxCreate(0), 1);
  InjectMouseMove(50, 60);
  AppFrameStep();
  int32_t x = -1, y = -1;
  ASSERT_EQ(Device3DGetCursorPosition(gD3DDevice, &x, &y), 1);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  InjectMouseMove(70, 80);
  AppFrameStep();
  ASSERT_EQ(Device3DGetCursorPosition(gD3DDevice, &x, &y), 1);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 60);
  DxRelease();
}

TEST_F(AppWindowTest, ColourDepthWarnings) {
  ASSERT_EQ(Open(), 1);
  MessageBoxRecorderClear();
  MainWindowProc(kWmDisplayChange, 8, MessagePack(800, 600));
  MainWindowProc(kWmDisplayChange, 16, MessagePack(800, 600));
  ASSERT_EQ(MessageBoxRecorded().size(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "■COLOR CAUTION!!");
  EXPECT_EQ(MessageBoxRecorded()[0].style, (unsigned)(kMbIconExclamation | kMbSystemModal));
}

TEST_F(AppWindowTest, ClosingRunsTheShutDownOnce) {
  int saverBefore = ScreenSaverEnabled();
  SetTextInputEnabled(1);
  ASSERT_EQ(Open(), 1);
  EXPECT_EQ(ScreenSaverEnabled(), 0);        // off while the game runs
  EXPECT_EQ(SetTextInputEnabled(0), 0);      // and the input method too
  ToggleFullScreen();
  ASSERT_EQ(gFullScreen, 1u);

  WindowClose();
  EXPECT_EQ(gMainWindow, 0u);
  EXPECT_EQ(WindowExists(), 0);
  EXPECT_EQ(gFullScreen, 0u);                 // full screen left
  EXPECT_EQ(ScreenSaverEnabled(), saverBefore);
  EXPECT_EQ(SetTextInputEnabled(1), 1);       // given back
  EXPECT_EQ(WindowPumpMessages(), 0);         // the quit was posted
  EXPECT_EQ(AppFrameStep(), 0);
  WindowClose();                              // a second close finds nothing to do
  WindowCloseAsync();
  EXPECT_EQ(WindowPumpMessages(), 1);
}

// Each window is closed by its own first close, so a program that makes its window again (the
// benchmarks do) closes each of them.
TEST_F(AppWindowTest, AWindowMadeAgainAfterACloseClosesToo) {
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(Open(), 1) << round;
    WindowClose();
    EXPECT_EQ(gMainWindow, 0u) << round;
    EXPECT_EQ(WindowExists(), 0) << round;
    EXPECT_EQ(WindowPumpMessages(), 0) << round;  // the shut-down's quit
  }
}

TEST_F(AppWindowTest, AsyncCloseHappensAtTheNextPumpAndOnlyOnce) {
  ASSERT_EQ(Open(), 1);
  WindowCloseAsync();
  WindowCloseAsync();
  EXPECT_EQ(gMainWindow, 1u);
  EXPECT_EQ(AppFrameStep(), 0);
  EXPECT_EQ(gMainWindow, 0u);
}

}  // namespace
