#include <cstring>

#include <gtest/gtest.h>

#include "strategy/hotel_stay.h"
#include "strategy/money.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_frame.h"
#include "table_fixture.h"

namespace {

using strategytest::Install;
using strategytest::TableRows;

constexpr int32_t kCity = 2, kPartner = 3;

// City 2's rooms cost 500 before the price percent; person 3 gains 30 trust from a stay.
class HotelStayTest : public strategytest::PersonTableTest {
 protected:
  void SetUp() override {
    PersonTableTest::SetUp();
    TableRows rooms(kTableRoomInfo, 4);
    rooms.Word(kCity, 0, 500);
    Install(kTableRoomInfo, rooms);
    TableRows lv(kTableLvPtData, 5);
    lv.Word(kPartner, kLvPtHotelPoints, 30);
    Install(kTableLvPtData, lv);
    gScriptScene.F[kFCity] = kCity;
    gScriptScene.F[kFPricePercent] = 120;
  }
  int32_t* F = gScriptScene.F;
};

TEST_F(HotelStayTest, AStayTakesItsPriceAndSetsTheWords) {
  SetMoney(1200);
  F[kFTrust + kPartner] = 80;
  F[kFHotelB] = 7;
  F[kFLevelUpB] = 1;
  gPersons[kPartner].hotel[0] = 4;
  gPersons[kPartner].hotel[1] = 9;
  gScriptScene.V[0] = 0;

  ASSERT_EQ(PayHotelRoom(kPartner), 1);
  EXPECT_EQ(GetMoney(), 600);  // 500 x 120 / 100
  EXPECT_EQ(gPersons[kPartner].hotel[0], 5);
  EXPECT_EQ(gPersons[kPartner].hotel[1], 10);
  EXPECT_EQ(gPersons[0].hotel[0], 1);
  EXPECT_EQ(F[kFHotelA], kPartner);
  EXPECT_EQ(F[kFHotelB], 0);
  EXPECT_EQ(F[kFBonusFlag + kPartner], 1);
  EXPECT_EQ(F[kFTrust + kPartner], 100);  // 80 + 30, at most 100
  EXPECT_EQ(gScriptScene.V[0], 1);
  EXPECT_EQ(F[kFLevelUpB], 2);

  // A second stay before the battle counts again.
  ASSERT_EQ(PayHotelRoom(1), 1);
  EXPECT_EQ(F[kFLevelUpB], 3);
  EXPECT_EQ(F[kFTrust + 1], 0);  // no LvPtData hotel points for person 1
  EXPECT_EQ(GetMoney(), 0);
}

TEST_F(HotelStayTest, ShortMoneyTakesNothing) {
  SetMoney(599);
  F[kFHotelA] = 5;
  const Person before = gPersons[kPartner];
  EXPECT_EQ(PayHotelRoom(kPartner), 0);
  EXPECT_EQ(GetMoney(), 599);
  EXPECT_EQ(std::memcmp(&before, &gPersons[kPartner], sizeof before), 0);
  EXPECT_EQ(F[kFHotelA], 5);
  EXPECT_EQ(F[kFBonusFlag + kPartner], 0);
  EXPECT_EQ(F[kFLevelUpB], 0);
}

TEST_F(HotelStayTest, PriceAndCountsKeepTheirBounds) {
  struct Case {
    int32_t percent, price;
  } cases[] = {{100, 500}, {33, 165}, {1, 5}, {0, 0}};
  for (const Case& c : cases) {
    F[kFPricePercent] = c.percent;
    EXPECT_EQ(HotelRoomPrice(), c.price) << c.percent;
  }
  F[kFCity] = 3;  // no room price in the record: a free room
  EXPECT_EQ(HotelRoomPrice(), 0);
  F[kFCity] = 9;  // beyond the table
  EXPECT_EQ(HotelRoomPrice(), 0);

  F[kFCity] = kCity;
  SetMoney(10000);
  gPersons[kPartner].hotel[0] = 999;
  gPersons[0].hotel[0] = 1200;
  ASSERT_EQ(PayHotelRoom(kPartner), 1);
  EXPECT_EQ(gPersons[kPartner].hotel[0], 999);
  EXPECT_EQ(gPersons[0].hotel[0], 999);
}

TEST_F(HotelStayTest, CandidatesArePartyMembersWithoutBonus) {
  F[kFSortie + 0] = 1;   // person 0 never stays
  F[kFSortie + 1] = 1;
  F[kFSortie + 2] = 2;
  F[kFSortie + 3] = 3;
  F[kFSortie + 4] = 4;   // not a party state
  F[kFSortie + 5] = 1;
  F[kFBonusFlag + 5] = 1;  // already has the bonus
  F[kFSortie + 14] = 1;
  F[kFSortie + 15] = 1;  // beyond the hotel's persons
  int32_t got[kHotelCandidateMax] = {};
  ASSERT_EQ(HotelCandidates(got), 4);
  EXPECT_EQ(got[0], 1);
  EXPECT_EQ(got[1], 2);
  EXPECT_EQ(got[2], 3);
  EXPECT_EQ(got[3], 14);
}

TEST_F(HotelStayTest, RoomsComeFromTheCityAndRunOut) {
  TableRows matrix(kTableCityMatrix, kCityMatrixRowsPerCity * kCity);
  F[kFCity + kCity] = 1;  // city level 1: row 25 + 1
  matrix.Word(kCityMatrixRowsPerCity + 1, 19, 2);
  Install(kTableCityMatrix, matrix);
  SetHotelRooms();
  EXPECT_EQ(F[kFLevelUpA], 2);
  F[kFLevelUpB] = 1;
  EXPECT_EQ(HotelRoomsLeft(), 1);
  F[kFLevelUpB] = 3;
  EXPECT_EQ(HotelRoomsLeft(), 0);

  F[kFCity + kCity] = 30;  // a level beyond the table: the hotel gives out 100
  SetHotelRooms();
  EXPECT_EQ(F[kFLevelUpA], 100);
}

}  // namespace
