#include "scenario/scene_replay_mode.h"

#include <strings.h>

#include "base/app_frame.h"
#include "base/input.h"
#include "scenario/backlog_mode.h"
#include "scenario/confirm_dialog.h"
#include "scenario/cross_fade_screen.h"
#include "scenario/current_command.h"
#include "scenario/gallery_mode.h"
#include "scenario/game_mode.h"
#include "scenario/scene_compose.h"
#include "scenario/script_scene.h"
#include "scenario/system_screens.h"
#include "sound/sound_play.h"
#include "sound/system_sound.h"

int32_t gReplayState = kReplayOpening;

namespace {

DibSurface gReplayReturnScreen;  // the scene behind the "end the replay?" dialog

int ReplayBackToGallery() {
  SoundBgmStop(0);
  return GalleryMode(1);
}

int ReplayRunning() {
  // A strategy screen or the battle takes Esc, the right button and the wheel itself (the town's
  // right click opens its system menu), as in the scene player: the replay's own question and its
  // backlog belong to the scene's pictures.
  if (!SceneRunsDirect3DScreen() && CheckCancel()) {
    SoundVoiceStop();
    SoundScriptSeStop();
    SoundCancelPlay();
    int32_t unused = kConfirmNothing;
    if (!gReplayReturnScreen.CopyDibSurface(&gWorkScreen) || !gNextScreen.CopyDibSurface(&gWorkScreen) ||
        !ConfirmDialog(&unused, 1, kConfirmReplayEnd) || !CrossFadeScreen(64))
      return 0;
    gReplayState = kReplayConfirm;
    return 1;
  }
  if (ScriptRun(gScriptScene, 0)) {
    SoundVoiceStop();
    SoundScriptSeStop();
    return ReplayBackToGallery();
  }
  if (gSkipScreenDraw) return 1;  // a strategy screen or the battle drew this frame
  if (gMouse.wheelDelta != 0 && gMenuItemState[kItemBacklog] == kMenuItemEnabled) return BacklogMode(1);
  return 1;
}

int ReplayConfirm() {
  int32_t answer = kConfirmNothing;
  if (!ConfirmDialog(&answer, 0, kConfirmReplayEnd)) return 0;
  if (answer == kConfirmYes) return ReplayBackToGallery();
  if (answer == kConfirmNo) {
    if (!CrossFadeScreen(64, &gReplayReturnScreen)) return 0;
    gReplayState = kReplayRunning;
  }
  return 1;
}

}  // namespace

int SceneReplayMode(int init, const char* label) {
  if (init) {
    if (SetGameMode(kModeSceneReplay)) {
      gReplayState = kReplayOpening;
      StartScene(label, 1);
      // A script that could not be loaded (its box has been shown) leaves the scene as it was:
      // there is nothing of this label to replay.
      if (!label || strcasecmp(gScriptScene.scriptName, label) != 0) return GalleryMode(1);
    }
    return 1;
  }
  switch (gReplayState) {
    case kReplayOpening:
      SoundBgmStop(0);
      ComposeScene(gScriptScene, &gNextScreen);
      if (!CrossFadeScreen(32)) return 0;
      gReplayState = kReplayRunning;
      return 1;
    case kReplayRunning:
      return ReplayRunning();
    case kReplayConfirm:
      return ReplayConfirm();
  }
  return 1;
}
