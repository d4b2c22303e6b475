// Every screen worked through a layout ends in its first call, with its box and the frame taken
// down, when the layout is not there: with nothing to click it could never be left.
// (The hotel's own case is in hotel_mode_test.cpp.)
#include <cstdio>

#include "screen_fixture.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_tables.h"

namespace strategytest {
namespace {

TEST_F(ScreenTest, AScreenWithoutItsLayoutEndsWithItsBox) {
  // What each screen reads before its layout, so that only the layout is missing.
  WriteGameFile("SubFrame/Data/CityInfo.dat", TableRows(kTableCityInfo, 20).Bytes());
  WriteGameFile("SubFrame/Data/PlaceInfo.dat", TableRows(kTablePlaceInfo, 10).Bytes());
  const struct {
    int32_t slot;
    int32_t a1;
    const char* title;
    const char* text;
  } cases[] = {
      {kSlotCity, 64, "CityFunc", "InitCityFunc Failed"},
      {kSlotItemShop, 64, "WpShopFunc", "InitWpShopFunc Failed"},
      {kSlotWpShop, 64, "WpShopFunc", "InitWpShopFunc Failed"},
      {kSlotOrganisation, 64, "OrgFunc", "InitOrgFunc Failed"},
      {kSlotStatus, 64, "StatusFunc", "InitStatusFunc Failed"},
      {kSlotStoryPage, 1, "AdvDconFunc", "InitAdvDconFunc Failed"},
      {kSlotLevelMode, 64, "LvModeFunc", "InitLvModeFunc Failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    gScriptScene.F[kFCity] = 1;
    gScriptScene.F[kFHotelA] = 1;  // the level mode's partner
    gScriptScene.V[0] = 9;
    MessageBoxRecorderClear();
    EXPECT_EQ(Call(c.slot, c.a1, 64), 1);
    const auto& boxes = MessageBoxRecorded();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, c.title);
    EXPECT_EQ(boxes.back().text, c.text);
    EXPECT_EQ(gVMesh, nullptr) << "the frame released";
    EXPECT_EQ(gSubFrameRunning, 0u);
  }
}

}  // namespace
}  // namespace strategytest
