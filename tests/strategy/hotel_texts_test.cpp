/*
 * Checks the texts the hotel screen builds from table records and person data: the partner's words
 * chosen by trust, the price and room texts of the current city, and the candidate panel. Each
 * function writes into a caller's buffer of given size, and a missing record gives an empty text.
 * The fixture sets the city and a price percent of 150, which the price text depends on.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "strategy/hotel_texts.h"
#include "strategy/strategy_flags.h"
#include "table_fixture.h"

namespace {

using strategytest::Install;
using strategytest::TableRows;

constexpr int32_t kCity = 1, kPartner = 2;

class HotelTextsTest : public strategytest::PersonTableTest {
 protected:
  void SetUp() override {
    PersonTableTest::SetUp();
    gScriptScene.F[kFCity] = kCity;
    gScriptScene.F[kFPricePercent] = 150;
  }
  std::string Price() {
    char out[256];
    HotelPriceText(out, sizeof out);
    return out;
  }
};

TEST_F(HotelTextsTest, ThePartnersWordsFollowTheTrust) {
  TableRows mes(kTableHotelMes, 3);
  mes.Text(kPartner, 0, "low");
  mes.Text(kPartner, 128, "mid");
  // With no terminator the reader must stop at the field's 128 bytes, or it would run on into the
  // text at 384.
  mes.Text(kPartner, 256, std::string(128, 'x'));  // fills its field, no terminator
  mes.Text(kPartner, 384, "not a trust text");
  Install(kTableHotelMes, mes);
  struct Case {
    int32_t trust;
    std::string words;
  } cases[] = {{0, "low"}, {34, "low"}, {35, "mid"}, {70, std::string(128, 'x')}, {100, std::string(128, 'x')}};
  char out[300];
  for (const Case& c : cases) {
    gScriptScene.F[kFTrust + kPartner] = c.trust;
    HotelPartnerWords(kPartner, out, sizeof out);
    EXPECT_EQ(out, c.words) << c.trust;
  }
  HotelPartnerWords(1, out, sizeof out);  // a record of empty words
  EXPECT_STREQ(out, "");
  HotelPartnerWords(9, out, sizeof out);  // beyond the table
  EXPECT_STREQ(out, "");
}

// The table text must not serve as a printf format, since a stray %s or %n would use arguments
// that were not passed. The first %d becomes 300 x 150 / 100 = 450, and everything else stays as
// written.
TEST_F(HotelTextsTest, ThePriceTextTakesOnlyItsOneNumber) {
  TableRows rooms(kTableRoomInfo, 2);
  rooms.Word(kCity, 0, 300);
  Install(kTableRoomInfo, rooms);
  struct Case {
    std::string text, shown;
  } cases[] = {
      {"一泊%d両だよ", "一泊450両だよ"},
      {"%d%d %s %n", "450%d %s %n"},
      {"50%引き", "50%引き"},
      {"no number", "no number"},
  };
  for (const Case& c : cases) {
    // Clearing the record keeps the tail of a longer earlier text out of this row, but it wipes
    // the price too, so that is set again.
    rooms.rows[kCity].assign(rooms.recordBytes, 0);
    rooms.Word(kCity, 0, 300);
    rooms.Text(kCity, 12, c.text);
    rooms.Text(kCity, 140, "room " + c.text);
    Install(kTableRoomInfo, rooms);
    EXPECT_EQ(Price(), c.shown) << c.text;
    char room[300];
    HotelRoomText(room, sizeof room);
    EXPECT_EQ(std::string(room), "room " + c.text);
  }
  gScriptScene.F[kFCity] = 5;  // no record for the city
  EXPECT_EQ(Price(), "");
}

TEST_F(HotelTextsTest, TheCandidatePanelShowsNameTrustAndPoints) {
  // The name fills its 40 bytes without a terminator, so the panel must limit the copy to the
  // field.
  std::memset(gPersons[kPartner].name, 'n', sizeof gPersons[kPartner].name);  // a full name field
  gScriptScene.F[kFTrust + kPartner] = 42;
  // The panel shows a tenth of the gauge, rounded down: 257 gives 25.
  gPersons[kPartner].levelGauge = 257;
  char out[256];
  HotelCandidateText(kPartner, out, sizeof out);
  EXPECT_EQ(std::string(out), std::string(40, 'n') + " \n\n　戦闘信頼度　    42\n　交神ポイント 　 25\n");
}

}  // namespace
