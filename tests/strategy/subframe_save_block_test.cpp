/*
 * Checks the stored form of the strategy save block and the limits on item counts. The first test
 * writes known values and looks each up at its byte offset, the second writes, reads back and
 * writes again, and the third sends counts through AddPossession and GiveItem. The first two work
 * on blocks of their own, while the third changes the global gSubFrameSave and so clears it before
 * it starts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "strategy/subframe_save_block.h"
#include "table_fixture.h"

namespace {

// Every word of the block a different value, the texts distinct bytes.
void FillDistinct(SubFrameSaveBlock* b) {
  std::vector<uint8_t> bytes(sizeof *b);
  // i * 7 alone repeats after 256 bytes, so i / 251 shifts the pattern: byte 0 is 0 but byte 256
  // is 1793, stored as 1.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = (uint8_t)(i * 7 + i / 251);
  std::memcpy(b, bytes.data(), bytes.size());
}

TEST(SubFrameSaveBlock, StoredFormPutsEveryPartAtItsOffset) {
  static SubFrameSaveBlock b;
  std::memset(&b, 0, sizeof b);
  std::strcpy(b.persons[1].name, "アリア");
  b.persons[1].level = 7;
  b.persons[1].stat[2].progress = -3;
  b.persons[1].skill[15].progress = 44;
  b.persons[15].exported = 99;
  b.rewardTotal = 1234;
  b.gainedItems[39] = {12, 3};
  b.results[2].items[2] = 2005;
  b.possession[299] = 64;
  b.shopStock[0] = -1;
  std::vector<uint8_t> out(kSubFrameSaveBytes + 4, 0xEE);
  WriteSubFrameSaveBlock(&b, out.data());
  ASSERT_EQ(kSubFrameSaveBytes, 12516u);
  // Three Shift-JIS characters of two bytes each, at the very start of person 1.
  EXPECT_EQ(std::string((char*)out.data() + 580, 6), "アリア");
  struct Word {
    uint32_t offset;
    int32_t value;
  };
  // The parts follow each other without gaps: 16 persons of 580 bytes end at 9280, and item 299 at
  // 10116 + 1196 = 11312 is the last word before the shop stock.
  const Word words[] = {
      {580 + 31 * 4, 7},             // person 1, level
      {580 + (41 + 8 + 3) * 4, -3},  // stat 2 progress
      {580 + 122 * 4, 44},           // skill 15 progress
      {15 * 580 + 144 * 4, 99},      // person 15, last word
      {9280, 1234},                  // reward total
      {9284 + 39 * 8, 12},           // gained item 39
      {9284 + 39 * 8 + 4, 3},
      {9604 + 2 * 32 + 7 * 4, 2005},  // battle result 2, third carried item
      {10116 + 299 * 4, 64},          // possession of item 299
      {11316, -1},                    // shop stock 0
  };
  for (const Word& w : words) EXPECT_EQ((int32_t)LoadU32LE(out.data() + w.offset), w.value) << w.offset;
  EXPECT_EQ(out[kSubFrameSaveBytes], 0xEE) << "nothing written past the block";
}

TEST(SubFrameSaveBlock, ReadingTheStoredFormGivesItBackByteForByte) {
  static SubFrameSaveBlock a, b;
  FillDistinct(&a);
  std::vector<uint8_t> first(kSubFrameSaveBytes), second(kSubFrameSaveBytes);
  WriteSubFrameSaveBlock(&a, first.data());
  ReadSubFrameSaveBlock(first.data(), &b);
  WriteSubFrameSaveBlock(&b, second.data());
  EXPECT_EQ(first, second);
  // The stored bytes would also match if both directions skipped the same field, so the structs
  // are compared too.
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST(SubFrameSaveBlock, PossessionCountsStayWithin0To64) {
  strategytest::ClearTables();
  struct Case {
    int32_t start, n, expect;
  } cases[] = {{0, 1, 1}, {63, 5, 64}, {10, -20, 0}, {64, 0, 64}, {5, 2000000000, 64}};
  for (const Case& c : cases) {
    gSubFrameSave.possession[7] = c.start;
    EXPECT_EQ(AddPossession(7, c.n), 1);
    EXPECT_EQ(gSubFrameSave.possession[7], c.expect) << c.start << " + " << c.n;
  }
  EXPECT_EQ(AddPossession(300, 1), 1);  // outside the items: nothing to count
  EXPECT_EQ(AddPossession(-1, 1), 1);
  gSubFrameSave.possession[9] = 64;
  // The item number is the second argument here, and a full count stays at 64.
  GiveItem(0, 9);
  EXPECT_EQ(gSubFrameSave.possession[9], 64);
}

}  // namespace
