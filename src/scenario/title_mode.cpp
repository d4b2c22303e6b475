#include "scenario/title_mode.h"

#include "base/input.h"
#include "base/main_window.h"
#include "platform/input.h"
#include "platform/process.h"
#include "scenario/config_mode.h"
#include "scenario/confirm_modes.h"
#include "scenario/cross_fade_screen.h"
#include "scenario/gallery_mode.h"
#include "scenario/game_mode.h"
#include "scenario/record_modes.h"
#include "scenario/scenario_mode.h"
#include "scenario/script_scene.h"
#include "scenario/simulation_entries.h"
#include "scenario/snow.h"
#include "scenario/system_file.h"
#include "scenario/system_screens.h"
#include "sound/sound_play.h"
#include "sound/sound_volume.h"
#include "sound/system_sound.h"

int32_t gTitleState = kTitleEnter;
int32_t gTitleCounter = 0;
ButtonGroup gTitleGroup;
ButtonRecord gTitleButtons[kTitleButtonCount];
DibSurface gTitleBack1, gTitleBack2, gTitlePart;

namespace {

constexpr int32_t kTitleX = 40, kTitleY = 40;
constexpr int32_t kButtonW = 240, kButtonH = 68;

// System voices of the title's kinds.
enum TitleVoice : int { kVoiceTitle = 0, kVoiceContinue = 5, kVoiceNewGame = 6, kVoiceLoad = 7, kVoiceConfig = 11 };

// A fade cut short because the window was closed is the player quitting: the frame ends with 1 and
// the main loop, finding no window, ends the program normally. Any other failed fade ends it.
int FadeFailed() { return gMainWindow ? 0 : 1; }

// Loaded once and kept; the system screens' release frees them, so an emptied picture loads again.
int LoadTitleImages() {
  if (!gTitleBack1.IsEmpty() && !gTitleBack2.IsEmpty() && !gTitlePart.IsEmpty()) return 1;
  return LoadSystemImage(&gTitleBack1, "TitleBack1") && LoadSystemImage(&gTitleBack2, "TitleBack2") &&
         LoadSystemImage(&gTitlePart, "TitlePart");
}

// One column of buttons; the arrows wrap from the last to the first and back.
void InitTitleButtons() {
  for (int32_t i = 0; i < kTitleButtonCount; ++i) {
    ButtonRecord& b = gTitleButtons[i];
    b = {};
    b.x = 0;
    b.y = kButtonH * i;
    b.w = kButtonW;
    b.h = kButtonH;
    for (int32_t look = 0; look < 4; ++look) {
      b.look[look][0] = kButtonW * look;
      b.look[look][1] = kButtonH * i;
    }
    b.neighbour[kButtonUp] = (i + kTitleButtonCount - 1) % kTitleButtonCount;
    b.neighbour[kButtonDown] = (i + 1) % kTitleButtonCount;
    b.neighbour[kButtonLeft] = b.neighbour[kButtonRight] = -1;
    b.source = &gTitlePart;
  }
  ButtonGroupInit(&gTitleGroup, gTitleButtons, kTitleButtonCount, kTitleX, kTitleY);
  ButtonGroupEnableSound(&gTitleGroup);
  bool completed = gScriptScene.S[0] != 0;
  ButtonGroupSetDisabled(&gTitleGroup, kTitleContinue, !SimulationSuspendExists());
  ButtonGroupSetDisabled(&gTitleGroup, kTitleLoad, gUsedSlotCount == 0);
  ButtonGroupSetDisabled(&gTitleGroup, kTitleGallery, !completed);
  ButtonGroupSetDisabled(&gTitleGroup, kTitleMovie, !completed);
}

bool SkipHeld() { return KeyIsDown(kVkControl) || KeyIsDown(kVkShift) || gMouse.leftReleased; }

// The screen goes black and the music fades out before the story starts.
int FadeOutTitle() {
  gNextScreen.FillDibRect(0, 0, gNextScreen.width - 1, gNextScreen.height - 1, 0);
  if (!CrossFadeScreen(32)) return 0;
  SoundBgmStop(0);
  return 1;
}

// A story scene from the title: the scene player starts with the script's first stop.
// voice: the system voice kind to greet it with, or -1.
int StartStory(const char* label, int voice) {
  if (!FadeOutTitle()) return FadeFailed();
  ScenarioMode(1);
  if (voice >= 0) SoundSystemVoicePlay(voice);
  return StartScene(label, 1);
}

// The settings a story starts from, taken on every entry of the title.
void TitleStorySettings() {
  gBgmVolumePercent = 100;
  gScriptScene.scriptName[0] = 0;
  SetSkipMode(0, 0);
  SnowSet(0, 0);
  EnableSystemMenuKeepSkip(1);
}

int TitleEnter() {
  TitleStorySettings();
  SystemFileAccess(kSystemFileSave, kSystemFileRetryAsk);
  SoundBgmPlay("QK_MAIN", 1, 0);
  if (!LoadTitleImages()) return 0;
  InitTitleButtons();
  if (!gNextScreen.CopyDibSurface(&gTitleBack1)) return 0;
  gTitleCounter = 0;
  if (!CrossFadeScreen(16)) return FadeFailed();
  SoundSystemVoicePlay(kVoiceTitle);
  gTitleState = kTitleFirstPicture;
  return 1;
}

int TitleDecided(int32_t button) {
  switch (button) {
    case kTitleContinue:
      SoundSystemVoicePlay(kVoiceContinue);
      if (!FadeOutTitle()) return FadeFailed();
      SetSkipMode(1, 0);
      // A suspend file that cannot be resumed has been reported by its box and is kept; the player
      // is back at the title instead of losing the program.
      if (!SimulationResume(nullptr)) {
        gTitleState = kTitleEnter;
        return 1;
      }
      ScenarioMode(1);
      EnableSystemMenu(0);
      return 1;
    case kTitleNewGame:
      return StartStory("QK_START", kVoiceNewGame);
    case kTitleLoad: {
      int opened = LoadMode(1);
      SoundSystemVoicePlay(kVoiceLoad);
      return opened;
    }
    case kTitleConfig: {
      int opened = ConfigMode(1);
      SoundSystemVoicePlay(kVoiceConfig);
      return opened;
    }
    case kTitleGallery:
      return GalleryMode(1);
    case kTitleMovie:
      return StartStory("QK_MOVIE", -1);
    case kTitleQuit:
      return QuitMode(1);
    case kTitleTutorial:
      return StartStory("QK_TUTORIAL", -1);
    default:
      return 1;
  }
}

}  // namespace

int TitleStartScript(const char* name) {
  TitleStorySettings();
  return StartStory(name, kVoiceNewGame);
}

int TitleMode(int init) {
  if (init) {
    if (SetGameMode(kModeTitle)) gTitleState = kTitleEnter;
    return 1;
  }
  switch (gTitleState) {
    case kTitleEnter:
      return TitleEnter();
    case kTitleFirstPicture:
      if (++gTitleCounter >= kTitleFirstPictureFrames || SkipHeld()) gTitleState = kTitleDrawMenu;
      return 1;
    case kTitleDrawMenu:
      if (!gNextScreen.CopyDibSurface(&gTitleBack2) || !ButtonGroupDraw(&gTitleGroup, &gNextScreen, &gTitleBack2, nullptr))
        return 0;
      if (!CrossFadeScreen(16)) return FadeFailed();
      if (!ReleaseStoryScreens()) return 0;
      // What the scenes before the title freed (a battle, the story, the strategy screens) goes back
      // to the system once the title stands, instead of staying with the program as free heap.
      ProcessReturnFreedMemory();
      gTitleState = kTitleRunning;
      return 1;
    default: {
      int result = kButtonNothing;
      if (!ButtonGroupStep(&gTitleGroup, &gWorkScreen, &gTitleBack2, nullptr, &result)) return 0;
      return result == kButtonDecided ? TitleDecided(gTitleGroup.decided) : 1;
    }
  }
}
