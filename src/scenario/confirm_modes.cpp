#include "scenario/confirm_modes.h"

#include "base/main_window.h"
#include "scenario/confirm_dialog.h"
#include "scenario/cross_fade_screen.h"
#include "scenario/game_mode.h"
#include "scenario/system_screens.h"
#include "scenario/title_mode.h"
#include "sound/sound_play.h"

namespace {

enum ConfirmModeState : int32_t { kConfirmOpening = 0, kConfirmAsking = 1, kConfirmClosing = 2 };

int32_t gBackToTitleState = kConfirmOpening;
int32_t gQuitState = kConfirmOpening;
int32_t gQuitReturnMode = -1;  // the mode the quit dialog was opened over
DibSurface gQuitReturnScreen;  // the screen it was opened over

// The dialog with its text faded in over what gNextScreen holds.
int OpenDialog(int32_t text) {
  if (!ConfirmDialog(nullptr, 1, text)) return 0;
  return CrossFadeScreen(64);
}

}  // namespace

int BackToTitleMode(int init) {
  if (init) {
    if (SetGameMode(kModeBackToTitle)) gBackToTitleState = kConfirmOpening;
    return 1;
  }
  if (gBackToTitleState == kConfirmOpening) {
    if (!gBackScreen || !gNextScreen.CopyDibSurface(gBackScreen) || !OpenDialog(kConfirmBackToTitle)) return 0;
    gBackToTitleState = kConfirmAsking;
    return 1;
  }
  int32_t answer = kConfirmNothing;
  if (!ConfirmDialog(&answer, 0, 0)) return 0;
  if (answer == kConfirmYes) return TitleMode(1);
  if (answer == kConfirmNo) {
    if (!CrossFadeScreen(64, gBackScreen)) return 0;
    ReturnGameMode();
  }
  return 1;
}

int QuitMode(int init) {
  if (init) {
    // Over any screen, the title included: no back screen is taken, the mode is only remembered.
    if (gGameMode != kModeQuit) {
      gQuitReturnMode = gGameMode;
      gGameMode = kModeQuit;
      gQuitState = kConfirmOpening;
      SoundVoiceStop();
      RefreshMenuItems();
    }
    return 1;
  }
  switch (gQuitState) {
    case kConfirmOpening:
      if (!gQuitReturnScreen.CopyDibSurface(&gWorkScreen) || !gNextScreen.CopyDibSurface(&gWorkScreen)) return 0;
      if (!OpenDialog(kConfirmQuit)) return 0;
      gQuitState = kConfirmAsking;
      return 1;
    case kConfirmClosing: return 1;  // the window goes at the next pump
  }
  int32_t answer = kConfirmNothing;
  if (!ConfirmDialog(&answer, 0, 0)) return 0;
  if (answer == kConfirmYes) {
    gNextScreen.ClearDibSurface(0);
    if (!CrossFadeScreen(16)) return 0;
    gQuitState = kConfirmClosing;
    WindowCloseAsync();
  } else if (answer == kConfirmNo) {
    if (!CrossFadeScreen(64, &gQuitReturnScreen)) return 0;
    gGameMode = gQuitReturnMode;
    SoundVoiceStop();
    RefreshMenuItems();
  }
  return 1;
}
