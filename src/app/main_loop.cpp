#include "app/main_loop.h"

#include "app/base/app_frame.h"
#include "app/base/error_message.h"
#include "app/base/main_window.h"
#include "app/test_hooks.h"
#include "graphics/d3d/dx_device.h"
#include "platform/clock.h"
#include "scenario/game_mode.h"

namespace {

// The mode table. An empty function is a screen that is not part of this build yet:
//   0 LogoMode(0), 1 TitleMode(0), 2 ScenarioMode(0): come with the logo, title and scene player;
//   4 SceneReplayMode(0, none), 5 GalleryMode(0): come with the gallery and scene replay;
//   6 MenuMode(0, 0), 7 SaveMode(0), 8 LoadMode(0), 12 BackToTitleMode(0), 13 QuitMode(0): come
//     with the system menu, confirmation and record screens;
//   9 BacklogMode(0), 11 ConfigMode(0): come with the configuration and backlog screens.
struct ModeRow {
  bool known;
  int (*run)();
};
const ModeRow kModeTable[14] = {
    {true, nullptr},  {true, nullptr}, {true, nullptr}, {false, nullptr}, {true, nullptr},
    {true, nullptr},  {true, nullptr}, {true, nullptr}, {true, nullptr},  {true, nullptr},
    {false, nullptr}, {true, nullptr}, {true, nullptr}, {true, nullptr},
};

// Presents the frame. While the device stays lost, Reset and Present are tried again every 500 ms
// with the window's messages handled between tries, so that the window can still be closed.
// 0 once the window has gone.
int PresentFrame() {
  if (!gD3DDevice || Device3DPresent(gD3DDevice)) return 1;
  Device3DReset(gD3DDevice, &gPresentParams);
  while (!Device3DPresent(gD3DDevice)) {
    SleepMs(500);
    if (!PumpMessages()) return 0;
    Device3DReset(gD3DDevice, &gPresentParams);
  }
  return 1;
}

// Shows the work screen and presents the frame while the window is in front. 0 once the window
// has gone.
int ShowFrame() {
  if (gSkipScreenDraw) {
    gSkipScreenDraw = 0;  // a Direct3D screen drew this frame itself
  } else {
    // DrawClickWaitIcon(gScriptScene, 1), ScreenTextureUpload(gScreenTexture),
    // DrawClickWaitIcon(gScriptScene, 0), BeginScene, ScreenTextureDraw(gScreenTexture), EndScene,
    // a failure of any ending the program: come with the 3D device, the screen texture and the
    // message window.
  }
  return PresentFrame();
}

}  // namespace

int RunGameMode(int32_t mode) {
  if (mode < 0 || mode >= 14 || !kModeTable[mode].known) {
    ErrorMessage("■ModeError", "未定なモードがあります。\nGameMode = %d", mode);
    return 1;
  }
  return kModeTable[mode].run ? kModeTable[mode].run() : 1;
}

int RunMainLoopPass() {
  if (!AppFrameStep()) return kPassWindowGone;
  TestHookFrame();
  if (!gWindowActive) return kPassContinue;
  if (!RunGameMode(gGameMode)) {
    WindowClose();
    return kPassEndProgram;
  }
  if (!gMainWindow) return kPassWindowGone;
  if (WindowIsForeground() && !ShowFrame()) return kPassWindowGone;
  return kPassContinue;
}

int RunMainLoop() {
  while (gMainWindow) {
    int pass = RunMainLoopPass();
    if (pass != kPassContinue) return pass;
  }
  return kPassWindowGone;
}
