// The system menu, its dialogs and the record screens on a headless device: their system images
// as plain loose files, cross-fades that cut at once, a temporary save folder, and frames driven by
// mouse clicks the way the main loop runs them.
#pragma once
#include <gtest/gtest.h>

#include "base/app_frame.h"
#include "base/game_folders.h"
#include "base/input.h"
#include "base/main_window.h"
#include "base/system_config.h"
#include "scenario/confirm_modes.h"
#include "scenario/game_mode.h"
#include "scenario/menu_mode.h"
#include "scenario/record_modes.h"
#include "scenario/save_file.h"
#include "scenario/script_scene.h"
#include "system_screens_fixture.h"

namespace menutest {

// Button centres.
constexpr int32_t kYesX = 305, kNoX = 495, kDialogY = 356;
inline int32_t MenuButtonY(int32_t i) { return 189 + 48 * i + 16; }
constexpr int32_t kMenuButtonX = 406;
inline int32_t SlotY(int32_t i) { return 64 + 96 * i + 44; }
constexpr int32_t kSlotX = 400;
constexpr int32_t kTabX[5] = {360, 450, 537, 630, 717}, kTabY = 21;
constexpr int32_t kSwitchX = 96, kBackX = 709, kBottomY = 582;

inline int CountingFrameStep() { return 1; }

class SystemMenuTest : public screentest::SystemScreensTest {
 protected:
  void SetUp() override {
    SystemScreensTest::SetUp();
    Loose("MenuPart", screentest::Tga(640, 328, 0x303050));
    Loose("SystemMenuBack", screentest::Tga(800, 600, 0xE0E0E0));
    Loose("SystemMenuPart", screentest::Tga(480, 80, 0x405080));
    Loose("RecordPart", screentest::Tga(698, 548, 0x284060));
    Loose("RecordBack", screentest::Tga(800, 600, 0x101828));
    CreateScreens();
    std::snprintf(gSaveDir, sizeof gSaveDir, "%s", HostToGamePath(save_.path()).c_str());
    savedEntries_ = gAppFrameEntries;
    gAppFrameEntries.frameStep = CountingFrameStep;
    gSystemConfig.effects = 0;  // every cross-fade cuts
    gWindowActive = 1;
    KeyClearAll();
    gMouse = {};
    gGameMode = gBaseMode = gCallerMode = -1;
    gBackScreen = nullptr;
    gSystemMenuEnabled = 1;
    for (SaveSlotHeader& h : gSaveSlotHeaders) h = SaveSlotHeader{};
    CountUsedSlots();
    gRecord = RecordScreenState{};
  }
  void TearDown() override {
    gAppFrameEntries = savedEntries_;
    gSystemConfig = kSystemConfigDefaults;
    gWindowActive = 0;
    gSaveDir[0] = 0;
    for (DibSurface* s : {&gMenuPart, &gMenuScreen, &gRecordPart, &gRecordBack}) s->ReleaseDibSurface();
    SystemScreensTest::TearDown();
  }

  // One pass of the main loop's mode dispatch for the screens under test.
  static int RunFrame() {
    switch (gGameMode) {
      case kModeMenu: return MenuMode(0, 0);
      case kModeSave: return SaveMode(0);
      case kModeLoad: return LoadMode(0);
      case kModeBackToTitle: return BackToTitleMode(0);
      case kModeQuit: return QuitMode(0);
    }
    return 1;  // the base modes are not driven here
  }
  static void Mouse(int32_t x, int32_t y, int left, int right) {
    gMouse.rawX = x, gMouse.rawY = y, gMouse.rawLeft = left, gMouse.rawRight = right;
    MouseUpdate();
  }
  // Press and release at (x, y), a frame each, then one quiet frame for what the decision opened.
  static void Click(int32_t x, int32_t y) {
    Mouse(x, y, 1, 0);
    ASSERT_EQ(RunFrame(), 1);
    Mouse(x, y, 0, 0);
    ASSERT_EQ(RunFrame(), 1);
    Mouse(x, y, 0, 0);
    ASSERT_EQ(RunFrame(), 1);
  }
  static void RightClick() {
    Mouse(gMouse.x, gMouse.y, 0, 1);
    ASSERT_EQ(RunFrame(), 1);
    Mouse(gMouse.x, gMouse.y, 0, 0);
    ASSERT_EQ(RunFrame(), 1);
    Mouse(gMouse.x, gMouse.y, 0, 0);
    ASSERT_EQ(RunFrame(), 1);
  }
  // The scene player with the system menu open over it.
  void OpenMenuFromScene() {
    ASSERT_EQ(SetGameMode(kModeScenario), 1);
    ASSERT_EQ(MenuMode(1, 0), 1);
    ASSERT_EQ(RunFrame(), 1);  // the opening frame
    ASSERT_EQ(gMenuState, kMenuRunning);
  }

  qktest::TempDir save_;
  AppFrameEntries savedEntries_;
};

}  // namespace menutest
