#include <gtest/gtest.h>

#include <cstdint>

#include "battle/counted_array.h"
#include "battle/grid_2d.h"
#include "battle/grow_array.h"

namespace {

struct Rec {
  int32_t a, b;
};

TEST(GrowArray, ReserveSizesTheBlockByTheOldStep) {
  struct Case {
    int32_t firstN, firstStep;  // 0: nothing reserved before
    int32_t n, step;
    int result;
    int32_t capacity, growBy;
  };
  const Case cases[] = {
      {0, 0, 25, 10, 1, 25, 10},   // empty: the larger of n and step
      {0, 0, 3, 10, 1, 10, 10},
      {20, 10, 25, 10, 1, 30, 10},  // held: (25 / 10 + 1) x 10
      {20, 10, 5, 10, 1, 20, 10},   // below the capacity: only count and step change
      {20, 10, 20, 3, 1, 30, 3},    // n == capacity grows by the step stored before
      {20, 10, 0, 10, 0, 20, 10},   // refused: nothing changes
      {20, 10, 5, 0, 0, 20, 10},
      {0, 0, -1, 10, 0, 0, 0},
  };
  for (const Case& c : cases) {
    GrowArray<Rec> array;
    if (c.firstN) {
      ASSERT_TRUE(array.Reserve(c.firstN, c.firstStep));
      for (int32_t i = 0; i < c.firstN; i++) array.data[i] = {i, -i};
      array.count = 7;
    }
    EXPECT_EQ(array.Reserve(c.n, c.step), c.result) << c.n << "/" << c.step;
    EXPECT_EQ(array.capacity, c.capacity) << c.n << "/" << c.step;
    EXPECT_EQ(array.growBy, c.growBy) << c.n << "/" << c.step;
    EXPECT_EQ(array.count, c.result ? 0 : (c.firstN ? 7 : 0));
    // Every old slot survives a grow; new slots are cleared.
    for (int32_t i = 0; i < c.firstN; i++) EXPECT_EQ(array.data[i].a, i);
    for (int32_t i = c.firstN; i < array.capacity; i++) EXPECT_EQ(array.data[i].a | array.data[i].b, 0);
  }
}

TEST(GrowArray, EnsureGrowsPastTheIndexAndKeepsCount) {
  GrowArray<Rec> array;
  EXPECT_FALSE(array.Ensure(0));  // never reserved: no step
  ASSERT_TRUE(array.Reserve(10, 10));
  array.data[9] = {9, 9};
  array.count = 4;
  Rec* before = array.data;
  EXPECT_TRUE(array.Ensure(9));
  EXPECT_EQ(array.data, before);
  EXPECT_EQ(array.capacity, 10);
  EXPECT_TRUE(array.Ensure(10));
  EXPECT_EQ(array.capacity, 20);
  EXPECT_TRUE(array.Ensure(45));
  EXPECT_EQ(array.capacity, 50);
  EXPECT_EQ(array.count, 4);
  EXPECT_EQ(array.data[9].a, 9);
  EXPECT_EQ(array.data[45].a, 0);
  // A negative index is a huge unsigned one: refused, the block kept.
  before = array.data;
  EXPECT_FALSE(array.Ensure(-1));
  EXPECT_EQ(array.data, before);
  EXPECT_EQ(array.capacity, 50);
}

TEST(GrowArray, AppendReservesGrowsAndFreeEmpties) {
  GrowArray<Rec> array;
  for (int32_t i = 0; i < 23; i++) ASSERT_TRUE(array.Append({i, 2 * i}));
  EXPECT_EQ(array.count, 23);
  EXPECT_EQ(array.capacity, 30);
  EXPECT_EQ(array.growBy, 10);
  for (int32_t i = 0; i < 23; i++) EXPECT_EQ(array.data[i].b, 2 * i);
  array.Free();
  EXPECT_EQ(array.data, nullptr);
  EXPECT_EQ(array.count | array.growBy | array.capacity, 0);
  EXPECT_FALSE(array.Ensure(0));  // the step went with the block
  ASSERT_TRUE(array.Append({5, 5}));  // and Append starts over
  EXPECT_EQ(array.capacity, 10);
}

TEST(Grid2D, RowsPointIntoTheCellsAndOutOfRangeRowsGiveTheLast) {
  Grid2D<uint16_t> grid;
  EXPECT_EQ(grid.Row(0), nullptr);
  ASSERT_TRUE(grid.Create(3, 4));
  EXPECT_EQ(grid.bytes, 3u * 4u * 2u);
  EXPECT_EQ(grid.width, 3);
  EXPECT_EQ(grid.height, 4);
  for (int32_t y = 0; y < 4; y++) EXPECT_EQ(grid.Row(y), grid.data + 3 * y);
  for (int32_t y : {-1, 4, 5, INT32_MIN}) EXPECT_EQ(grid.Row(y), grid.data + 9) << y;
  for (uint32_t i = 0; i < 12; i++) EXPECT_EQ(grid.data[i], 0);

  // A failed create leaves the grid empty, not half made.
  for (auto [w, h] : {std::pair{0, 4}, std::pair{3, 0}, std::pair{-2, 5}, std::pair{65536, 65536}}) {
    ASSERT_TRUE(grid.Create(2, 2));
    EXPECT_FALSE(grid.Create(w, h)) << w << "x" << h;
    EXPECT_EQ(grid.data, nullptr);
    EXPECT_EQ(grid.Row(0), nullptr);
    EXPECT_EQ(grid.bytes, 0u);
  }
}

TEST(CountedArray, AllocateReplacesTheBlockAndRefusesEmptySizes) {
  CountedArray<Rec> array;
  ASSERT_TRUE(array.Allocate(4));
  EXPECT_EQ(array.count, 4);
  array.data[3] = {1, 2};
  Rec* before = array.data;
  EXPECT_FALSE(array.Allocate(0));
  EXPECT_EQ(array.data, before);
  EXPECT_EQ(array.count, 4);
  ASSERT_TRUE(array.Allocate(2));
  EXPECT_EQ(array.count, 2);
  array.Free();
  EXPECT_EQ(array.data, nullptr);
  EXPECT_EQ(array.count, 0);
}

}  // namespace
