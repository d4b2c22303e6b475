#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "dib_test_util.h"
#include "graphics/gdi/dib_surface.h"

using dibtest::Make;
using dibtest::MakeWith;
using dibtest::Px;
using dibtest::Whole;

namespace {

// Source pixel values encode their own position, so a blit's mapping can be read back.
uint32_t Code(int32_t x, int32_t y) { return 0x010000u * (uint32_t)(y + 1) + (uint32_t)(x + 1); }

TEST(DibBlit, ClipsRectanglesAtEveryEdge) {
  DibSurface src;
  MakeWith(src, 4, 4, 24, Code);
  struct Case {
    int32_t x, y;
    DibRect r;
    int result;
    // Expected target (x, y) -> source (sx, sy) for the top-left drawn pixel and the drawn size.
    int32_t dx, dy, sx, sy, w, h;
  } cases[] = {
      {1, 1, {0, 0, 3, 3}, 1, 1, 1, 0, 0, 4, 4},      // inside
      {-2, 0, {0, 0, 3, 3}, 1, 0, 0, 2, 0, 2, 4},     // off the left of the target
      {0, -3, {0, 0, 3, 3}, 1, 0, 0, 0, 3, 4, 1},     // off the top
      {4, 4, {0, 0, 3, 3}, 1, 4, 4, 0, 0, 2, 2},      // hanging over right and bottom
      {0, 0, {-2, -1, 1, 1}, 1, 2, 1, 0, 0, 2, 2},    // source rectangle left of the source
      {0, 0, {2, 2, 9, 9}, 1, 0, 0, 2, 2, 2, 2},      // source rectangle past the source
      {6, 0, {0, 0, 3, 3}, 0, 0, 0, 0, 0, 0, 0},      // wholly right of the target
      {0, -4, {0, 0, 3, 3}, 0, 0, 0, 0, 0, 0, 0},     // wholly above
      {0, 0, {4, 0, 6, 3}, 0, 0, 0, 0, 0, 0, 0},      // wholly right of the source
      {0, 0, {2, 0, 1, 3}, 0, 0, 0, 0, 0, 0, 0},      // inverted
      {INT_MIN, INT_MIN, {INT_MAX - 1, 0, INT_MAX, 3}, 0, 0, 0, 0, 0, 0, 0},
      {INT_MAX, 0, {INT_MIN, 0, 3, 3}, 0, 0, 0, 0, 0, 0, 0},
  };
  for (int opaque = 0; opaque < 2; ++opaque)
    for (const Case& c : cases) {
      DibSurface dst;
      dst.CreateDibSurface(6, 6, 24);
      int result = opaque ? dst.BlitDibSurface(&src, c.x, c.y, c.r) : dst.BlitDibSurfaceKey(&src, c.x, c.y, c.r);
      ASSERT_EQ(result, c.result) << c.x << "," << c.y;
      for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 6; ++x) {
          bool inside = x >= c.dx && x < c.dx + c.w && y >= c.dy && y < c.dy + c.h;
          uint32_t want = inside ? Code(c.sx + x - c.dx, c.sy + y - c.dy) : 0;
          ASSERT_EQ(Px(dst, x, y), want) << "case " << c.x << "," << c.y << " at " << x << "," << y;
        }
    }
}

TEST(DibBlit, OpaqueBlitBetweenDepths) {
  DibSurface s24, s32, d32, d24;
  Make(s24, 2, 2, 24, 0x123456);
  Make(d32, 2, 2, 32, 0);
  ASSERT_EQ(d32.BlitDibSurfaceAll(&s24, 0, 0), 1);
  EXPECT_EQ(Px(d32, 1, 1), 0xFF123456u);  // opaque onto 32 bits
  Make(s32, 2, 2, 32, 0x40ABCDEF);
  Make(d24, 2, 2, 24, 0);
  ASSERT_EQ(d24.BlitDibSurfaceAll(&s32, 0, 0), 1);
  EXPECT_EQ(Px(d24, 0, 0), 0xABCDEFu);  // alpha dropped, not blended
  ASSERT_EQ(d32.BlitDibSurfaceAll(&s32, 0, 0), 1);
  EXPECT_EQ(Px(d32, 0, 0), 0x40ABCDEFu);  // same depth: bytes as they are

  DibSurface other;
  other.CreateDibSurface(3, 2, 24);
  EXPECT_EQ(d24.BlitDibSurfaceRect(&other, {0, 0, 1, 1}), 0);  // sizes differ
  EXPECT_EQ(d24.BlitDibSurfaceRect(&s24, {1, 0, 1, 1}), 1);
  EXPECT_EQ(Px(d24, 1, 0), 0x123456u);
  EXPECT_EQ(Px(d24, 0, 0), 0xABCDEFu);
}

TEST(DibBlit, BlitWithinOneSurfaceReadsBeforeItWrites) {
  for (int32_t shift : {2, -2}) {
    DibSurface s;
    MakeWith(s, 3, 6, 24, Code);
    ASSERT_EQ(s.BlitDibSurface(&s, 1, shift > 0 ? 2 : 0, {0, shift > 0 ? 0 : 2, 1, shift > 0 ? 3 : 5}), 1);
    for (int32_t r = 0; r < 4; ++r) {
      int32_t dy = (shift > 0 ? 2 : 0) + r, sy = (shift > 0 ? 0 : 2) + r;
      EXPECT_EQ(Px(s, 1, dy), Code(0, sy)) << shift << " row " << r;
      EXPECT_EQ(Px(s, 2, dy), Code(1, sy)) << shift << " row " << r;
    }
  }
}

TEST(DibBlit, KeyedBlitSkipsMagentaAndThePaletteKey) {
  DibSurface src;
  MakeWith(src, 2, 1, 24, [](int32_t x, int32_t) { return x ? 0xFF00FFu : 0x102030u; });
  for (uint32_t bpp : {24u, 32u}) {
    DibSurface dst;
    Make(dst, 2, 1, bpp, 0x777777);
    ASSERT_EQ(dst.BlitDibSurfaceKeyAll(&src), 1);
    EXPECT_EQ(Px(dst, 0, 0), bpp == 32 ? 0xFF102030u : 0x102030u);
    EXPECT_EQ(Px(dst, 1, 0), 0x777777u);
  }

  DibSurface pal;
  pal.CreateDibSurface(2, 1, 8);
  std::vector<DibRgbQuad> entries(256, DibRgbQuad{0, 0, 0, 0});
  entries[1] = {0x30, 0x20, 0x10, 0};
  entries[2] = {255, 0, 255, 0};  // the key
  pal.SetDibPalette(entries.data());
  pal.SetDibPixel(0, 0, 1);
  pal.SetDibPixel(1, 0, 2);
  for (uint32_t bpp : {8u, 24u, 32u}) {
    DibSurface dst;
    Make(dst, 2, 1, bpp, 5);
    if (bpp == 8) dst.SetDibPalette(entries.data());
    ASSERT_EQ(dst.BlitDibSurfaceKeyAll(&pal), 1);
    uint32_t want = bpp == 8 ? 1u : bpp == 24 ? 0x102030u : 0xFF102030u;
    EXPECT_EQ(Px(dst, 0, 0), want) << bpp;
    EXPECT_EQ(Px(dst, 1, 0), 5u) << bpp;
  }
}

TEST(DibBlit, KeyedBlitOf32BitsComposesByAlpha) {
  struct Case {
    uint32_t src, dst, want;
  } cases[] = {
      {0xFF112233, 0x80445566, 0xFF112233},  // opaque source replaces
      {0x00112233, 0x80445566, 0x80445566},  // clear source leaves the target
      {0x40112233, 0x00445566, 0x40112233},  // clear target takes the source whole
      // sa 0x80, da 0xFF: d = (128 * 255) >> 8 = 127, A = 255, c = (dst * 127 + src * 128) / 255
      {0x80FF0000, 0xFF0000FF, 0xFF80007F},
  };
  for (const Case& c : cases) {
    DibSurface s, d;
    Make(s, 1, 1, 32, c.src);
    Make(d, 1, 1, 32, c.dst);
    ASSERT_EQ(d.BlitDibSurfaceKeyAll(&s), 1);
    EXPECT_EQ(Px(d, 0, 0), c.want) << std::hex << c.src << " over " << c.dst;
  }
  // Onto 24 bits: (dst * (256 - a) + src * a) >> 8 per channel.
  DibSurface s, d;
  Make(s, 1, 1, 32, 0x40FF0000);
  Make(d, 1, 1, 24, 0x0000FF);
  ASSERT_EQ(d.BlitDibSurfaceKeyAll(&s), 1);
  EXPECT_EQ(Px(d, 0, 0), 0x3F00BFu);
}

TEST(DibBlit, KeyedBlitOf32BitsOntoFewerBitsDrawsOnlyOpaqueNonBlack) {
  DibSurface src;
  const uint32_t values[4] = {0xFFFF0000, 0xFF000000, 0x80FFFFFF, 0xFF0000FF};
  MakeWith(src, 4, 1, 32, [&](int32_t x, int32_t) { return values[x]; });
  DibSurface d16;
  Make(d16, 4, 1, 16, 0x1234);
  ASSERT_EQ(d16.BlitDibSurfaceKeyAll(&src), 1);
  EXPECT_EQ(Px(d16, 0, 0), 0x7C00u);  // red
  EXPECT_EQ(Px(d16, 1, 0), 0x1234u);  // opaque black skipped
  EXPECT_EQ(Px(d16, 2, 0), 0x1234u);  // translucent skipped
  EXPECT_EQ(Px(d16, 3, 0), 0x001Fu);  // blue

  DibSurface d8;
  d8.CreateDibSurface(4, 1, 8);
  std::vector<DibRgbQuad> entries(256, DibRgbQuad{9, 9, 9, 0});
  entries[4] = {0, 0, 250, 0};  // nearly red
  entries[6] = {250, 0, 0, 0};  // nearly blue
  d8.SetDibPalette(entries.data());
  ASSERT_EQ(d8.BlitDibSurfaceKeyAll(&src), 1);
  EXPECT_EQ(Px(d8, 0, 0), 4u);
  EXPECT_EQ(Px(d8, 1, 0), 0u);
  EXPECT_EQ(Px(d8, 3, 0), 6u);
}

TEST(DibBlit, SixteenBitSourcesKeyOnMagenta) {
  DibSurface src;
  MakeWith(src, 2, 1, 16, [](int32_t x, int32_t) { return x ? 0x7C1Fu : 0x03E0u; });  // magenta, green
  DibSurface d32;
  Make(d32, 2, 1, 32, 0x11223344);
  ASSERT_EQ(d32.BlitDibSurfaceKeyAll(&src), 1);
  EXPECT_EQ(Px(d32, 0, 0), 0xFF00FF00u);
  EXPECT_EQ(Px(d32, 1, 0), 0x11223344u);
}

TEST(DibCopy, ConvertsBetweenDepths) {
  DibSurface s24;
  MakeWith(s24, 3, 2, 24, [](int32_t x, int32_t y) { return 0x102030u * (uint32_t)(x + 2 * y + 1); });

  DibSurface c32;  // empty target: made with the source's size and depth
  ASSERT_EQ(c32.CopyDibSurface(&s24), 1);
  EXPECT_EQ(c32.bpp, 24u);
  EXPECT_TRUE(dibtest::SamePixels(c32, s24));

  DibSurface d32, back24;
  d32.CreateDibSurface(3, 2, 32);
  ASSERT_EQ(d32.CopyDibSurface(&s24), 1);
  EXPECT_EQ(Px(d32, 2, 1), 0xFF000000u | Px(s24, 2, 1));
  back24.CreateDibSurface(3, 2, 24);
  ASSERT_EQ(back24.CopyDibSurface(&d32), 1);
  EXPECT_TRUE(dibtest::SamePixels(back24, s24));

  // Through 16 bits each channel keeps its top five bits.
  DibSurface d16, from16;
  d16.CreateDibSurface(3, 2, 16);
  from16.CreateDibSurface(3, 2, 24);
  ASSERT_EQ(d16.CopyDibSurface(&s24), 1);
  ASSERT_EQ(from16.CopyDibSurface(&d16), 1);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x)
      for (int sh = 0; sh < 24; sh += 8)
        EXPECT_EQ((Px(from16, x, y) >> sh) & 0xF8, (Px(s24, x, y) >> sh) & 0xF8);

  // Into 8 bits: a palette is made and every pixel takes its nearest entry.
  DibSurface d8;
  d8.CreateDibSurface(3, 2, 8);
  DibSurface grey;
  Make(grey, 3, 2, 24, 0xFFFFFF);
  ASSERT_EQ(d8.CopyDibSurface(&grey), 1);
  const DibRgbQuad& q = d8.palette[Px(d8, 1, 1)];
  EXPECT_EQ(q.red + q.green + q.blue, 3 * 255);

  DibSurface wrong;
  wrong.CreateDibSurface(2, 2, 24);
  EXPECT_EQ(wrong.CopyDibSurface(&s24), 0);
  DibSurface empty;
  EXPECT_EQ(d32.CopyDibSurface(&empty), 0);
}

TEST(DibCopy, EightBitCopyCarriesThePalette) {
  DibSurface s;
  s.CreateDibSurface(2, 2, 8);
  std::vector<DibRgbQuad> entries(256, DibRgbQuad{1, 2, 3, 0});
  entries[200] = {255, 0, 255, 0};
  s.SetDibPalette(entries.data());
  s.SetDibPixel(1, 1, 42);
  DibSurface d;
  ASSERT_EQ(d.CopyDibSurface(&s), 1);
  EXPECT_EQ(Px(d, 1, 1), 42u);
  EXPECT_EQ(d.palette[0].red, 3);
  EXPECT_EQ(d.colourKey, 200u);
}

}  // namespace
