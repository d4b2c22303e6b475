#include "app/main_loop.h"

#include "app/base/app_frame.h"
#include "app/base/error_message.h"
#include "app/base/main_window.h"
#include "app/test_hooks.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/screen_present.h"
#include "graphics/d3d/screen_texture.h"
#include "scenario/click_wait_icon.h"
#include "scenario/game_mode.h"
#include "scenario/script_scene.h"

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

// Shows the work screen and presents the frame while the window is in front: kPassContinue, or the
// pass's end when the window has gone or the screen could not be drawn.
int ShowFrame() {
  if (gSkipScreenDraw) {
    gSkipScreenDraw = 0;  // a Direct3D screen drew this frame itself
  } else if (gD3DDevice) {  // (before the device exists there is nothing to show through)
    // The click-wait icon goes onto the screen only for the upload.
    DrawClickWaitIcon(gScriptScene, 1);
    int uploaded = ScreenTextureUpload(&gScreenTexture);
    DrawClickWaitIcon(gScriptScene, 0);
    if (!uploaded || !DrawScreenTextureScene(&gScreenTexture)) {
      WindowClose();
      return kPassEndProgram;
    }
  }
  return PresentFrame() ? kPassContinue : kPassWindowGone;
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
  return WindowIsForeground() ? ShowFrame() : kPassContinue;
}

int RunMainLoop() {
  while (gMainWindow) {
    int pass = RunMainLoopPass();
    if (pass != kPassContinue) return pass;
  }
  return kPassWindowGone;
}
