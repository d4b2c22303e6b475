/*
 * Switches the game between its modes and keeps what is needed to come back. Leaving a base mode
 * or the menu records that mode and copies the work screen; ReturnGameMode then goes back one
 * level at a time. From the scenario through the menu to the save screen, gBaseMode is 2 and
 * gCallerMode 6, so the first return gives mode 6 and the second mode 2. RefreshMenuItems derives
 * the item states from both modes and gUsedSlotCount, so the modes must be set before it runs.
 * StartScene loads and resets the shared gScriptScene.
 */
#include "scenario/game_mode.h"

#include <cstring>

#include "base/app_frame.h"
#include "graphics/d3d/dx_device.h"
#include "scenario/save_snapshot.h"
#include "scenario/scene_reset.h"
#include "scenario/snow.h"
#include "scenario/script_scene.h"
#include "scenario/strategy_entries.h"
#include "sound/sound_play.h"

int32_t gGameMode = -1;
int32_t gBaseMode = -1;
int32_t gCallerMode = -1;
DibSurface* gBackScreen = nullptr;
uint32_t gSystemMenuEnabled = 1;
uint32_t gMenuItemState[kMenuItemCount];
uint32_t gSavedSkipMode = 0;
int32_t gUsedSlotCount = 0;

namespace {

constexpr uint32_t E = kMenuItemEnabled;
constexpr uint32_t D = kMenuItemDisabled;
constexpr uint32_t R = 0xFFFFFFFFu;  // resolved from the base mode

constexpr int kRowMenuOffKeepSkip = 14;
constexpr int kRowMenuOff = 15;

// One row per mode value 0..15; rows 14 and 15 are the states of a switched-off menu.
const uint32_t kMenuItemTable[16][kMenuItemCount] = {
    {D, D, D, D, D, D, D, D, D, D},  // 0 logo
    {D, R, D, D, E, D, D, D, E, D},  // 1 title
    {E, R, E, E, E, D, E, D, E, D},  // 2 scene player
    {D, D, D, D, D, D, D, D, D, D},  // 3
    {D, D, E, E, D, D, D, D, E, D},  // 4 scene replay
    {D, D, D, D, D, D, D, D, E, D},  // 5 gallery
    {R, R, R, D, E, D, R, D, E, D},  // 6 system menu
    {D, D, D, D, D, D, D, D, D, D},  // 7
    {D, D, D, D, D, D, D, D, D, D},  // 8
    {D, D, D, D, D, D, D, D, D, D},  // 9
    {D, D, D, D, D, D, D, D, D, D},  // 10
    {D, D, D, D, D, D, D, D, D, D},  // 11
    {D, D, D, D, D, D, D, D, D, D},  // 12
    {D, D, D, D, D, D, D, D, D, D},  // 13
    {D, D, D, D, D, D, D, D, E, D},  // 14 menu off, skip kept
    {D, D, D, D, D, D, D, D, D, D},  // 15 menu off
};

bool IsBaseMode(int32_t mode) { return mode >= 0 && mode <= 5; }

uint32_t Pick(bool enabled) { return enabled ? E : D; }

// The whole row is copied first, then its R entries are settled from gBaseMode: with base mode 2,
// the menu's row 6 gets save, backlog and back to title enabled.
void FillMenuItems(int row) {
  std::memcpy(gMenuItemState, kMenuItemTable[row], sizeof gMenuItemState);
  int32_t b = gBaseMode;
  if (gMenuItemState[kItemSave] == R) gMenuItemState[kItemSave] = Pick(b == kModeScenario);
  // Bases 3, 4 and 5 switch load off whatever the row says, even when slots are in use.
  if (b == 3 || b == kModeSceneReplay || b == kModeGallery)
    gMenuItemState[kItemLoad] = D;
  else if (gMenuItemState[kItemLoad] == R)
    gMenuItemState[kItemLoad] = Pick(gUsedSlotCount > 0);
  if (gMenuItemState[kItemBacklog] == R)
    gMenuItemState[kItemBacklog] = Pick(b == kModeScenario || b == kModeSceneReplay);
  if (gMenuItemState[kItemBackToTitle] == R)
    gMenuItemState[kItemBackToTitle] = Pick(b != kModeLogo && b != kModeTitle);
}

}  // namespace

int SetGameMode(int32_t mode) {
  if (mode == gGameMode) return 0;
  SoundVoiceStop();
  DibSurface* back = nullptr;
  switch (gGameMode) {
    case kModeScenario:
    case kModeSceneReplay:
      // The picture a strategy screen or the battle drew becomes the work screen first (a replay
      // runs the same screens).
      if (gSkipScreenDraw) CaptureBackBuffer(&gWorkScreen);
      // The moment the save screen saves; a replay is never saved.
      if (gGameMode == kModeScenario && !gScriptScene.needsEntry) TakeSaveSnapshot();
      [[fallthrough]];
    case kModeLogo:
    case kModeTitle:
    case kModeGallery:
      gBaseMode = gGameMode;
      gCallerMode = -1;
      back = &gBaseBackScreen;
      break;
    case kModeMenu:
      gCallerMode = kModeMenu;
      back = &gMenuBackScreen;
      break;
    default:
      break;
  }
  // Leaving another mode, such as save or load, keeps the earlier copy, so that screen's own
  // picture does not replace the one to return to.
  if (back) {
    gBackScreen = back;
    back->CopyDibSurface(&gWorkScreen);
  }
  // A base mode becomes its own base before the items are refreshed. Going from the gallery to the
  // title, a base left at 5 would switch load off although slots are in use.
  if (IsBaseMode(mode)) gBaseMode = mode;
  gGameMode = mode;
  RefreshMenuItems();
  return 1;
}

// Only the mode variables and gBackScreen change here; no picture is copied or shown, so a caller
// such as RunMenu fades to gBackScreen afterwards.
void ReturnGameMode() {
  if (gCallerMode == -1) {
    gBackScreen = &gBaseBackScreen;
    gGameMode = gBaseMode;
    gBaseMode = -1;
  } else {
    gGameMode = gCallerMode;
    gBackScreen = &gMenuBackScreen;
    gCallerMode = -1;
  }
  SoundVoiceStop();
  RefreshMenuItems();
}

void RefreshMenuItems() {
  if (!gSystemMenuEnabled) return;
  // Modes outside the table's rows have every item disabled.
  FillMenuItems(gGameMode >= 0 && gGameMode < 16 ? gGameMode : 3);
}

void EnableSystemMenuKeepSkip(uint32_t on) {
  if (gSystemMenuEnabled == on) return;
  if (on) {
    // Set before the refresh, which does nothing while this flag is 0.
    gSystemMenuEnabled = on;
    gScriptScene.skipMode = gSavedSkipMode;
    RefreshMenuItems();
    return;
  }
  gSavedSkipMode = gScriptScene.skipMode;
  gScriptScene.skipAllowed = 0;
  SetSkipMode(0, 0);
  // Comes after SetSkipMode, whose own refresh would otherwise overwrite this row with the current
  // mode's. Once the flag is 0, later refreshes leave the row alone.
  FillMenuItems(kRowMenuOffKeepSkip);
  gSystemMenuEnabled = 0;
}

void EnableSystemMenu(uint32_t on) {
  if (gSystemMenuEnabled == on) return;
  if (on) {
    gSystemMenuEnabled = on;
    RefreshMenuItems();
    return;
  }
  FillMenuItems(kRowMenuOff);
  gSystemMenuEnabled = 0;
}

void SetSkipMode(uint32_t allowed, uint32_t mode) {
  // Asking for the mode already running switches it off: with skipMode 2, a call with (1, 2) gives
  // 0 and one with (1, 4) gives 4. Without allowed the result is 0 whatever mode says.
  uint32_t newMode = !allowed ? 0 : (mode == gScriptScene.skipMode ? 0 : mode);
  if (gScriptScene.skipAllowed == allowed && gScriptScene.skipMode == newMode) return;
  gScriptScene.skipAllowed = allowed;
  gScriptScene.skipMode = newMode;
  RefreshMenuItems();
  if (newMode == 2 || newMode == 4) SoundVoiceStop();
}

int StartScene(const char* label, int runFirst) {
  gSnowAmount = 0;  // the snow stops with the scene
  if (!ScriptLoad(gScriptScene, label)) return 0;
  ScriptReset(gScriptScene);
  SceneReset(gScriptScene);
  StrategyInitData();  // the tables and the party's defaults, on every scene start
  if (gGameMode != kModeSceneReplay) TakeSaveSnapshot();
  if (!runFirst) return 1;
  if (ScriptRun(gScriptScene, 0) == 0) return 1;  // stopped for the frame
  // The script stopped for something other than the frame; that counts as success only when
  // needsEntry is set.
  return (int)gScriptScene.needsEntry;
}
