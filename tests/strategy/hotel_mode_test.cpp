// The hotel's opening through the dispatcher: with its tables and layout it runs; a missing table or
// layout ends it in the same call with its box and V[0] 0.
// (The wheel, the rooms and the payment are walked end to end in tests/e2e.)
#include "strategy/hotel_mode.h"

#include <cstdio>

#include "screen_fixture.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_tables.h"

namespace strategytest {
namespace {

class HotelScreenTest : public ScreenTest {
 protected:
  void WriteHotel() {
    WriteGameFile("SubFrame/Data/RoomInfo.dat", TableRows(kTableRoomInfo, 2).Bytes());
    WriteGameFile("SubFrame/Data/PlaceInfo.dat", TableRows(kTablePlaceInfo, 3).Bytes());
    WriteGameFile("SubFrame/Data/HotelMes.dat", TableRows(kTableHotelMes, 16).Bytes());
    WriteGameFile("SubFrame/Frame/Hotel01_Sel.dcn", ButtonLayout(3));
  }
};

TEST_F(HotelScreenTest, OpensWithItsTablesAndLayoutAndEndsAtOnceWithoutThem) {
  struct Case {
    const char* missing;  // "" for none
    int finished;
  } cases[] = {{"", 0},
               {"SubFrame/Data/RoomInfo.dat", 1},
               {"SubFrame/Data/HotelMes.dat", 1},
               {"SubFrame/Frame/Hotel01_Sel.dcn", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    WriteHotel();
    if (*c.missing) ASSERT_EQ(std::remove(game_.file(c.missing).c_str()), 0);
    MessageBoxRecorderBegin(0);
    gScriptScene.F[kFCity] = 1;
    gScriptScene.F[kFHotelA] = 4;
    gScriptScene.V[0] = 9;
    EXPECT_EQ(Call(kSlotHotel, 64, 64), c.finished);
    EXPECT_EQ(gScriptScene.V[0], 0);
    EXPECT_EQ(gScriptScene.F[kFHotelA], 0);
    const auto& boxes = MessageBoxRecorded();
    if (c.finished) {
      ASSERT_FALSE(boxes.empty());
      EXPECT_EQ(boxes.back().title, "HotelFunc");
      EXPECT_EQ(boxes.back().text, "InitHotelFunc Failed");
      EXPECT_EQ(gVMesh, nullptr) << "the frame released";
    } else {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(gScriptScene.F[kFLevelUpA], 0) << "the city's hotel gives out no rooms";
    }
    ReleaseToFunc();
    gSubFrameRunning = 0;
  }
}

}  // namespace
}  // namespace strategytest
