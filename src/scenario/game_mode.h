// Game-mode control: the current mode, the base and caller modes a sub-screen returns to, the copy
// of the screen behind a sub-screen, the system menu's item states and the start of a scene script.
#pragma once
#include <cstdint>

#include "scenario/system_screens.h"  // gBaseBackScreen, gMenuBackScreen

enum GameMode : int32_t {
  kModeLogo = 0,
  kModeTitle = 1,
  kModeScenario = 2,
  kModeSceneReplay = 4,
  kModeGallery = 5,
  kModeMenu = 6,
  kModeSave = 7,
  kModeLoad = 8,
  kModeBacklog = 9,
  kModeConfig = 11,
  kModeBackToTitle = 12,
  kModeQuit = 13,
};

constexpr int kMenuItemCount = 10;
constexpr uint32_t kMenuItemEnabled = 1024;
constexpr uint32_t kMenuItemDisabled = 1025;
// System-menu items the screens consult.
enum MenuItem : int { kItemSave = 0, kItemLoad = 1, kItemBacklog = 2, kItemConfig = 4, kItemBackToTitle = 6 };

extern int32_t gGameMode;    // -1 until the logo
extern int32_t gBaseMode;    // the base mode ReturnGameMode goes back to; -1 when none
extern int32_t gCallerMode;  // 6 while a sub-screen was opened from the system menu, else -1
extern DibSurface* gBackScreen;  // the screen behind the current sub-screen: gBaseBackScreen or gMenuBackScreen
extern uint32_t gSystemMenuEnabled;  // 1 while a game is in progress; 1 at program start
extern uint32_t gMenuItemState[kMenuItemCount];
extern uint32_t gSavedSkipMode;
// Save slots in use; recounted by the record screens whenever the slot headers change.
extern int32_t gUsedSlotCount;

// 1 when the mode changed, 0 when it already was the current one.
int SetGameMode(int32_t mode);
void ReturnGameMode();
void RefreshMenuItems();
void EnableSystemMenu(uint32_t on);
void EnableSystemMenuKeepSkip(uint32_t on);
void SetSkipMode(uint32_t allowed, uint32_t mode);
// Loads and starts the scene script label; with runFirst it also runs the script to its first stop.
int StartScene(const char* label, int runFirst);
