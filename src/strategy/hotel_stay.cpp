/*
 * Holds the hotel's rules as operations on the script words in F, the person records and the
 * money. SetHotelRooms stores the number of rooms that HotelRoomsLeft later subtracts the taken
 * ones from, so it has to run first. PayHotelRoom makes its checks before its first change, so a
 * refusal leaves everything as it was.
 */
#include "strategy/hotel_stay.h"

#include "scenario/script_scene.h"
#include "strategy/money.h"
#include "strategy/person.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_frame.h"
#include "strategy/subframe_save_block.h"
#include "strategy/subframe_tables.h"

namespace {

constexpr int32_t kFirstCandidate = 1, kLastCandidate = 14;
constexpr int32_t kHotelPlace = 19;
constexpr int32_t kRoomsWhenUnknown = 100;
constexpr int32_t kHotelCountMax = 999;
constexpr int32_t kTrustMax = 100;

int32_t* F() { return gScriptScene.F; }

// Saturates: 998 becomes 999, and 999 stays there.
int32_t CountUp(int32_t n) { return n + 1 > kHotelCountMax ? kHotelCountMax : n + 1; }

}  // namespace

int32_t HotelCandidates(int32_t* out) {
  int32_t n = 0;
  for (int32_t p = kFirstCandidate; p <= kLastCandidate && n < kHotelCandidateMax; ++p) {
    const int32_t sortie = F()[kFSortie + p];
    if (sortie >= 1 && sortie <= 3 && F()[kFBonusFlag + p] == 0) out[n++] = p;
  }
  return n;
}

void SetHotelRooms() {
  const int32_t rooms = GetInfoNum(kHotelPlace);
  F()[kFLevelUpA] = rooms < 0 ? kRoomsWhenUnknown : rooms;
}

int32_t HotelRoomsLeft() {
  const int32_t left = F()[kFLevelUpA] - F()[kFLevelUpB];
  return left < 0 ? 0 : left;
}

int32_t HotelRoomPrice() {
  const int32_t* room = TableRow(kTableRoomInfo, (uint32_t)F()[kFCity]);
  if (!room) return 0;
  // Multiplied in 64 bits so that the product can't overflow before the division; 250 at 90
  // percent gives 225.
  return (int32_t)((int64_t)room[0] * F()[kFPricePercent] / 100);
}

int PayHotelRoom(int32_t partner) {
  if (partner < 0 || partner >= kPersonCount) return 0;
  const int32_t price = HotelRoomPrice();
  if (GetMoney() < price) return 0;
  SetMoney(GetMoney() - price);
  Person& p = gPersons[partner];
  p.hotel[1] += 1;
  p.hotel[0] = CountUp(p.hotel[0]);
  gPersons[0].hotel[0] = CountUp(gPersons[0].hotel[0]);
  F()[kFHotelA] = partner;
  F()[kFHotelB] = 0;
  F()[kFBonusFlag + partner] = 1;
  const int32_t* lv = TableRow(kTableLvPtData, (uint32_t)partner);
  // Without a record no points are added. Trust 95 with 10 points would be 105 and is stored as
  // 100.
  int32_t trust = F()[kFTrust + partner] + (lv ? lv[kLvPtHotelPoints] : 0);
  F()[kFTrust + partner] = trust > kTrustMax ? kTrustMax : trust;
  gScriptScene.V[0] = 1;
  F()[kFLevelUpB] += 1;
  return 1;
}
