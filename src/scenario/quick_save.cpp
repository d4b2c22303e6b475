/*
 * Saving overwrites the one state buffer; loading restores it only once the screen is black, so
 * the change is not seen, and a failed first fade returns before the scene's state is replaced.
 */
#include "scenario/quick_save.h"

#include "scenario/cross_fade_screen.h"
#include "scenario/scenario_mode.h"
#include "scenario/script_scene.h"
#include "scenario/script_state_save.h"
#include "scenario/system_screens.h"
#include "sound/sound_play.h"

uint8_t gQuickSave[kSaveStateBytes];

int QuickSaveLoad(int save) {
  if (save) {
    ScriptSaveState(gScriptScene, gQuickSave);
    ButtonGroupSetDisabled(&gBarGroup, kBarQuickLoad, 0);
    return ScenarioBarRefresh(&gWorkScreen);
  }
  SoundVoiceStop();
  gNextScreen.FillDibRect(0, 0, gNextScreen.width - 1, gNextScreen.height - 1, 0);
  if (!CrossFadeScreen(32)) return 0;
  ScriptRestoreState(gScriptScene, gQuickSave);
  return CrossFadeScreen(32, gScriptScene.composeLayer);
}
