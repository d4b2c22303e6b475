// The system menu: which items are offered for the mode behind it, where each leads, and how it
// closes.
#include "scenario/menu_mode.h"

#include "system_menu_fixture.h"

namespace {

using menutest::kMenuButtonX;
using menutest::MenuButtonY;

class MenuModeTest : public menutest::SystemMenuTest {
 protected:
  // Gathers the flags in button order, so one comparison checks the whole menu and a failure
  // prints the complete row.
  static std::vector<int32_t> Disabled() {
    std::vector<int32_t> d;
    for (const ButtonRecord& b : gMenuButtons) d.push_back(b.disabled);
    return d;
  }
};

TEST_F(MenuModeTest, OffersTheItemsTheModeBehindAllows) {
  struct Case {
    const char* what;
    int32_t base;
    int32_t usedSlots;
    std::vector<int32_t> disabled;  // back to title, load, save, configuration, close
  } cases[] = {
      {"scene player, no save yet", kModeScenario, 0, {0, 1, 0, 0, 0}},
      {"scene player with a save", kModeScenario, 3, {0, 0, 0, 0, 0}},
      {"scene replay", kModeSceneReplay, 3, {0, 1, 1, 0, 0}},
  };
  // Load needs at least one used slot, so a count of 0 disables it. A scene replay disables both
  // load and save even with 3 saves.
  for (const Case& c : cases) {
    gGameMode = gBaseMode = gCallerMode = -1;
    gUsedSlotCount = c.usedSlots;
    ASSERT_EQ(SetGameMode(c.base), 1) << c.what;
    // Entering only prepares the menu; the flags are read after a frame has run.
    ASSERT_EQ(MenuMode(1, 0), 1) << c.what;
    ASSERT_EQ(RunFrame(), 1) << c.what;
    EXPECT_EQ(Disabled(), c.disabled) << c.what;
  }
}

TEST_F(MenuModeTest, EachItemOpensItsScreenWhichReturnsToTheMenu) {
  struct Case {
    int32_t button;
    int32_t mode;
  } cases[] = {
      {kMenuBackToTitle, kModeBackToTitle},
      {kMenuLoad, kModeLoad},
      {kMenuSave, kModeSave},
      {kMenuConfig, kModeConfig},
  };
  // With no used slot the load item would be disabled. One slot is therefore marked valid and the
  // count renewed before the menu opens.
  gSaveSlotHeaders[4].valid = 1;
  CountUsedSlots();
  for (const Case& c : cases) {
    gGameMode = gBaseMode = gCallerMode = -1;
    OpenMenuFromScene();
    Click(kMenuButtonX, MenuButtonY(c.button));
    EXPECT_EQ(gGameMode, c.mode) << c.button;
    // The opened screen finds its way back through the caller mode, which is what `ReturnGameMode`
    // follows below, and takes the menu's picture as its backdrop through `gBackScreen`.
    EXPECT_EQ(gCallerMode, kModeMenu) << c.button;
    EXPECT_EQ(gBackScreen, &gMenuBackScreen) << c.button;
    ReturnGameMode();
    EXPECT_EQ(gGameMode, kModeMenu) << c.button;
  }
}

TEST_F(MenuModeTest, CloseButtonAndRightClickReturnToTheScene) {
  for (int byButton : {1, 0}) {
    gGameMode = gBaseMode = gCallerMode = -1;
    OpenMenuFromScene();
    if (byButton)
      Click(kMenuButtonX, MenuButtonY(kMenuClose));
    else
      RightClick();
    EXPECT_EQ(gGameMode, kModeScenario) << byButton;
    // Closing by either way also resets the base mode to -1, so no mode is left recorded as lying
    // behind a menu.
    EXPECT_EQ(gBaseMode, -1) << byButton;
  }
}

TEST_F(MenuModeTest, TheMenuIsTheDarkenedSceneWithThePanel) {
  gScriptScene.backgroundLayer = 0;  // nothing behind: black
  OpenMenuFromScene();
  using screentest::Pixel;
  EXPECT_EQ(Pixel(gWorkScreen, 10, 10), 0x000000u);
  // The panel: MenuPart's plain colour at (270, 131), clear of the buttons.
  EXPECT_EQ(Pixel(gWorkScreen, 280, 140), 0x303050u);
  // The panel's left edge is at x 270, so 269 is the last column still showing the scene.
  EXPECT_EQ(Pixel(gWorkScreen, 269, 140), 0x000000u);
  // Strategy screens keep their own picture, darkened to half.
  gGameMode = gBaseMode = gCallerMode = -1;
  ASSERT_EQ(SetGameMode(kModeScenario), 1);
  // The grey must be on the screen before the menu is entered with second argument 1, because that
  // picture is what gets darkened. Each channel is halved, 0x80 to 0x40, where composing the scene
  // again would give black.
  gWorkScreen.FillDibRect(0, 0, 799, 599, 0x808080);
  ASSERT_EQ(MenuMode(1, 1), 1);
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(Pixel(gWorkScreen, 10, 10), 0x404040u);
}

TEST_F(MenuModeTest, AMissingImageEndsTheProgram) {
  ASSERT_EQ(std::remove(game_.file("Data/Graphic/MenuPart.tga").c_str()), 0);
  ASSERT_EQ(SetGameMode(kModeScenario), 1);
  // Entry succeeds even without the image; the failure comes from the first frame, whose 0 ends
  // the program after a single box.
  ASSERT_EQ(MenuMode(1, 0), 1);
  EXPECT_EQ(RunFrame(), 0);
  ASSERT_EQ(MessageBoxRecorded().size(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "システムＣＧ");
}

}  // namespace
