#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <string>

#include "base/app_frame.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/screen_texture.h"
#include "graphics/gdi/dib_surface.h"
#include "platform/device3d.h"
#include "app_window_fixture.h"
#include "scenario/game_mode.h"
#include "scenario/system_screens.h"

namespace {

using qktest::AppWindowTest;

std::string ModeErrorText(int mode) { return "未定なモードがあります。\nGameMode = " + std::to_string(mode); }

TEST_F(AppWindowTest, UnknownModesReportEveryFrameAndTheLoopGoesOn) {
  ASSERT_EQ(Open(), 1);
  for (int mode : {3, 10, 14, 99, -1}) {
    MessageBoxRecorderClear();
    gGameMode = mode;
    for (int pass = 0; pass < 3; ++pass) ASSERT_EQ(RunMainLoopPass(), kPassContinue);
    ASSERT_EQ(MessageBoxRecorded().size(), 3u) << mode;
    EXPECT_EQ(MessageBoxRecorded()[0].title, "■ModeError");
    EXPECT_EQ(MessageBoxRecorded()[2].text, ModeErrorText(mode));
  }
}

TEST_F(AppWindowTest, InTheBackgroundNoModeRunsAndInputReadsUp) {
  ASSERT_EQ(Open(), 1);
  gGameMode = 10;  // reports each pass in which it runs
  SendKeyEvent(kVkA, 0);
  InjectMouseButton(kVkLButton, 1, 50, 50);
  MessageBoxRecorderClear();
  RunMainLoopPass();
  EXPECT_EQ(MessageBoxRecorded().size(), 1u);
  EXPECT_EQ(KeyIsDown(kVkA), 1);
  EXPECT_EQ(gMouse.leftDown, 1);

  struct Case { const char* what; int away, back; } cases[] = {
      {"behind another window", kTestFocusLost, kTestFocusGained},
      {"minimised", kTestMinimised, kTestRestored},
  };
  for (const Case& c : cases) {
    WindowTestInject(c.away);
    MessageBoxRecorderClear();
    for (int pass = 0; pass < 3; ++pass) ASSERT_EQ(RunMainLoopPass(), kPassContinue) << c.what;
    EXPECT_TRUE(MessageBoxRecorded().empty()) << c.what;
    EXPECT_EQ(gWindowActive, 0u) << c.what;
    EXPECT_EQ(KeyIsDown(kVkA), 0) << c.what;
    EXPECT_EQ(gMouse.leftDown | gMouse.rawLeft, 0) << c.what;
    WindowTestInject(c.back);
    RunMainLoopPass();
    EXPECT_EQ(gWindowActive, 1u) << c.what;
    EXPECT_EQ(MessageBoxRecorded().size(), 1u) << c.what;
    EXPECT_EQ(KeyIsPressed(kVkA), 1) << c.what;  // still held: pressed again after the clear
  }
}

// The pace the real clock shows as about 30 passes a second (bench_frame.cpp measures it).
TEST_F(AppWindowTest, EveryPassLastsThirtyThreeMillisecondsAndALateOneIsNotMadeUp) {
  ASSERT_EQ(Open(), 1);
  gGameMode = 10;
  gSkipScreenDraw = 1;
  RunMainLoopPass();
  for (uint32_t work : {0u, 5u, 32u, 50u}) {
    uint32_t start = ClockMs();
    ClockAdvance(work);  // the pass's own work
    gSkipScreenDraw = 1;
    RunMainLoopPass();
    EXPECT_EQ(ClockMs() - start, work > 33 ? work : 33u) << work;
  }
}

TEST_F(AppWindowTest, TheLoopEndsWithOneOnceTheWindowIsGone) {
  ASSERT_EQ(Open(), 1);
  gGameMode = 10;  // no screen of its own: only the frame runs
  gSkipScreenDraw = 1;
  EXPECT_EQ(RunMainLoopPass(), kPassContinue);
  EXPECT_EQ(gSkipScreenDraw, 0u);  // cleared by the frame it skipped
  WindowCloseAsync();
  EXPECT_EQ(RunMainLoop(), 1);
  EXPECT_EQ(gMainWindow, 0u);
}

// A mode function that fails ends the program: the window is closed and the loop gives -1, saying
// why on stderr.
TEST_F(AppWindowTest, AFailingModeEndsTheProgramWithMinusOne) {
  ASSERT_EQ(Open(), 1);
  gGameMode = kModeLogo;  // without the logo's picture its frame fails
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunMainLoop(), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("QK: game mode 0 failed"), std::string::npos);
  EXPECT_EQ(gMainWindow, 0u);
}

// The screen's upload failing (here: the screen texture was never made) ends the program as well.
TEST_F(AppWindowTest, AFailedUploadEndsTheProgramWithMinusOne) {
  ASSERT_EQ(Open(), 1);
  ASSERT_EQ(DxCreate(0), 1);
  gGameMode = 10;  // no screen of its own: only the frame runs
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunMainLoop(), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("QK: the screen could not be drawn"), std::string::npos);
  EXPECT_EQ(gMainWindow, 0u);
  DxRelease();
}

// A still screen is drawn and presented once. The frame is shown again when the work screen
// changes, when anything else drew on the back buffer, after a 3D screen's own frame, when the
// window comes back from behind another, after a device reset (full screen), and the window's own
// request for its picture (exposed) presents it as it stands; after each, a still screen is again
// left alone.
TEST_F(AppWindowTest, AStillScreenIsShownOnceAndAgainWhenItOrTheWindowNeedsIt) {
  ASSERT_EQ(Open(), 1);
  ASSERT_EQ(DxCreate(0), 1);
  ASSERT_TRUE(gWorkScreen.CreateDibSurface(800, 600, 32));
  gWorkScreen.FillDibRect(0, 0, 799, 599, 0x204060);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) gWorkScreen.ScreenRow(y)[4 * x + 3] = 0xFF;  // opaque, as pictures load
  ASSERT_TRUE(ScreenTextureCreate(&gScreenTexture, &gWorkScreen));
  gGameMode = 10;  // no screen of its own: only the frame runs
  auto presents = [](int passes) {
    const uint64_t before = Device3DPresentCount(gD3DDevice);
    for (int i = 0; i < passes; ++i) EXPECT_EQ(RunMainLoopPass(), kPassContinue);
    return Device3DPresentCount(gD3DDevice) - before;
  };
  auto shown = [](int x, int y) {
    DibSurface frame;
    EXPECT_TRUE(CaptureBackBuffer(&frame));
    const uint8_t* p = frame.ScreenRow(y) + 3 * x;
    return (uint32_t)(p[0] | p[1] << 8 | p[2] << 16);
  };
  EXPECT_EQ(presents(1), 1u) << "the first frame";
  EXPECT_EQ(shown(10, 10), 0x204060u) << "the first frame";
  EXPECT_EQ(presents(5), 0u) << "a still screen";
  const struct Case {
    const char* what;
    void (*change)();
  } cases[] = {
      {"a changed pixel", [] { gWorkScreen.SetDibPixel(2, 300, 0xFF0000FFu); }},
      {"a draw on the back buffer by another", [] {
         Device3DClear(gD3DDevice, 0, nullptr, CLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
       }},
      {"a 3D screen's frame", [] { gSkipScreenDraw = 1; }},
      {"the window behind another", [] {
         WindowTestInject(kTestFocusLost);
         RunMainLoopPass();
         WindowTestInject(kTestFocusGained);
       }},
      {"the window exposed", [] { WindowTestInject(kTestExposed); }},
      {"full screen", [] { ToggleFullScreen(); }},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_GE(presents(2), 1u) << c.what;
    EXPECT_EQ(shown(10, 10), 0x204060u) << c.what;
    EXPECT_EQ(shown(2, 300), 0x0000FFu) << c.what;
    EXPECT_EQ(presents(3), 0u) << c.what;
  }
  ScreenTextureRelease(&gScreenTexture.texture);
  gWorkScreen.ReleaseDibSurface();
  DxRelease();
}

// While the device stays lost the frame is tried again every 500 ms, the window's messages handled
// between the tries: it comes back, or a close ends the loop with 1.
TEST_F(AppWindowTest, ALostDeviceIsTriedEvery500MsUntilItReturnsOrTheWindowCloses) {
  ASSERT_EQ(Open(), 1);
  ASSERT_EQ(DxCreate(0), 1);
  gGameMode = 10;
  gSkipScreenDraw = 1;
  ASSERT_EQ(RunMainLoopPass(), kPassContinue);
  Device3DTestLose(gD3DDevice, 3);
  gSkipScreenDraw = 1;
  const uint32_t start = ClockMs();
  ASSERT_EQ(RunMainLoopPass(), kPassContinue);
  EXPECT_EQ(ClockMs() - start, 33u + 3 * 500u) << "three tries after the first Reset failed";

  Device3DTestLose(gD3DDevice, 1000000);
  // The close comes behind a click, whose release the pass's own pump holds back: it arrives while
  // the device is being tried again.
  InjectMouseButton(kVkLButton, 1, 10, 10);
  InjectMouseButton(kVkLButton, 0, 10, 10);
  WindowTestInject(kTestClose);
  gSkipScreenDraw = 1;
  EXPECT_EQ(RunMainLoop(), 1);
  EXPECT_EQ(gMainWindow, 0u);
}

}  // namespace
