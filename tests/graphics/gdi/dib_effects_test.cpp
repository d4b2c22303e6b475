/*
 * Small surfaces are painted with known colours, one effect is run on them, and single pixels are
 * compared with values worked out by hand or from the brightness tables. The whole-picture effects
 * take their level as an argument, while the tile break carries its progress from call to call and
 * needs TileBreakInit before the first step. Return values are checked beside the pixels, because
 * some unsupported depths give 0 and others give 1 with the target left untouched.
 */
#include <gtest/gtest.h>

#include "dib_test_util.h"
#include "graphics/gdi/dib_surface.h"
#include "graphics/gdi/dib_tables.h"
#include "platform/crt_rand.h"

using dibtest::Make;
using dibtest::MakeWith;
using dibtest::Px;

namespace {

// Hashes the coordinates without any stored state, so a picture can be painted twice alike. The
// arithmetic is unsigned and wraps on overflow.
uint32_t Noise(int32_t x, int32_t y) {
  uint32_t v = (uint32_t)(x * 2654435761u) ^ (uint32_t)(y * 40503u + 12345u);
  return (v ^ (v >> 13)) * 2246822519u;
}

// Level 0 is black, 256 the unchanged picture and 512 white, with anything higher held at 512.
// Below 256 a channel is scaled: 0x80 * 128 / 256 = 0x40. Above it, the channel moves towards 255:
// at 384, 0x40 gains 191 * 128 / 256 = 95 and becomes 0x9F.
TEST(DibEffects, BrightnessLevels) {
  struct Case {
    uint32_t level, want;
  } cases[] = {
      {0, 0x000000}, {128, 0x407F20}, {256, 0x80FF40}, {384, 0xBFFF9F}, {512, 0xFFFFFF}, {513, 0xFFFFFF},
  };
  for (uint32_t sbpp : {24u, 32u})
    for (uint32_t tbpp : {24u, 32u})
      for (const Case& c : cases) {
        DibSurface src, dst;
        Make(src, 3, 2, sbpp, 0x1280FF40);  // alpha 0x12 where it is kept
        Make(dst, 3, 2, tbpp, 0x55555555);
        ASSERT_EQ(dst.BlitDibBrightness(&src, c.level), 1);
        uint32_t want = c.want;
        // A 32-bit target comes out opaque, except that a 32-bit source at level 256 passes its
        // own alpha through.
        if (tbpp == 32) want |= (sbpp == 32 && c.level == 256) ? 0x12000000u : 0xFF000000u;
        EXPECT_EQ(Px(dst, 2, 1), want) << sbpp << "->" << tbpp << " level " << c.level;
      }
  // Other depths are left alone, and the call still succeeds.
  DibSurface s16, d24;
  Make(s16, 3, 2, 16, 0x7FFF);
  Make(d24, 3, 2, 24, 0x123456);
  EXPECT_EQ(d24.BlitDibBrightness(&s16, 128), 1);
  EXPECT_EQ(Px(d24, 0, 0), 0x123456u);
  DibSurface small;
  small.CreateDibSurface(2, 2, 24);
  // A source of another size is an error, unlike the unsupported depth above.
  EXPECT_EQ(d24.BlitDibBrightness(&small, 128), 0);
}

// Each channel is multiplied by 256 / (256 - level) and held at 255. At level 128 the factor is 2,
// so 0x64 becomes 0xC8, 0xC8 saturates, and a zero channel taken as 0.5 becomes 1. At 255 the
// factor is 256 and zero becomes 0x80. Level 256 would divide by zero, yet must still give white.
TEST(DibEffects, WhiteOutBrightensTowardsWhite) {
  struct Case {
    uint32_t level, in, want;
  } cases[] = {
      {0, 0x000064, 0x000064},   {128, 0x00C864, 0x01FFC8},  // black counts as a half
      {255, 0x000001, 0x8080FF}, {256, 0x000000, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    DibSurface src, dst;
    Make(src, 2, 1, 24, c.in);
    dst.CreateDibSurface(2, 1, 24);
    ASSERT_EQ(dst.BlitDibWhiteOut(&src, c.level), 1);
    EXPECT_EQ(Px(dst, 1, 0), c.want) << c.level;
  }
  DibSurface src, dst, d32;
  Make(src, 2, 1, 24, 1);
  dst.CreateDibSurface(2, 1, 24);
  d32.CreateDibSurface(2, 1, 32);
  // Levels above 256 are refused here, where brightness and cross-fade clamp them.
  EXPECT_EQ(dst.BlitDibWhiteOut(&src, 257), 0);
  EXPECT_EQ(d32.BlitDibWhiteOut(&src, 10), 0);
}

TEST(DibEffects, CrossFadeMatchesTheMultiplicationRowsAtEveryLevel) {
  DibSurface a, b;
  MakeWith(a, 7, 3, 24, Noise);  // odd width: rows carry padding
  // Swapped and shifted coordinates give the second picture different colours, so mixing up the
  // two sources shows.
  MakeWith(b, 7, 3, 24, [](int32_t x, int32_t y) { return Noise(y + 50, x + 9); });
  for (uint32_t bpp : {24u, 32u}) {
    DibSurface dst;
    dst.CreateDibSurface(7, 3, bpp);
    // 257 is one past the full fade and must give the same result as 256.
    for (uint32_t level = 0; level <= 257; ++level) {
      ASSERT_EQ(dst.BlitDibCrossFade(&a, &b, level), 1);
      uint32_t l = level > 256 ? 256 : level;
      for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 7; ++x) {
          // The expected channel is the sum of two separate table lookups. A blend done as one
          // product could round differently and fail the exact comparison.
          uint32_t pa = Px(a, x, y), pb = Px(b, x, y), want = bpp == 32 ? 0xFF000000u : 0;
          for (int sh = 0; sh < 24; sh += 8)
            want |= (uint32_t)(DibBrightnessRow(256 - l)[(pa >> sh) & 0xFF] +
                               DibBrightnessRow(l)[(pb >> sh) & 0xFF]) << sh;
          ASSERT_EQ(Px(dst, x, y), want) << "level " << level << " at " << x << "," << y;
        }
    }
    // The ends are exactly the two pictures.
    dst.BlitDibCrossFade(&a, &b, 0);
    // The mask drops the 0xFF alpha that a 32-bit target receives.
    EXPECT_EQ(Px(dst, 3, 1) & 0xFFFFFF, Px(a, 3, 1));
    dst.BlitDibCrossFade(&a, &b, 256);
    EXPECT_EQ(Px(dst, 3, 1) & 0xFFFFFF, Px(b, 3, 1));
  }
  DibSurface c32;
  Make(c32, 7, 3, 32, 0);
  DibSurface dst;
  dst.CreateDibSurface(7, 3, 24);
  EXPECT_EQ(dst.BlitDibCrossFade(&c32, &b, 64), 1);  // a 32-bit source: nothing done
  EXPECT_EQ(Px(dst, 0, 0), 0u);
}

TEST(DibEffects, CrossFadeRectStaysInsideTheClampedRectangle) {
  DibSurface a, b, dst;
  Make(a, 4, 4, 24, 0x102030);
  Make(b, 4, 4, 24, 0xF0E0D0);
  Make(dst, 4, 4, 24, 0x999999);
  // Both corners belong to the rectangle, so {2, -5, 9, 1} clamps to columns 2 to 3 and rows 0 to
  // 1. At level 64 the first channel is 0x10 * 192 / 256 + 0xF0 * 64 / 256 = 12 + 60 = 0x48.
  ASSERT_EQ(dst.BlitDibCrossFadeRect(&a, &b, 64, {2, -5, 9, 1}), 1);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x)
      EXPECT_EQ(Px(dst, x, y), (x >= 2 && y <= 1) ? 0x485058u : 0x999999u) << x << "," << y;
  // The left edge 5 lies beyond the last column 3, so nothing remains after clamping and the call
  // reports 0.
  EXPECT_EQ(dst.BlitDibCrossFadeRect(&a, &b, 64, {5, 0, 9, 3}), 0);
  DibSurface d32;
  d32.CreateDibSurface(4, 4, 32);
  // The rectangle form refuses a 32-bit target, which the full cross-fade accepts.
  EXPECT_EQ(d32.BlitDibCrossFadeRect(&a, &b, 64, {0, 0, 3, 3}), 0);
}

TEST(DibEffects, RuleWipeChangesBrightRulePixelsFirst) {
  DibSurface first, second, rule, dst;
  Make(first, 3, 1, 24, 0x000000);
  Make(second, 3, 1, 24, 0xFFFFFF);
  // Only the blue byte of the rule differs from zero, so the weights expected below must come from
  // blue alone.
  const uint32_t ruleBlue[3] = {50, 200, 255};
  MakeWith(rule, 3, 1, 24, [&](int32_t x, int32_t) { return ruleBlue[x]; });
  dst.CreateDibSurface(3, 1, 24);
  struct Case {
    uint32_t level, want[3];
  } cases[] = {
      {0, {0x000000, 0x000000, 0x000000}},
      {100, {0x000000, 0xBBBBBB, 0xFFFFFF}},  // s = 150: weights 0, 188, 256
      {256, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
      {999, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
  };
  // With black fading to white, the result shows the weight directly: 255 * 188 / 256 = 187, which
  // is 0xBB.
  for (const Case& c : cases) {
    ASSERT_EQ(dst.BlitDibRuleWipe(&first, &second, &rule, c.level), 1);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Px(dst, x, 0), c.want[x]) << c.level << " px " << x;
  }
  DibSurface r32;
  r32.CreateDibSurface(3, 1, 32);
  EXPECT_EQ(dst.BlitDibRuleWipe(&first, &second, &r32, 10), 0);
}

// Counts the pixels of one 20 by 20 tile that still show the old picture; 400 means a whole tile.
// The corner must leave 20 pixels to the right and below.
int CountOld(const DibSurface& s, int32_t x0, int32_t y0) {
  int n = 0;
  for (int32_t y = y0; y < y0 + 20; ++y)
    for (int32_t x = x0; x < x0 + 20; ++x) n += Px(s, x, y) == 0x111111;
  return n;
}

TEST(TileBreak, TilesCrumbleRowByRowUntilTheNewPictureShows) {
  // A fixed seed comes before TileBreakInit, so that random numbers drawn from here on repeat in
  // every run.
  CrtSrand(7);
  DibSurface oldImage, newImage, screen;
  Make(oldImage, 40, 40, 24, 0x111111);
  Make(newImage, 40, 40, 24, 0x222222);
  screen.CreateDibSurface(40, 40, 24);
  TileBreakInit(&screen);
  int done = -1;
  ASSERT_EQ(screen.TileBreakStep(&oldImage, &newImage, &done), 1);
  EXPECT_EQ(done, 0);
  // The top row starts crumbling at once; the next row waits three frames, still whole.
  EXPECT_EQ(CountOld(screen, 0, 0), 394);
  EXPECT_EQ(CountOld(screen, 20, 0), 394);
  EXPECT_EQ(CountOld(screen, 0, 20), 400);
  screen.TileBreakStep(&oldImage, &newImage, &done);
  EXPECT_EQ(CountOld(screen, 0, 0), 394);  // each stage lasts two frames
  screen.TileBreakStep(&oldImage, &newImage, &done);
  EXPECT_EQ(CountOld(screen, 0, 0), 378);
  EXPECT_EQ(CountOld(screen, 0, 20), 400);

  // Three steps were already made above. The bound of 100 ends the loop if done is never set.
  int steps = 3;
  while (!done && steps < 100) {
    ASSERT_EQ(screen.TileBreakStep(&oldImage, &newImage, &done), 1);
    ++steps;
  }
  // The second row finishes 3 frames after the first: 3 + 30 crumbling frames + the finishing one.
  EXPECT_EQ(steps, 34);
  EXPECT_TRUE(dibtest::SamePixels(screen, newImage));

  DibSurface d32;
  d32.CreateDibSurface(40, 40, 32);
  EXPECT_EQ(d32.TileBreakStep(&oldImage, &newImage, &done), 0);
}

}  // namespace
