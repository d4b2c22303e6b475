/*
 * Checks how the game moves between its modes and what follows from the current one: the mode to
 * return to, the back screen, the state of the menu items and the skip mode. All of this lives in
 * globals, which SetUp resets before each test, with -1 standing for no mode. The mode walk builds
 * each step on the one before, while the menu and skip tables set up their globals afresh for each
 * row. The last test points the game folder at a temporary directory and loads and runs a script
 * from it.
 */
#include "scenario/game_mode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/game_folders.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "scenario/script_file.h"
#include "scenario/script_scene.h"
#include "support/test_support.h"

namespace {

constexpr uint32_t E = kMenuItemEnabled;
constexpr uint32_t D = kMenuItemDisabled;

class GameModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gGameMode = gBaseMode = gCallerMode = -1;
    gBackScreen = nullptr;
    gSystemMenuEnabled = 1;
    gUsedSlotCount = 0;
    gScriptScene.skipAllowed = gScriptScene.skipMode = 0;
    MessageBoxRecorderBegin(0);
  }
  void TearDown() override { MessageBoxRecorderEnd(); }
  // Copies the whole item table, so a row of ten expected states is compared in one go, in item
  // order.
  static std::vector<uint32_t> Items() { return std::vector<uint32_t>(gMenuItemState, gMenuItemState + kMenuItemCount); }
};

TEST_F(GameModeTest, SubScreensReturnThroughTheMenuToTheBaseMode) {
  // Each step and the mode, base mode, caller mode and back screen after it.
  struct Step {
    const char* what;
    int enter;  // the mode entered, or -2 for ReturnGameMode
    int32_t mode, base, caller;
    DibSurface* back;
  } steps[] = {
      {"logo", kModeLogo, kModeLogo, kModeLogo, -1, nullptr},
      {"scene player", kModeScenario, kModeScenario, kModeScenario, -1, &gBaseBackScreen},
      {"system menu", kModeMenu, kModeMenu, kModeScenario, -1, &gBaseBackScreen},
      {"save screen", kModeSave, kModeSave, kModeScenario, kModeMenu, &gMenuBackScreen},
      {"back to the menu", -2, kModeMenu, kModeScenario, -1, &gMenuBackScreen},
      {"back to the scene", -2, kModeScenario, -1, -1, &gBaseBackScreen},
      {"backlog straight from the scene", kModeBacklog, kModeBacklog, kModeScenario, -1, &gBaseBackScreen},
      {"and back", -2, kModeScenario, -1, -1, &gBaseBackScreen},
  };
  // The order of the steps matters. The save screen opened from the menu records the menu as
  // caller, so the first return goes there and the second to the base mode, which then becomes -1.
  // The backlog sets the base again from the scene it was opened over and needs no caller.
  for (const Step& s : steps) {
    if (s.enter == -2)
      ReturnGameMode();
    else
      EXPECT_EQ(SetGameMode(s.enter), 1) << s.what;
    EXPECT_EQ(gGameMode, s.mode) << s.what;
    EXPECT_EQ(gBaseMode, s.base) << s.what;
    EXPECT_EQ(gCallerMode, s.caller) << s.what;
    EXPECT_EQ(gBackScreen, s.back) << s.what;
  }
  // The current mode again changes nothing.
  gBackScreen = nullptr;
  // The back screen was cleared just before: a real switch to the scene player would have set it
  // to gBaseBackScreen again.
  EXPECT_EQ(SetGameMode(kModeScenario), 0);
  EXPECT_EQ(gBackScreen, nullptr);
}

TEST_F(GameModeTest, MenuItemsResolveFromTheBaseMode) {
  struct Case {
    const char* what;
    int32_t mode, base, usedSlots;
    std::vector<uint32_t> items;
  } cases[] = {
      {"logo", 0, 0, 3, {D, D, D, D, D, D, D, D, D, D}},
      {"title, no saves", 1, 1, 0, {D, D, D, D, E, D, D, D, E, D}},
      {"title with saves", 1, 1, 2, {D, E, D, D, E, D, D, D, E, D}},
      {"scene player, no saves", 2, 2, 0, {E, D, E, E, E, D, E, D, E, D}},
      {"menu over the scene", 6, 2, 1, {E, E, E, D, E, D, E, D, E, D}},
      {"menu over the scene replay", 6, 4, 5, {D, D, E, D, E, D, E, D, E, D}},
      {"menu over the gallery", 6, 5, 5, {D, D, D, D, E, D, E, D, E, D}},
      {"menu over the title", 6, 1, 5, {D, E, D, D, E, D, D, D, E, D}},
      {"menu without a base", 6, -1, 0, {D, D, D, D, E, D, E, D, E, D}},
      {"scene replay", 4, 4, 5, {D, D, E, E, D, D, D, D, E, D}},
      {"save screen", 7, 2, 5, {D, D, D, D, D, D, D, D, D, D}},
      {"a mode outside the table", 40, 2, 5, {D, D, D, D, D, D, D, D, D, D}},
  };
  for (const Case& c : cases) {
    // The globals are set directly, so RefreshMenuItems must be called by hand. The second item
    // needs a used slot as well as a fitting mode: it is off for the title with 0 slots and on
    // with 2, yet off for the logo with 3. Only the menu, mode 6, looks to the base mode; the save
    // screen over the scene has nothing enabled.
    gGameMode = c.mode;
    gBaseMode = c.base;
    gUsedSlotCount = c.usedSlots;
    RefreshMenuItems();
    EXPECT_EQ(Items(), c.items) << c.what;
  }
}

TEST_F(GameModeTest, SwitchingTheMenuOffKeepsOrDropsTheSkip) {
  gGameMode = gBaseMode = kModeScenario;
  gScriptScene.skipAllowed = 1;
  gScriptScene.skipMode = 3;
  EnableSystemMenuKeepSkip(0);
  EXPECT_EQ(gSystemMenuEnabled, 0u);
  EXPECT_EQ(gScriptScene.skipMode, 0u);
  EXPECT_EQ(gScriptScene.skipAllowed, 0u);
  EXPECT_EQ(Items(), (std::vector<uint32_t>{D, D, D, D, D, D, D, D, E, D}));
  RefreshMenuItems();  // nothing while the menu is off
  EXPECT_EQ(gMenuItemState[kItemSave], D);
  // Saving the skip mode again here would overwrite the kept 3 with the current 0, and the restore
  // below would fail.
  EnableSystemMenuKeepSkip(0);  // already off: the saved skip mode stays
  EnableSystemMenuKeepSkip(1);
  EXPECT_EQ(gScriptScene.skipMode, 3u);
  EXPECT_EQ(gMenuItemState[kItemSave], E);

  // This variant differs in two ways: it disables the ninth item too, and it neither saves nor
  // clears the skip mode.
  EnableSystemMenu(0);
  EXPECT_EQ(Items(), std::vector<uint32_t>(kMenuItemCount, D));
  EXPECT_EQ(gScriptScene.skipMode, 3u);  // untouched
  EnableSystemMenu(1);
  EXPECT_EQ(gMenuItemState[kItemSave], E);
}

TEST_F(GameModeTest, SkipModeRequests) {
  struct Case { uint32_t allowed, current, request, result; } cases[] = {
      {0, 3, 2, 0}, {1, 0, 2, 2}, {1, 2, 2, 0}, {1, 2, 4, 4}, {1, 1, 0, 0},
  };
  // Asking for the mode already running switches it off (2 and 2 give 0), a different one replaces
  // it (2 and 4 give 4), and without permission the result is 0 whatever was running.
  for (const Case& c : cases) {
    gScriptScene.skipAllowed = 1;
    gScriptScene.skipMode = c.current;
    SetSkipMode(c.allowed, c.request);
    EXPECT_EQ(gScriptScene.skipMode, c.result) << c.allowed << " " << c.current << " " << c.request;
    EXPECT_EQ(gScriptScene.skipAllowed, c.allowed);
  }
}

TEST_F(GameModeTest, StartSceneLoadsAndOptionallyRuns) {
  qktest::TempDir game;
  std::snprintf(gGameDir, sizeof gGameDir, "%s", HostToGamePath(game.path()).c_str());
  std::string text = "#(0){ calc(W[0] = 5); }";
  // Script files are stored encoded, so the plain text is encoded in place before it is written.
  ScriptEncodeBytes((uint8_t*)text.data(), text.size());
  qktest::WriteHostFile(game.file("Data/Script/QK_START.cs"), text);
  gGameMode = kModeTitle;

  EXPECT_EQ(StartScene("QK_MISSING", 1), 0);
  EXPECT_EQ(gGameMode, kModeTitle);
  EXPECT_FALSE(MessageBoxRecorded().empty());

  // Cleared so that W[0] tells loading from running: it stays 0 when the second argument is 0 and
  // becomes 5 when it is 1.
  gScriptScene.W[0] = 0;
  EXPECT_EQ(StartScene("QK_START", 0), 1);
  EXPECT_STREQ(gScriptScene.scriptName, "QK_START");
  EXPECT_EQ(gScriptScene.W[0], 0);
  EXPECT_EQ(StartScene("QK_START", 1), 1);  // ran to its end
  EXPECT_EQ(gScriptScene.W[0], 5);
  // The temporary directory goes away with this test, so the global path must not keep pointing to
  // it.
  gGameDir[0] = 0;
}

}  // namespace
