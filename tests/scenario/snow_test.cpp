// Snow: flakes placed and moved by the 15-bit generator in a fixed order, amounts changed in and
// against the wind, flakes leaving the screen coming back, and the four depth rows drawn.
#include <gtest/gtest.h>

#include <cstring>

#include "base/system_config.h"
#include "platform/crt_rand.h"
#include "scenario/snow.h"
#include "scenario/system_screens.h"
#include "support/dib_pixels.h"

namespace {

// The snow state is global, so it is put back to "nothing placed yet" both before and after each
// test; the sheet surface and the options are restored only at the end.
class SnowTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override {
    Reset();
    gSnowPart.ReleaseDibSurface();
    gSystemConfig = kSystemConfigDefaults;
  }
  static void Reset() {
    gSnowAmount = 0;
    std::memset(&gSnow, 0, sizeof gSnow);
    // The memset has just cleared this flag too, so it must be set afterwards; it makes the next
    // SnowUpdate place the flakes afresh.
    gSnow.reinit = 1;
  }
};

// Seed 1 gives 41, 18467, 6334, 26500, 19169, 15724, ... One flake: x, y, speed and frame are
// drawn in that order, then each update draws the wind step.
TEST_F(SnowTest, OneFlakeFollowsTheGeneratorInAFixedOrder) {
  // Seeding comes before SnowSet and SnowUpdate, so that every draw made by the snow is taken from
  // the known sequence.
  CrtSrand(1);
  SnowSet(1, 0);
  SnowUpdate();
  const SnowFlake& f = gSnow.flakes[0];
  EXPECT_EQ(f.speed, 23);   // (6334 * 20 >> 15) + 20
  EXPECT_EQ(f.frame, 7);    // 26500 * 8 >> 15 = 6, then one step
  EXPECT_EQ(f.wind, 7);     // 19169 * 3 >> 15 = 1: no change
  EXPECT_FLOAT_EQ(f.y, -338.0f + 23.0f / 3.0f);    // -(18467 * 600 >> 15), then a third of the speed
  EXPECT_FLOAT_EQ(f.x, 1.0f + 23.0f * 4.0f / 30.0f);  // 41 * 800 >> 15, then the wind's push
  EXPECT_EQ(f.drawX, 4);
  EXPECT_EQ(f.drawY, -330);
  SnowUpdate();
  EXPECT_EQ(f.frame, 0) << "eight frames, then round again";
  EXPECT_EQ(f.wind, 7);  // 15724 * 3 >> 15 = 1
  // After two updates y is -338 + 2 * 23 / 3 = -322.67, and the draw position is cut towards zero,
  // giving -322 and not -323.
  EXPECT_EQ(f.drawY, -322);
  // Four draws place the flake and each of the two updates takes one for the wind, so the seventh
  // number of the sequence comes next. An extra or missing draw would shift everything after it.
  EXPECT_EQ(CrtRand(), 11478) << "exactly six draws so far";
}

TEST_F(SnowTest, ChangingTheAmountResetsOnlyWhatTheChangeNeeds) {
  struct Case {
    const char* what;
    int32_t to;
    int32_t keptFlakes;  // flakes that only moved on
  } cases[] = {{"more in the same direction", 60, 40}, {"the other direction", -40, 0}, {"fewer", 20, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    CrtSrand(7);
    SnowSet(40, 0);
    SnowUpdate();
    SnowFlake before[kSnowFlakeMax];
    // Copied after the first update, so the comparison below measures exactly one further update.
    std::memcpy(before, gSnow.flakes, sizeof before);
    SnowSet(c.to, 0);
    EXPECT_EQ(gSnow.reinit, 0u) << "a running snow is not placed afresh";
    SnowUpdate();
    int32_t n = c.to < 0 ? -c.to : c.to;
    EXPECT_EQ(gSnow.activeCount, n);
    for (int32_t i = 0; i < n; ++i) {
      const SnowFlake& f = gSnow.flakes[i];
      // Going from 40 to 60 keeps the first 40 flakes and adds 20; going to 20 keeps the first 20;
      // turning to -40 keeps none, since their speeds have the wrong sign.
      if (i < c.keptFlakes) {
        EXPECT_EQ(f.speed, before[i].speed) << i;
        EXPECT_FLOAT_EQ(f.y, before[i].y + before[i].speed / 3.0f) << i;
      } else if (c.to > 0) {
        EXPECT_GE(f.speed, 20) << i;
        // The fastest new flake has speed 39, because 32767 * 20 >> 15 is 19 and 20 is added. One
        // update therefore moves it by at most 39 / 3 = 13 from its start at 0 or above.
        EXPECT_LE(f.y, 0.0f + 39.0f / 3.0f) << i << ": a new flake starts above the screen";
      } else {
        EXPECT_LE(f.speed, -20) << i;
        EXPECT_GE(f.y, 800.0f - 39.0f / 3.0f) << i << ": a rising flake starts below the screen";
      }
    }
  }
}

TEST_F(SnowTest, FlakesLeavingTheScreenStartAgain) {
  CrtSrand(3);
  SnowSet(2, 0);
  SnowUpdate();
  // At speed 30 the next update adds 10 and takes y to 609, past the bottom of the 600-line
  // screen. The limit of 14 below allows for a restart at 0 plus one step of at most 13.
  gSnow.flakes[0].y = 599.0f;
  gSnow.flakes[0].speed = 30;
  SnowUpdate();
  EXPECT_LT(gSnow.flakes[0].y, 14.0f) << "a falling flake below the bottom comes back from above";

  Reset();
  SnowSet(-2, 0);
  SnowUpdate();
  EXPECT_LT(gSnow.flakes[1].speed, 0);
  // Rising by 10 takes y from -29 to -39, which is far enough above the screen for the flake to be
  // started again.
  gSnow.flakes[1].y = -29.0f;
  gSnow.flakes[1].speed = -30;
  SnowUpdate();
  EXPECT_GT(gSnow.flakes[1].y, 700.0f) << "a rising flake above the top comes back from below";
}

TEST_F(SnowTest, StartingFromNothingOrAResetPlacesEveryFlakeAfresh) {
  SnowSet(10, 0);
  EXPECT_EQ(gSnow.reinit, 1u);
  SnowUpdate();
  EXPECT_EQ(gSnow.reinit, 0u);
  // Going from 10 to 12 would normally keep the running flakes; the second argument of 1 forces a
  // new placement.
  SnowSet(12, 1);
  EXPECT_EQ(gSnow.reinit, 1u);
  SnowUpdate();
  for (int32_t i = 0; i < 12; ++i) EXPECT_NEAR(gSnow.flakes[i].wind, 7, 1) << i << ": placed calm, one step of wind";
  EXPECT_EQ(gSnow.flakes[12].speed, 0) << "records past the amount are cleared";
  SnowSet(500, 1);
  SnowUpdate();
  EXPECT_EQ(gSnow.activeCount, kSnowFlakeMax) << "at most a hundred flakes";
}

// Four flakes, one per depth row; each sheet row has its own colour.
TEST_F(SnowTest, BackAndFrontLayersDrawTheirQuarters) {
  ASSERT_TRUE(gSnowPart.CreateDibSurface(256, 256, 24));
  const uint32_t rowColour[8] = {0x100000, 0x200000, 0x300000, 0x400000, 0x500000, 0x600000, 0x700000, 0x800000};
  // The sheet is cut into eight rows of 32 lines, one colour each, so a pixel on the target tells
  // which row a flake was drawn from.
  for (int r = 0; r < 8; ++r) gSnowPart.FillDibRect(0, 32 * r, 255, 32 * r + 31, rowColour[r]);
  DibSurface target;
  ASSERT_TRUE(target.CreateDibSurface(800, 600, 24));
  gSystemConfig.effects = 1;
  auto pixel = [&](int32_t x, int32_t y) { return qktest::Pixel(target, x, y); };
  for (int32_t amount : {4, -4}) {
    SCOPED_TRACE(amount);
    target.ClearDibSurface(0);
    gSnowAmount = amount;
    for (int32_t i = 0; i < 4; ++i) gSnow.flakes[i] = {0, 0, 100 * i, 100, 20, 7, 0};
    ASSERT_EQ(SnowDrawBack(&target), 1);
    // The sign of the amount picks the half of the sheet: falling snow uses rows 0 to 3, rising
    // snow rows 4 to 7.
    int base = amount > 0 ? 0 : 4;
    EXPECT_EQ(pixel(10, 110), rowColour[base]);
    EXPECT_EQ(pixel(110, 110), rowColour[base + 1]);
    EXPECT_EQ(pixel(210, 110), 0u) << "the front half waits for the front layer";
    ASSERT_EQ(SnowDrawFront(&target), 1);
    EXPECT_EQ(pixel(210, 110), rowColour[base + 2]);
    EXPECT_EQ(pixel(310, 110), rowColour[base + 3]);
  }
  target.ClearDibSurface(0);
  gSystemConfig.effects = 0;
  // Both calls still return 1 with effects off, so drawing nothing does not count as a failure.
  ASSERT_EQ(SnowDrawBack(&target), 1);
  ASSERT_EQ(SnowDrawFront(&target), 1);
  EXPECT_EQ(pixel(10, 110), 0u) << "nothing with the effects option off";
}

}  // namespace
