// The town through the dispatcher on a layout of place buttons: a place whose info level is above
// 3 is hidden with its box, a click on a place gives its number in V[0] unless the script asked
// with V[0] = -1 only to show the town.
#include "strategy/city_mode.h"

#include "screen_fixture.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_tables.h"

namespace strategytest {
namespace {

class CityScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    TableRows matrix(kTableCityMatrix, 50);
    matrix.Word(0, 3, 5);  // city 1 at level 0: place 3 at info level 5
    WriteGameFile("SubFrame/Data/CityMatrix.dat", matrix.Bytes());
    WriteGameFile("SubFrame/Data/CityInfo.dat", TableRows(kTableCityInfo, 20).Bytes());
    WriteGameFile("SubFrame/Frame/City01.dcn", ButtonLayout(5));
    gScriptScene.F[kFCity] = 1;
  }
};

TEST_F(CityScreenTest, APlaceAboveInfoLevel3IsHiddenWithItsBox) {
  EXPECT_EQ(ClickButton(kSlotCity, 3), 0) << "the hidden place takes no click";
  size_t levelBoxes = 0;
  for (const MessageBoxRecord& box : MessageBoxRecorded())
    levelBoxes += box.title == "Error GetInfoNum" && box.text == "city_info_level error 5 ";
  EXPECT_GT(levelBoxes, 0u);
  EXPECT_EQ(gWorkLayout.items[3].visible, 0);
  EXPECT_EQ(gWorkLayout.items[2].visible, 1);
}

TEST_F(CityScreenTest, AClickOnAPlaceGivesItsNumberUnlessV0AskedForNone) {
  const struct {
    int32_t v0Before, place, v0After;
  } cases[] = {{0, 2, 2}, {-1, 1, -1}, {9, 4, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    gScriptScene.V[0] = c.v0Before;
    EXPECT_EQ(ClickButton(kSlotCity, c.place), 1);
    EXPECT_EQ(gScriptScene.V[0], c.v0After);
  }
}

}  // namespace
}  // namespace strategytest
