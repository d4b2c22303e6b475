// The save and load screens: saving into a slot, the load form offering only used slots, pages,
// the form switch, thumbnails, and loading a slot back or failing to.
#include "scenario/record_modes.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "scenario/save_snapshot.h"
#include "scenario/simulation_entries.h"
#include "script_fixture.h"
#include "system_menu_fixture.h"

namespace {

using menutest::kBackX;
using menutest::kBottomY;
using menutest::kDialogY;
using menutest::kSlotX;
using menutest::kSwitchX;
using menutest::kTabX;
using menutest::kTabY;
using menutest::kYesX;
using menutest::SlotY;
using screentest::Pixel;

class RecordModesTest : public menutest::SystemMenuTest {
 protected:
  void TearDown() override {
    gSimulationEntries.releaseBattle = nullptr;
    menutest::SystemMenuTest::TearDown();
  }
  static std::vector<int32_t> SlotsDisabled() {
    std::vector<int32_t> d;
    for (int32_t i = 0; i < kRecordSlotsPerPage; ++i) d.push_back(gRecordButtons[i].disabled);
    return d;
  }
  // The save screen opened from the menu over the scene, with the moment to save prepared.
  void OpenSaveFromMenu() {
    // A scene to come back to, its screen one flat colour for the thumbnail.
    ASSERT_TRUE(qktest::WriteHostFile(game_.file("Data/Script/TEST.cs"), scripttest::Encode("#(0){ }")));
    ASSERT_EQ(ScriptLoad(gScriptScene, "TEST"), 1);
    OpenMenuFromScene();
    gWorkScreen.FillDibRect(0, 0, 799, 599, 0x5A5A5A);
    TakeSaveSnapshot();
    gSaveRecord.header.year = 2026, gSaveRecord.header.month = 12, gSaveRecord.header.day = 19;
    gSaveRecord.header.placeWords[0] = 2, gSaveRecord.header.placeWords[1] = 3;
    gSaveRecord.header.partyFlags[0] = 1;
    Click(menutest::kMenuButtonX, menutest::MenuButtonY(kMenuSave));
    ASSERT_EQ(gGameMode, kModeSave);
    ASSERT_EQ(gRecord.state, kRecordRunning);
  }
  void SaveInto(int32_t page, int32_t onPage) {
    Click(kTabX[page], kTabY);
    Click(kSlotX, SlotY(onPage));
    ASSERT_EQ(gRecord.state, kRecordConfirming);
    Click(kYesX, kDialogY);
    ASSERT_EQ(gRecord.state, kRecordRunning);
  }
};

TEST_F(RecordModesTest, ASavedSlotIsOfferedByTheLoadForm) {
  OpenSaveFromMenu();
  EXPECT_EQ(SlotsDisabled(), std::vector<int32_t>(5, 0)) << "every slot can be saved into";
  EXPECT_EQ(gRecordButtons[kRecordSwitch].disabled, 1) << "nothing to load yet";

  SaveInto(1, 2);
  EXPECT_TRUE(PathExists(HostToGamePath(save_.file("Save_07.ssd")).c_str()));
  EXPECT_EQ(gSaveSlotHeaders[7].valid, 1u);
  EXPECT_EQ(gSaveSlotHeaders[7].year, 2026u);
  EXPECT_EQ(gUsedSlotCount, 1);
  EXPECT_EQ(gRecordButtons[kRecordSwitch].disabled, 0) << "the first save enables the load switch";

  Click(kSwitchX, kBottomY);
  ASSERT_EQ(gGameMode, kModeLoad);
  EXPECT_EQ(gRecord.page, 1);
  EXPECT_EQ(SlotsDisabled(), (std::vector<int32_t>{1, 1, 0, 1, 1}));
  Click(kTabX[0], kTabY);
  EXPECT_EQ(SlotsDisabled(), std::vector<int32_t>(5, 1));

  // Back through the menu, whose load item the save made available.
  Click(kBackX, kBottomY);
  ASSERT_EQ(gGameMode, kModeMenu);
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(gMenuButtons[kMenuLoad].disabled, 0);
}

TEST_F(RecordModesTest, ASlotShowsItsThumbnailAtFullSize) {
  OpenSaveFromMenu();
  SaveInto(0, 1);
  ASSERT_EQ(RunFrame(), 1);  // the saved slot is redrawn
  int32_t x = 51 + 46, y = 64 + 96 + 7;
  for (auto [dx, dy] : {std::pair{0, 0}, {99, 0}, {0, 74}, {99, 74}}) EXPECT_EQ(Pixel(gWorkScreen, x + dx, y + dy), 0x5A5A5Au) << dx << "," << dy;
  for (auto [dx, dy] : {std::pair{-1, 0}, {100, 0}, {0, -1}, {0, 75}}) EXPECT_NE(Pixel(gWorkScreen, x + dx, y + dy), 0x5A5A5Au) << dx << "," << dy;
}

TEST_F(RecordModesTest, ThePageLastViewedIsShownOnReopening) {
  OpenSaveFromMenu();
  Click(kTabX[3], kTabY);
  EXPECT_EQ(gRecordButtons[kRecordFirstTab + 3].disabled, 1) << "the selected tab";
  Click(kBackX, kBottomY);
  ASSERT_EQ(gGameMode, kModeMenu);
  ASSERT_EQ(RunFrame(), 1);  // the frame after the save screen
  Click(menutest::kMenuButtonX, menutest::MenuButtonY(kMenuSave));
  ASSERT_EQ(gGameMode, kModeSave);
  EXPECT_EQ(gRecord.page, 3);
  EXPECT_EQ(gRecordButtons[kRecordFirstTab + 3].disabled, 1);
  EXPECT_EQ(gRecordButtons[kRecordFirstTab].disabled, 0);
}

TEST_F(RecordModesTest, FromTheTitleTheLoadFormCannotSwitchToSaving) {
  gSaveSlotHeaders[0].valid = 1;
  gSaveSlotHeaders[0].placeWords[0] = 1000;  // from a file: a place the tables do not know
  gSaveSlotHeaders[0].placeWords[1] = 0xFFFFFFFF;
  CountUsedSlots();
  ASSERT_EQ(SetGameMode(kModeTitle), 1);
  ASSERT_EQ(LoadMode(1), 1);
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(gRecordButtons[kRecordSwitch].disabled, 1);
  Click(kSlotX, SlotY(1));
  EXPECT_EQ(gRecord.state, kRecordRunning) << "an empty slot cannot be chosen";
  RightClick();
  EXPECT_EQ(gGameMode, kModeTitle);
}

// A header a save cannot have written (a file of the right size full of other bytes) shows neither
// its thumbnail nor numbers in the list; a blank picture covers the thumbnail frame, whose words
// are those of an empty slot.
TEST_F(RecordModesTest, AHeaderOutOfRangeIsDrawnAsADamagedSlot) {
  SaveSlotHeader intact = {1, 2026, 12, 19, 6, 23, 59, {1, 2, 0}, {}, {}};
  std::memset(intact.thumbnail, 0x33, kThumbnailBytes);
  using Change = void (*)(SaveSlotHeader&);
  const struct {
    const char* what;
    Change change;
  } cases[] = {
      {"intact", [](SaveSlotHeader&) {}},
      {"valid 7", [](SaveSlotHeader& h) { h.valid = 7; }},
      {"year 0", [](SaveSlotHeader& h) { h.year = 0; }},
      {"month 13", [](SaveSlotHeader& h) { h.month = 13; }},
      {"day 32", [](SaveSlotHeader& h) { h.day = 32; }},
      {"weekday 7", [](SaveSlotHeader& h) { h.weekDay = 7; }},
      {"hour 24", [](SaveSlotHeader& h) { h.hour = 24; }},
      {"minute 60", [](SaveSlotHeader& h) { h.minute = 60; }},
      {"party flag 2", [](SaveSlotHeader& h) { h.partyFlags[13] = 2; }},
      {"noise", [](SaveSlotHeader& h) { h.year = 2133046830, h.month = (uint32_t)-1084; }},
  };
  const int32_t x = 51, y = 64;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SaveSlotHeader h = intact;
    c.change(h);
    gSaveSlotHeaders[0] = h;
    CountUsedSlots();
    gRecord.page = 0;
    SetGameMode(kModeTitle);
    ASSERT_EQ(LoadMode(1), 1);
    ASSERT_EQ(RunFrame(), 1);
    const bool shown = &c == &cases[0];
    EXPECT_EQ(gRecordButtons[0].disabled, 0) << "a used slot stays choosable";
    EXPECT_EQ(Pixel(gWorkScreen, x + 46 + 50, y + 7 + 37), shown ? 0x333333u : 0u) << "the thumbnail, or a blank one";
    int dateInk = 0;
    for (int32_t py = y + 64; py < y + 84; ++py)
      for (int32_t px = x + 221; px < x + 400; ++px)
        for (uint32_t ink : {0xE8D23Eu, 0x584D21u, 0x261F4Cu}) dateInk += Pixel(gWorkScreen, px, py) == ink;
    EXPECT_EQ(dateInk > 0, shown) << "the date and time";
    RightClick();
  }
}

// Whatever the load was opened from (a battle's system menu among them), the game leaves it: the
// battle in memory is released once the load is confirmed, whether the save then loads or not.
int gBattleReleases = 0;

TEST_F(RecordModesTest, LoadingASavedSlotResumesTheSceneAndABrokenOneGoesToTheTitle) {
  gBattleReleases = 0;
  gSimulationEntries.releaseBattle = [] { ++gBattleReleases; };
  OpenSaveFromMenu();
  SaveInto(0, 0);
  Click(kSwitchX, kBottomY);
  ASSERT_EQ(gGameMode, kModeLoad);
  Click(kSlotX, SlotY(0));
  EXPECT_EQ(gBattleReleases, 0) << "only asked";
  Click(kYesX, kDialogY);
  EXPECT_EQ(gGameMode, kModeScenario);
  EXPECT_EQ(gBattleReleases, 1);
  EXPECT_EQ(gScriptScene.skipAllowed, 1u);
  EXPECT_TRUE(MessageBoxRecorded().empty());

  // The same slot cut short on disk; then whole, but naming a script the game no longer has: the
  // loader's box, and the load fails as for a damaged file.
  const std::string whole = qktest::ReadHostFile(save_.file("Save_00.ssd"));
  const struct {
    const char* what;
    std::string file;
    bool scriptThere;
    std::vector<std::string> titles;
  } cases[] = {
      {"cut short", std::string(100, 'x'), true, {"Load Error!"}},
      {"script gone", whole, false, {"ERROR", "Load Error!"}},
  };
  int loads = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MessageBoxRecorderClear();
    ASSERT_TRUE(qktest::WriteHostFile(save_.file("Save_00.ssd"), c.file));
    if (!c.scriptThere) ASSERT_EQ(std::remove(game_.file("Data/Script/TEST.cs").c_str()), 0);
    SetGameMode(kModeTitle);  // from the scene, or the title the case before went back to
    ASSERT_EQ(LoadMode(1), 1);
    ASSERT_EQ(RunFrame(), 1);
    Click(kSlotX, SlotY(0));
    Click(kYesX, kDialogY);
    std::vector<std::string> titles;
    for (const auto& box : MessageBoxRecorded()) titles.push_back(box.title);
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(gGameMode, kModeTitle);
    EXPECT_EQ(gBattleReleases, ++loads);
  }
}

}  // namespace
