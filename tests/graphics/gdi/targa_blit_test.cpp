// The TargaSurface blitters, pixel by pixel on small surfaces: every blit type and level rule, the
// wave displacement, BlitAlphaLv, the grey scale, the fill, and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "graphics/gdi/targa_blit.h"
#include "graphics/gdi/targa_clip.h"
#include "targa_test_util.h"

using targatest::Boxes;
using targatest::Make;
using targatest::MakeWith;
using targatest::Px;

namespace {

// One pixel of the source blitted onto one pixel of the target, 0xAARRGGBB (24 bpp: no alpha).
struct OnePixel {
  const char* what;
  // The table of the BlitAlphaLv test sets this to 0 throughout and its loop doesn't read it,
  // since that blitter takes no type.
  int type;
  double level;
  int srcBpp;
  // With 24 bpp only the low three bytes reach the surface, so a value built with a non-zero alpha
  // byte loses it.
  uint32_t src;
  int dstBpp;
  uint32_t dst;
  // The whole value from Px is compared. For a 24 bpp target the top byte must be 0 here, because
  // Px fills it in only at 32 bpp.
  uint32_t expected;
};

// Packs one value into all three colour bytes under alpha `a`. Both arguments must stay within 0
// to 255, because a larger `v` would spill into the neighbouring channel.
uint32_t Grey(uint32_t a, uint32_t v) { return a << 24 | v << 16 | v << 8 | v; }

TEST(TargaBlitTest, EveryTypeOnOnePixel) {
  // The mixed results fit weights out of 256 with each product cut down before the sum. Level 0.5
  // acts as 127, so 100 over 200 gives 49 + 100 = 149. Alpha 128 gives 50 + 99, also 149. Alpha
  // 200 at level 0.5 gives weight 99, so 38 + 121 = 159. A rounding blitter would miss these
  // values by one.
  const OnePixel cases[] = {
      {"copy 32->32 takes alpha too", kBlitNoAlpha, 1.0, 32, 0x281E140A, 32, 0x04030201, 0x281E140A},
      {"copy 24->32 sets alpha 255", kBlitNoAlpha, 1.0, 24, 0x1E140A, 32, 0x04030201, 0xFF1E140A},
      {"copy 32->24", kBlitNoAlpha, 1.0, 32, 0x281E140A, 24, 0x030201, 0x1E140A},
      {"copy above 1 is 1", kBlitNoAlpha, 3.0, 24, 0x1E140A, 24, 0x030201, 0x1E140A},
      {"copy at 0.5 mixes, alpha ignored", kBlitNoAlpha, 0.5, 32, Grey(7, 100), 32, Grey(9, 200), Grey(9, 149)},
      {"alpha 0 skips", kBlitAlpha, 1.0, 32, Grey(0, 100), 32, Grey(9, 200), Grey(9, 200)},
      {"alpha 255 copies colour only", kBlitAlpha, 1.0, 32, Grey(255, 100), 32, Grey(9, 200), Grey(9, 100)},
      {"alpha 128 mixes", kBlitAlpha, 1.0, 32, Grey(128, 100), 32, Grey(9, 200), Grey(9, 149)},
      {"alpha at 0.5 scales the weight", kBlitAlpha, 0.5, 32, Grey(200, 100), 32, Grey(9, 200), Grey(9, 159)},
      {"alpha of a 24-bit source copies", kBlitAlpha, 1.0, 24, 0x1E140A, 32, 0x04030201, 0xFF1E140A},
      {"x2 opaque", kBlitAlphaX2, 1.0, 32, 0xFF6464C8, 32, Grey(9, 0), 0x09C8C8FF},
      {"x2 mixed and clamped", kBlitAlphaX2, 1.0, 32, Grey(128, 100), 32, Grey(9, 100), Grey(9, 149)},
      {"x2 skips alpha 0", kBlitAlphaX2, 1.0, 32, Grey(0, 100), 32, Grey(9, 7), Grey(9, 7)},
      {"x4 opaque", kBlitAlphaX4, 1.0, 32, Grey(255, 50), 24, 0, Grey(0, 200)},
      {"/2 opaque", kBlitAlphaD2, 1.0, 32, Grey(255, 100), 24, 0, Grey(0, 50)},
      {"/4 opaque", kBlitAlphaD4, 1.0, 32, Grey(255, 100), 24, 0, Grey(0, 25)},
      {"/2 at 0.5", kBlitAlphaD2, 0.5, 32, Grey(200, 200), 24, Grey(0, 100), Grey(0, 98)},
      {"colour level 2 is white", kBlitColorLv, 2.0, 32, Grey(255, 10), 32, Grey(9, 0), Grey(9, 255)},
      {"colour level 2, 24-bit source", kBlitColorLv, 2.0, 24, 0x000A14, 24, 0, 0xFFFFFF},
      {"colour level 1.5 brightens", kBlitColorLv, 1.5, 32, Grey(255, 100), 24, 0, Grey(0, 227)},
      {"colour level 1.5, alpha 0 mixes", kBlitColorLv, 1.5, 32, Grey(0, 100), 24, Grey(0, 100), Grey(0, 99)},
      {"colour level 0.5 halves", kBlitColorLv, 0.5, 32, 0xFFC86432, 32, Grey(9, 0), 0x09633118},
      {"colour level 0.5, 24-bit source", kBlitColorLv, 0.5, 24, Grey(0, 200), 24, 0, Grey(0, 99)},
      {"colour level 0.5 mixes translucent", kBlitColorLv, 0.5, 32, Grey(128, 200), 24, Grey(0, 200),
       Grey(0, 99 + 49)},
      {"colour level below 0 is black", kBlitColorLv, -3.0, 24, Grey(0, 200), 24, Grey(0, 7), 0},
      {"colour level 1 is the alpha blit", kBlitColorLv, 1.0, 32, Grey(128, 100), 32, Grey(9, 200), Grey(9, 149)},
  };
  for (const OnePixel& c : cases) {
    // New surfaces for each case keep one blit's result from becoming the next one's target.
    TargaSurface src, dst;
    Make(src, 1, 1, c.srcBpp, c.src);
    Make(dst, 1, 1, c.dstBpp, c.dst);
    EXPECT_TRUE(BlitTargaSurface(&src, &dst, 0, 0, 0, 0, 1, 1, c.type, c.level)) << c.what;
    EXPECT_EQ(Px(dst, 0, 0), c.expected) << c.what;
  }
}

TEST(TargaBlitTest, LevelZeroOrBelowDrawsNothing) {
  // kBlitColorLv is left out because a level below 0 doesn't skip there but paints black, as the
  // -3.0 case of the table above expects.
  for (int type : {kBlitNoAlpha, kBlitAlpha, kBlitAlphaX2, kBlitAlphaX4, kBlitAlphaD2, kBlitAlphaD4}) {
    TargaSurface src, dst;
    Make(src, 1, 1, 32, 0xFF808080);
    Make(dst, 1, 1, 32, 0x11223344);
    // Drawing nothing still counts as success, so a caller can't tell a level of 0 from a finished
    // blit by the result.
    EXPECT_TRUE(BlitTargaSurface(&src, &dst, 0, 0, 0, 0, 1, 1, type, 0.0)) << type;
    EXPECT_TRUE(BlitTargaSurface(&src, &dst, 0, 0, 0, 0, 1, 1, type, -1.0)) << type;
    EXPECT_EQ(Px(dst, 0, 0), 0x11223344u) << type;
  }
}

TEST(TargaBlitTest, RectanglesLandWhereScreenRowsSay) {
  // A 3 x 2 piece from (1, 1) of a 4 x 3 source goes to (2, 0) of a 5 x 4 target, rows the right
  // way up.
  TargaSurface src, dst;
  // Each source pixel gets its own colour, and none is 0, so a 0 in the target can only mean that
  // the pixel was not drawn.
  MakeWith(src, 4, 3, 24, [](int x, int y) { return (uint32_t)(y * 16 + x + 1); });
  Make(dst, 5, 4, 32, 0);
  ASSERT_TRUE(BlitTargaSurface(&src, &dst, 2, 0, 1, 1, 3, 2, kBlitNoAlpha, 1.0));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      // No right-hand limit is needed, as the piece covers columns 2 to 4 and the target is 5
      // wide.
      const bool in = x >= 2 && y < 2;
      // Target (x, y) comes from source (x - 1, y + 1). Target (2, 0), for example, shows source
      // (1, 1), which is 16 + 1 + 1 = 18. The alpha is 255 because the source has 24 bits.
      EXPECT_EQ(Px(dst, x, y), in ? 0xFF000000u | ((y + 1) * 16 + (x - 1) + 1) : 0u) << x << "," << y;
    }
}

TEST(TargaBlitTest, WaveShiftsTheTargetByTheSourceAlpha) {
  // Alpha 64 everywhere: each pixel takes the one a screen row below it, plus 1; the top row of
  // the target has no row above it in memory and stays.
  TargaSurface src, dst;
  Make(src, 3, 4, 32, 0x40000000);
  // The value y * 10 + x tells row and column apart, so the result shows which pixel was fetched.
  // The 0x77 on top must still be there afterwards.
  MakeWith(dst, 3, 4, 32, [](int x, int y) { return 0x77000000u | Grey(0, (uint32_t)(y * 10 + x)); });
  ASSERT_TRUE(BlitTargaSurface(&src, &dst, 0, 0, 0, 0, 3, 4, kBlitWave, 1.0));
  for (int x = 0; x < 3; ++x) {
    EXPECT_EQ(Px(dst, x, 0), 0x77000000u | Grey(0, (uint32_t)x));
    // Pixel (1, 2) takes 11 from (1, 1) and becomes 12. Every row expects its neighbour's old
    // value, so a row must be read before it is itself shifted. Otherwise the plus 1 would pile up
    // from row to row.
    for (int y = 1; y < 4; ++y) EXPECT_EQ(Px(dst, x, y), 0x77000000u | Grey(0, (uint32_t)((y - 1) * 10 + x + 1)));
  }
  // Alpha 128 reaches two rows, alpha 0 leaves the pixel, and the sums clamp at 255.
  TargaSurface mixed, target;
  MakeWith(mixed, 2, 1, 32, [](int x, int) { return x == 0 ? 0x80000000u : 0u; });
  // Row 1 holds 254 so that the pixel fetched from two rows away sits right at the clamp.
  MakeWith(target, 2, 4, 24, [](int x, int y) { return y == 1 ? Grey(0, 254) : Grey(0, (uint32_t)(y + x)); });
  ASSERT_TRUE(BlitTargaSurface(&mixed, &target, 0, 3, 0, 0, 2, 1, kBlitWave, 1.0));
  // Row 3 less two rows is row 1, whose 254 rises to the limit of 255. Beside it, source alpha 0
  // leaves the old 3 + 1 = 4.
  EXPECT_EQ(Px(target, 0, 3), Grey(0, 255));
  EXPECT_EQ(Px(target, 1, 3), Grey(0, 4));
}

TEST(TargaBlitTest, ClippingOffSkipsABlitThatReachesOutside) {
  TargaSurface src, dst;
  Make(src, 4, 4, 32, 0xFFFFFFFF);
  Make(dst, 4, 4, 32, 0);
  // The clip flag is shared by all tests in the program, so this one sets the state it needs
  // instead of relying on the order of the tests.
  SetClipEnable(0);
  // Each offset pushes the 4 x 4 picture just one row or column over a different edge. The target
  // isn't rebuilt in between, so it has to stay zero through all four blits.
  for (auto [x, y] : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}}) {
    EXPECT_TRUE(BlitTargaSurface(&src, &dst, x, y, 0, 0, 4, 4, kBlitNoAlpha, 1.0));
    for (int py = 0; py < 4; ++py)
      for (int px = 0; px < 4; ++px) ASSERT_EQ(Px(dst, px, py), 0u);
  }
}

TEST(TargaBlitTest, ClippingOnDrawsOnlyTheInsidePart) {
  TargaSurface src, dst;
  MakeWith(src, 4, 4, 24, [](int x, int y) { return (uint32_t)(y * 16 + x + 1); });
  Make(dst, 6, 6, 24, 0);
  // The clip rectangle covers 2 to 4 both ways and the blit covers columns 1 to 4 and rows 0 to 3,
  // which leaves columns 2 to 4 of rows 2 and 3.
  SetClipRect(2, 2, 3, 3);
  SetClipEnable(1);
  EXPECT_TRUE(BlitTargaSurface(&src, &dst, 1, 0, 0, 0, 4, 4, kBlitNoAlpha, 1.0));
  // Switched off again before the checks, because the flag would otherwise carry over into later
  // tests.
  SetClipEnable(0);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool in = x >= 2 && x < 5 && y >= 2 && y < 4;
      // Cutting the left and top edges must move the source start along. Target (2, 2) shows
      // source (1, 2), which is 32 + 1 + 1 = 34, and not the picture's first pixel.
      EXPECT_EQ(Px(dst, x, y), in ? (uint32_t)(y * 16 + (x - 1) + 1) : 0u) << x << "," << y;
    }
}

TEST(TargaBlitTest, BadCallsAreRefusedAndReported) {
  TargaSurface src24, src32, dst, empty;
  Make(src24, 2, 2, 24, 0);
  Make(src32, 2, 2, 32, 0);
  Make(dst, 4, 4, 32, 0x12345678);
  struct Case {
    const char* what;
    int result;
    // The direct call is needed for the last case, since the dispatcher skips a blit outside the
    // target and reports success before a blitter could complain.
    int call;  // 0 dispatcher, 1 BlitNoAlpha direct
    const TargaSurface* src;
    int32_t dx, sx, sy, w, h;
    int type;
    // The expected "title|text" of the error box. An empty string means that the call fails
    // without showing one, as for a source without pixels.
    const char* box;
  } cases[] = {
      {"unknown type", 0, 0, &src32, 0, 0, 0, 1, 1, 8, "BlitTargaSurface|指定された画像合成タイプは存在しません"},
      {"source too narrow", 0, 0, &src32, 0, 1, 0, 2, 1, 0, "BlitNoAlpha|GetSf width out of range "},
      {"source too low", 0, 0, &src32, 0, 0, 1, 1, 2, 1, "BlitAlpha|GetSf height out of range "},
      {"negative source x", 0, 0, &src32, 0, -1, 0, 1, 1, 0, "BlitNoAlpha|GetSf width out of range "},
      {"x2 of 24 bits", 0, 0, &src24, 0, 0, 0, 1, 1, 2, "BlitAlphaXX|転送元画像が32bitではない"},
      {"/4 of 24 bits", 0, 0, &src24, 0, 0, 0, 1, 1, 5, "BlitAlphaXD|転送元画像が32bitではない"},
      {"wave of 24 bits", 0, 0, &src24, 0, 0, 0, 1, 1, 6, "BlitWave|転送元画像が32bitではない"},
      {"no source pixels", 0, 0, &empty, 0, 0, 0, 1, 1, 0, ""},
      {"direct call outside the target", 0, 1, &src32, 3, 0, 0, 2, 2, 0, "BlitNoAlpha|PutSf out of range "},
  };
  for (const Case& c : cases) {
    // Made anew for each case and before the call, so the box found afterwards belongs to this
    // call alone.
    Boxes boxes;
    const int r = c.call == 0 ? BlitTargaSurface(c.src, &dst, c.dx, 0, c.sx, c.sy, c.w, c.h, c.type, 1.0)
                              : BlitNoAlpha(c.src, &dst, c.dx, 0, c.sx, c.sy, c.w, c.h, 1.0);
    EXPECT_EQ(r, c.result) << c.what;
    EXPECT_EQ(boxes.last(), c.box) << c.what;
  }
  // One target serves all the cases, so this also proves that each refusal comes before the first
  // pixel is written.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) ASSERT_EQ(Px(dst, x, y), 0x12345678u);
}

TEST(TargaBlitTest, AlphaLvRaisesTheTargetAlphaAndScalesBelowFull) {
  // Alpha ends as the larger of source and target: 128 over 9 gives 128, but over 200 it stays
  // 200. Below full level the scaled colour replaces the target without mixing: 200 at 0.5 becomes
  // 99 and the old 7 plays no part. A 24-bit source leaves the target alpha alone.
  const OnePixel cases[] = {
      {"full, alpha 0 skips", 0, 1.0, 32, Grey(0, 100), 32, Grey(9, 200), Grey(9, 200)},
      {"full, opaque copies and raises alpha", 0, 1.0, 32, Grey(255, 100), 32, Grey(9, 200), Grey(255, 100)},
      {"full, translucent mixes, alpha max", 0, 1.0, 32, Grey(128, 100), 32, Grey(9, 200), Grey(128, 149)},
      {"full keeps a higher target alpha", 0, 1.0, 32, Grey(128, 100), 32, Grey(200, 200), Grey(200, 149)},
      {"above full is full", 0, 5.0, 32, Grey(255, 100), 32, Grey(9, 200), Grey(255, 100)},
      {"below full writes the scaled colour", 0, 0.5, 32, Grey(20, 200), 32, Grey(9, 7), Grey(20, 99)},
      {"below full skips alpha 0", 0, 0.5, 32, Grey(0, 200), 32, Grey(9, 7), Grey(9, 7)},
      {"24-bit target ignores alpha", 0, 1.0, 32, Grey(0, 100), 24, Grey(0, 7), Grey(0, 100)},
      {"24-bit source scaled", 0, 0.5, 24, Grey(0, 200), 32, Grey(9, 7), Grey(9, 99)},
  };
  for (const OnePixel& c : cases) {
    TargaSurface src, dst;
    Make(src, 1, 1, c.srcBpp, c.src);
    Make(dst, 1, 1, c.dstBpp, c.dst);
    EXPECT_TRUE(BlitAlphaLv(&src, &dst, 0, 0, 0, 0, 1, 1, c.level)) << c.what;
    EXPECT_EQ(Px(dst, 0, 0), c.expected) << c.what;
  }
}

TEST(TargaBlitTest, AlphaLvCutsWhatLiesOutsideTheTarget) {
  // A 3 x 3 cell at (-1, 1) of a 3 x 3 target: only its right 2 x 2 lands, whatever the clip state.
  TargaSurface src, dst;
  MakeWith(src, 3, 3, 32, [](int x, int y) { return 0xFF000000u | (uint32_t)(y * 16 + x + 1); });
  Make(dst, 3, 3, 32, 0);
  // With the flag off BlitTargaSurface would skip this cell whole, whereas BlitAlphaLv cuts it to
  // the target by itself.
  SetClipEnable(0);
  ASSERT_TRUE(BlitAlphaLv(&src, &dst, -1, 1, 0, 0, 3, 3, 1.0));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      const bool in = x < 2 && y >= 1;
      // Target (0, 1) shows source (1, 0), which is 2, because the column cut off at the left
      // moves the source start by one.
      EXPECT_EQ(Px(dst, x, y), in ? 0xFF000000u | (uint32_t)((y - 1) * 16 + x + 2) : 0u) << x << "," << y;
    }
  EXPECT_TRUE(BlitAlphaLv(&src, &dst, 3, 0, 0, 0, 3, 3, 1.0));  // wholly outside: nothing
}

TEST(TargaBlitTest, GrayScaleWritesATintedGrey) {
  // Y of (blue 10, green 100, red 200) is 118; offsets red +10, blue -200 (clamped to 0).
  const uint32_t colour = 200u << 16 | 100u << 8 | 10u, tinted = 128u << 16 | 118u << 8;
  struct Case {
    const char* what;
    int srcBpp;
    uint32_t src;
    int dstBpp;
    double level;
    uint32_t expected;
  } cases[] = {
      {"32-bit opaque", 32, 0xFF000000 | colour, 32, 1.0, 0x09000000 | tinted},
      {"32-bit alpha 0 skips", 32, colour, 32, 1.0, 0x09000000 | Grey(0, 50)},
      {"32-bit translucent mixes", 32, 0x80000000 | colour, 24, 1.0, (24u + 64) << 16 | (24u + 59) << 8 | 24},
      {"24-bit source sets alpha 255", 24, colour, 32, 1.0, 0xFF000000 | tinted},
      {"24-bit source at 0.5 mixes", 24, colour, 24, 0.5, (25u + 63) << 16 | (25u + 58) << 8 | 25},
      {"level 0 draws nothing", 24, colour, 32, 0.0, 0x09000000 | Grey(0, 50)},
  };
  for (const auto& c : cases) {
    TargaSurface src, dst;
    Make(src, 1, 1, c.srcBpp, c.src);
    // The 0x09 shows whether the target alpha was kept or replaced. At 24 bpp it is dropped, so
    // those cases expect a top byte of 0.
    Make(dst, 1, 1, c.dstBpp, 0x09000000 | Grey(0, 50));
    EXPECT_TRUE(BlitGrayScale(&src, &dst, 0, 0, 0, 0, 1, 1, 10, 0, -200, nullptr, c.level)) << c.what;
    EXPECT_EQ(Px(dst, 0, 0), c.expected) << c.what;
  }
}

TEST(TargaBlitTest, FillWritesTheClippedRectangle) {
  TargaSurface s32, s24, empty;
  Make(s32, 3, 3, 32, 0);
  Make(s24, 3, 3, 24, 0);
  // This reaches past the 3 x 3 surfaces, so the fill has to respect the surface's edge as well.
  // Of the 2 x 2 request at (0, 0) only pixel (1, 1) lies inside.
  SetClipRect(1, 1, 5, 5);
  SetClipEnable(1);
  EXPECT_TRUE(FillTargaRect(&s32, 0, 0, 2, 2, 1, 2, 3, 4));
  EXPECT_TRUE(FillTargaRect(&s24, 0, 0, 2, 2, 1, 2, 3, 4));
  SetClipEnable(0);
  // A skipped fill still returns true, while a surface without pixels returns false. Pixel (2, 2)
  // must stay 0 below, although it lies inside the surface.
  EXPECT_TRUE(FillTargaRect(&s24, 2, 2, 2, 2, 9, 9, 9, 9));  // reaches outside: skipped whole
  EXPECT_FALSE(FillTargaRect(&empty, 0, 0, 1, 1, 1, 2, 3, 4));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      // The last four arguments land as red, green, blue and alpha, so 1, 2, 3, 4 reads back as
      // 0x04010203, and the 24-bit surface drops the 4.
      EXPECT_EQ(Px(s32, x, y), x == 1 && y == 1 ? 0x04010203u : 0u) << x << "," << y;
      EXPECT_EQ(Px(s24, x, y), x == 1 && y == 1 ? 0x010203u : 0u) << x << "," << y;
    }
}

}  // namespace
