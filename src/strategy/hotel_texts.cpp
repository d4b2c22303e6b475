/*
 * Builds the hotel's texts in the caller's buffers from table records, person data and the script
 * words. CopyField is the shared way to a table text and keeps both the read and the write within
 * bounds.
 */
#include "strategy/hotel_texts.h"

#include <cstdio>
#include <cstring>

#include "scenario/script_scene.h"
#include "strategy/hotel_stay.h"
#include "strategy/person.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_save_block.h"
#include "strategy/subframe_tables.h"

namespace {

constexpr uint32_t kHotelMesTextBytes = 128;
constexpr int32_t kTrustPerWords = 35, kLastWords = 2;
constexpr uint32_t kPriceTextAt = 12, kPriceTextBytes = 128;
constexpr uint32_t kRoomTextAt = 140, kRoomTextBytes = 256;

// A text field of `bytes` bytes at byte `at` of the table's row; "" when the row is not there.
void CopyField(int table, uint32_t row, uint32_t at, uint32_t bytes, char* out, size_t size) {
  const int32_t* r = TableRow(table, row);
  const char* field = r ? reinterpret_cast<const char*>(r) + at : "";
  // The precision limits the read to the field, which need not end in a terminator.
  std::snprintf(out, size, "%.*s", r ? (int)bytes : 0, field);
}

int IsPerson(int32_t person) { return person >= 0 && person < kPersonCount; }

uint32_t CityRow() { return (uint32_t)gScriptScene.F[kFCity]; }

}  // namespace

void HotelPartnerWords(int32_t person, char* out, size_t size) {
  // An invalid person becomes -1, which as an unsigned row is the largest possible number, and
  // skips the trust lookup.
  if (!IsPerson(person)) person = -1;
  // Trust 34 gives text 0, 35 gives 1, and 70 or more gives 2.
  int32_t index = person < 0 ? 0 : gScriptScene.F[kFTrust + person] / kTrustPerWords;
  if (index > kLastWords) index = kLastWords;
  if (index < 0) index = 0;
  CopyField(kTableHotelMes, (uint32_t)person, (uint32_t)index * kHotelMesTextBytes, kHotelMesTextBytes, out, size);
}

void HotelCandidateText(int32_t person, char* out, size_t size) {
  if (!IsPerson(person)) {
    std::snprintf(out, size, "%s", "");
    return;
  }
  const Person& p = gPersons[person];
  // The division drops the remainder, so a gauge of 57 shows as 5.
  std::snprintf(out, size, "%.*s \n\n　戦闘信頼度　   %3d\n　交神ポイント 　%3d\n", kPersonTextBytes, p.name,
                gScriptScene.F[kFTrust + person], p.levelGauge / 10);
}

void HotelPriceText(char* out, size_t size) {
  char text[kPriceTextBytes + 1];
  CopyField(kTableRoomInfo, CityRow(), kPriceTextAt, kPriceTextBytes, text, sizeof text);
  const char* mark = std::strstr(text, "%d");
  if (!mark) {
    std::snprintf(out, size, "%s", text);
    return;
  }
  // The price is put in by hand, and the table's text is never used as a format, so another '%' in
  // it can't ask for an argument that isn't there.
  std::snprintf(out, size, "%.*s%d%s", (int)(mark - text), text, HotelRoomPrice(), mark + 2);
}

void HotelRoomText(char* out, size_t size) {
  CopyField(kTableRoomInfo, CityRow(), kRoomTextAt, kRoomTextBytes, out, size);
}
