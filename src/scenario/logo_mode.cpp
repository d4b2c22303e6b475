#include "scenario/logo_mode.h"

#include <cstdio>

#include "base/app_frame.h"
#include "base/error_message.h"
#include "base/input.h"
#include "base/main_window.h"
#include "platform/crt_rand.h"
#include "platform/input.h"
#include "platform/window.h"
#include "scenario/cross_fade_screen.h"
#include "scenario/game_mode.h"
#include "scenario/simulation_entries.h"
#include "scenario/strategy_entries.h"
#include "scenario/system_screens.h"
#include "scenario/title_mode.h"
#include "sound/sound_play.h"
#include "sound/system_sound.h"

namespace {

enum LogoState { kLogoStart = 0, kLogoShowing = 1, kLogoWhite = 2 };

// A window closed during the logo is the player quitting, not a failure: the loop ends with 1 and
// the main loop, finding no window, ends the program normally.
int LogoFailed() {
  if (!gMainWindow) return 1;
  return ErrorMessage("ERROR", "スタート画面でエラーが発生しました。");
}

bool SkipPass() { return KeyIsDown(kVkControl) || KeyIsDown(kVkShift) || gMouse.leftReleased; }

// Fades the logo in with one of its eleven voices, then loads, while it shows, what the title and
// the game need.
int LogoStart(DibSurface* logo) {
  if (!LoadSystemImage(logo, "LogoOrvane") || !CrossFadeScreen(16, logo, 0)) return 0;
  char voice[32];
  std::snprintf(voice, sizeof voice, "#System_Orvane_%02d", (CrtRand() * 11) >> 15);
  SoundVoicePlay(voice, 0);
  logo->FillDibRect(0, 0, logo->width - 1, logo->height - 1, 0xFFFFFF);  // the white to fade to
  return LogoLoadGameData();
}

}  // namespace

int LogoLoadGameData() {
  return StrategyInitData() && SimulationInit() && LoadSystemGraphics() && SoundSystemSeLoad();
}

int LogoMode(int init) {
  if (init) {
    SetGameMode(kModeLogo);
    return 1;
  }
  DibSurface logo;
  int state = kLogoStart, passes = 0;
  for (;;) {
    if (!AppFrameStep()) return LogoFailed();
    bool skip = SkipPass();
    switch (state) {
      case kLogoStart:
        if (!LogoStart(&logo)) return LogoFailed();
        state = kLogoShowing;
        passes = 0;
        break;
      case kLogoShowing:
        if (++passes < kLogoShowPasses && !skip) break;
        if (WindowIsIconic()) {
          WindowShow(kSwRestore);
          WindowToForeground();
        }
        if (!CrossFadeScreen(16, &logo, 0)) return LogoFailed();
        state = kLogoWhite;
        passes = 0;
        break;
      default:
        if (++passes < kLogoWhitePasses && !skip) break;
        logo.ReleaseDibSurface();
        if (!TitleMode(1)) return LogoFailed();
        KeySetToggle(kVkCapital, 0);
        return 1;
    }
  }
}
