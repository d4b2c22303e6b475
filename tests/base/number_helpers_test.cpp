/*
 * Runs the integer helpers over boundary inputs, largely as tables of cases, where rounding,
 * overflow or an off-by-one would show. The tests share no state.
 */
#include "base/number_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

#include <climits>
#include <vector>

namespace {

// The minus sign is not counted, and INT_MIN, whose magnitude does not fit an int, still gives 10.
TEST(NumberHelpersTest, DigitCount) {
  struct Case { int n, digits; } cases[] = {{0, 1}, {9, 1}, {10, 2}, {-10, 2}, {99999, 5}, {INT_MIN, 10}};
  for (const Case& c : cases) EXPECT_EQ(DigitCount(c.n), c.digits) << c.n;
}

TEST(NumberHelpersTest, RectangleTests) {
  struct Case { int x, y, hit, inside; } cases[] = {
      {10, 10, 1, 1},  // top-left corner
      {15, 10, 0, 1},  // right edge: outside the half-open rectangle, inside the closed one
      {14, 14, 1, 1},  {10, 15, 0, 1}, {9, 10, 0, 0},  // left of it: the unsigned compare misses
      {10, 9, 0, 0},   {16, 10, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitRect(c.x, c.y, 10, 10, 5, 5), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(PointInRect(c.x, c.y, 10, 10, 5, 5), c.inside) << c.x << "," << c.y;
  }
}

// Values beyond int32_t stop at the nearer limit, infinity (1e300 * 1e300) included; a plain cast
// of those or of NaN would be undefined.
TEST(NumberHelpersTest, WholePartDropsTheFractionAndStaysInRange) {
  const struct {
    double value;
    int32_t want;
  } cases[] = {{3.9, 3},   {-3.9, -3}, {0.0, 0}, {6.8e11, INT32_MAX}, {-6.8e11, INT32_MIN},
               {1e300 * 1e300, INT32_MAX}};
  for (const auto& c : cases) EXPECT_EQ(WholePart(c.value), c.want) << c.value;
  EXPECT_EQ(WholePart(std::nan("")), 0);
}

// The result is the bit's own mask, not 1. Index 8 gives 0 although that bit is set in 0x1FF.
TEST(NumberHelpersTest, BitCheck) {
  EXPECT_EQ(bit_chk(0, 0x01), 0x01);
  EXPECT_EQ(bit_chk(7, 0xFF), 0x80);
  EXPECT_EQ(bit_chk(3, 0xF7), 0);
  EXPECT_EQ(bit_chk(8, 0x1FF), 0);
  EXPECT_EQ(bit_chk(-1, 0xFF), 0);
}

// The fraction is not handled alike for all values: 50% of 3 is 1.5 and gives 1, but 50% of 301 is
// 150.5 and gives 151.
TEST(NumberHelpersTest, Percentages) {
  struct Case { int percent, value, applied; } apply[] = {
      {50, 3, 1},      {50, 301, 151}, {150, 40, 40}, {0, 40, 0},   {-5, 40, 0},
      {100, 77, 77},   {30, 0, 0},     {33, 100, 33}, {33, 101, 34}, {1, 1000000000, 10000000},
  };
  for (const Case& c : apply) EXPECT_EQ(ApplyPercent(c.percent, c.value), c.applied) << c.percent << "% of " << c.value;

  struct PCase { int value, maximum, percent; } get[] = {
      {5, 10, 50}, {10, 10, 100}, {11, 10, 100}, {0, 10, 0}, {1, 3, 33}, {2, 3, 66}, {-1, 0, 0},
  };
  for (const PCase& c : get) EXPECT_EQ(GetPercent(c.value, c.maximum), c.percent) << c.value << "/" << c.maximum;
}

TEST(NumberHelpersTest, SortKeepsEndMarkersBehindAndMovesParallel) {
  struct Case {
    int ascending;
    std::vector<int32_t> values, sorted, parallelAfter;
  } cases[] = {
      {1, {3, -1, 1, 2}, {1, 2, 3, -1}, {2, 3, 0, 1}},
      {0, {3, -1, 1, 5}, {5, 3, 1, -1}, {3, 0, 2, 1}},
      {1, {2, 1, 2, 1}, {1, 1, 2, 2}, {1, 3, 0, 2}},  // equal values keep their order
      {1, {-1, -1, 4}, {4, -1, -1}, {2, 0, 1}},
  };
  for (Case& c : cases) {
    std::vector<int32_t> parallel;
    for (size_t i = 0; i < c.values.size(); ++i) parallel.push_back((int32_t)i);
    // The parallel array starts as 0, 1, 2, ..., so afterwards it tells where each value came
    // from: {3, -1, 1, 2} ascending gives 1 from index 2, 2 from 3, 3 from 0, and the marker from
    // 1.
    SortValues(c.ascending, c.values.data(), parallel.data(), (int)c.values.size(), -1);
    EXPECT_EQ(c.values, c.sorted);
    EXPECT_EQ(parallel, c.parallelAfter);
  }
  int32_t one[] = {5}, two[] = {2, 1};
  SortValues(1, one, nullptr, 1, -1);
  SortValues(1, two, nullptr, 2, -1);  // no parallel array
  EXPECT_EQ(one[0], 5);
  EXPECT_EQ(two[0], 1);
}

}  // namespace
