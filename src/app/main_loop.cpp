#include "app/main_loop.h"

#include <cstdio>

#include "base/app_frame.h"
#include "base/error_message.h"
#include "base/main_window.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/screen_present.h"
#include "graphics/d3d/screen_texture.h"
#include "scenario/backlog_mode.h"
#include "scenario/click_wait_icon.h"
#include "scenario/config_mode.h"
#include "scenario/confirm_modes.h"
#include "scenario/gallery_mode.h"
#include "scenario/game_mode.h"
#include "scenario/logo_mode.h"
#include "scenario/scenario_mode.h"
#include "scenario/scene_replay_mode.h"
#include "scenario/menu_mode.h"
#include "scenario/record_modes.h"
#include "scenario/script_scene.h"
#include "scenario/title_mode.h"

namespace {

// The mode table. An empty function is a screen that is not part of this build yet:
struct ModeRow {
  bool known;
  int (*run)();
};
const ModeRow kModeTable[14] = {
    {true, [] { return LogoMode(0); }}, {true, [] { return TitleMode(0); }}, {true, [] { return ScenarioMode(0); }},
    {false, nullptr}, {true, [] { return SceneReplayMode(0, nullptr); }},
    {true, [] { return GalleryMode(0); }},  {true, [] { return MenuMode(0, 0); }}, {true, [] { return SaveMode(0); }},
    {true, [] { return LoadMode(0); }},  {true, [] { return BacklogMode(0); }},
    {false, nullptr}, {true, [] { return ConfigMode(0); }}, {true, [] { return BackToTitleMode(0); }},
    {true, [] { return QuitMode(0); }},
};

// What the window shows when the screen texture's quad was the last thing drawn and presented:
// the texture's and the back buffer's stamps then. While both stay, the window already shows the
// work screen, and the frame is neither drawn nor presented again (the window procedure presents
// the back buffer again when the window asks for its picture).
struct ShownScreen {
  uint64_t texture, backBuffer;  // 0: the window needs the screen drawn
};
ShownScreen gShownScreen = {0, 0};

// Shows the work screen and presents the frame while the window is in front: kPassContinue, or the
// pass's end when the window has gone or the screen could not be drawn.
int ShowFrame() {
  if (gSkipScreenDraw) {
    gSkipScreenDraw = 0;  // a Direct3D screen drew this frame itself
    gShownScreen = {};
  } else if (gD3DDevice) {  // (before the device exists there is nothing to show through)
    // The click-wait icon goes onto the screen only for the upload.
    DrawClickWaitIcon(gScriptScene, 1);
    int uploaded = ScreenTextureUpload(&gScreenTexture);
    DrawClickWaitIcon(gScriptScene, 0);
    const uint64_t texture = Texture3DWriteStamp(gScreenTexture.texture);
    if (uploaded && texture == gShownScreen.texture && Device3DDrawStamp(gD3DDevice) == gShownScreen.backBuffer)
      return kPassContinue;
    if (!uploaded || !DrawScreenTextureScene(&gScreenTexture)) {
      std::fprintf(stderr, "QK: the screen could not be drawn; the program ends\n");
      WindowClose();
      return kPassEndProgram;
    }
    gShownScreen = {texture, Device3DDrawStamp(gD3DDevice)};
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
  if (!gWindowActive) {
    gShownScreen = {};  // minimised or behind: coming back draws the screen anew
    return kPassContinue;
  }
  if (!RunGameMode(gGameMode)) {
    // A screen that runs passes of its own (a fade) gives up when one of them takes the close
    // request: that is the player's close, not a failed screen.
    if (!gMainWindow) return kPassWindowGone;
    std::fprintf(stderr, "QK: game mode %d failed; the program ends\n", (int)gGameMode);
    WindowClose();
    return kPassEndProgram;
  }
  if (!gMainWindow) return kPassWindowGone;
  if (!WindowIsForeground()) {
    gShownScreen = {};
    return kPassContinue;
  }
  return ShowFrame();
}

int RunMainLoop() {
  while (gMainWindow) {
    int pass = RunMainLoopPass();
    if (pass != kPassContinue) return pass;
  }
  return kPassWindowGone;
}
