/*
 * Pins the game's random generator to known values and checks that the chance and range helpers
 * keep their bounds. Each test first fixes a seed, either gGameRandSeed or the runtime
 * generator's.
 */
#include "base/game_rand.h"

#include <gtest/gtest.h>

#include "platform/crt_rand.h"

namespace {

TEST(GameRandTest, SequenceFromSeedZero) {
  gGameRandSeed = 0;
  // The seed becomes 0 * 214013 + 2531011, and the result is its bits 16 to 30: 2531011 >> 16 is
  // 38.
  EXPECT_EQ(GameRand(0), 38);
  EXPECT_EQ(gGameRandSeed, 2531011u);
  EXPECT_EQ(GameRand(0), 7719);
}

TEST(GameRandTest, ReseedTakesTheRuntimeGeneratorsValue) {
  CrtSrand(12345);
  int expected = CrtRand();
  CrtSrand(12345);
  EXPECT_EQ(GameRand(1), expected);
  EXPECT_EQ(gGameRandSeed, (uint32_t)expected);
}

TEST(GameRandTest, ChancesAndRangesStayInBounds) {
  gGameRandSeed = 7;
  for (int i = 0; i < 2000; ++i) {
    EXPECT_EQ(GameChance(0), 0);
    EXPECT_EQ(GameChance(100), 1);
    EXPECT_EQ(PercentChance(0), 0);
    EXPECT_EQ(PercentChance(100), 1);
    EXPECT_EQ(RandomRange(5, 5), 5);
    EXPECT_EQ(RandomRange(5, 3), 5);
    int r = RandomRange(-2, 3);
    EXPECT_GE(r, -2);
    EXPECT_LE(r, 3);
  }
  // The whole int range must not wrap to a zero span.
  RandomRange(INT32_MIN, INT32_MAX);
}

TEST(GameRandTest, RangeReachesBothEnds) {
  gGameRandSeed = 1;
  bool low = false, high = false;
  for (int i = 0; i < 500; ++i) {
    int r = RandomRange(1, 4);
    low |= r == 1;
    high |= r == 4;
  }
  EXPECT_TRUE(low && high);
}

}  // namespace
