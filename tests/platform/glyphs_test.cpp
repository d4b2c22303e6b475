#include "platform/glyphs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

LogFont Font(const char* face, int32_t height, int32_t width, int32_t weight = 400) {
  LogFont f{};
  f.height = height;
  f.width = width;
  f.weight = weight;
  f.charSet = 128;
  f.pitchAndFamily = 0x20;
  strncpy(f.faceName, face, sizeof f.faceName - 1);
  return f;
}

struct Glyph {
  int32_t size;
  GlyphMetrics gm;
  std::vector<uint8_t> bits;
};

Glyph Get(GlyphFont* font, uint32_t code, uint32_t format = kGlyphGray8) {
  Glyph g{};
  g.size = GlyphGetOutline(font, code, format, &g.gm, 0, nullptr);
  if (g.size > 0) {
    g.bits.resize(g.size);
    EXPECT_EQ(GlyphGetOutline(font, code, format, &g.gm, (uint32_t)g.size, g.bits.data()), g.size);
  }
  return g;
}

const uint32_t kHiraganaA = 0x82A0;  // あ

TEST(Glyphs, FaceIsResolvedAndNamedOnStderr) {
  testing::internal::CaptureStderr();
  LogFont f = Font("ＭＳ 明朝", 24, 12);  // a name no other test asks for
  GlyphFont* font = GlyphFontCreate(&f);
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_NE(font, nullptr) << "no Japanese fixed-pitch font installed";
  EXPECT_NE(err.find("glyphs:"), std::string::npos) << err;
  EXPECT_NE(err.find(".tt"), std::string::npos) << err;  // the file it took
  GlyphFontDelete(font);

  // Asked again, the same name is not announced a second time.
  testing::internal::CaptureStderr();
  font = GlyphFontCreate(&f);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  GlyphFontDelete(font);
}

// A font is made once for a face, size and weight: asked again (also after being let go) it is
// the same font; another size is another font.
TEST(Glyphs, AFontIsMadeOncePerFaceSizeAndWeight) {
  LogFont f = Font("ＭＳ ゴシック", 20, 10);
  GlyphFont* a = GlyphFontCreate(&f);
  ASSERT_NE(a, nullptr);
  GlyphFont* b = GlyphFontCreate(&f);
  EXPECT_EQ(b, a);
  GlyphFontDelete(b);
  GlyphFontDelete(a);
  EXPECT_EQ(GlyphFontCreate(&f), a);
  EXPECT_GT(Get(a, kHiraganaA).size, 0);
  LogFont bigger = Font("ＭＳ ゴシック", 22, 11), bold = Font("ＭＳ ゴシック", 20, 10, 700);
  GlyphFont* c = GlyphFontCreate(&bigger);
  GlyphFont* d = GlyphFontCreate(&bold);
  EXPECT_NE(c, a);
  EXPECT_NE(d, a);
  GlyphFontDelete(a);
  GlyphFontDelete(c);
  GlyphFontDelete(d);

  // Two names the system does not know stand for the same installed face: one font serves both.
  LogFont first = Font("無い書体その一", 20, 10), second = Font("無い書体その二", 20, 10);
  GlyphFont* e = GlyphFontCreate(&first);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(GlyphFontCreate(&second), e);
  GlyphFontDelete(e);
  GlyphFontDelete(e);
}

TEST(Glyphs, CellMetricsFollowTheRequest) {
  struct Case {
    int32_t height, width;
  } cases[] = {{24, 12}, {12, 6}, {48, 24}, {16, 8}};
  for (const Case& c : cases) {
    LogFont f = Font("ＭＳ ゴシック", c.height, c.width);
    GlyphFont* font = GlyphFontCreate(&f);
    ASSERT_NE(font, nullptr);
    GlyphTextMetrics tm;
    GlyphFontGetMetrics(font, &tm);
    EXPECT_EQ(tm.height, c.height);
    EXPECT_EQ(tm.ascent + tm.descent, c.height);
    EXPECT_GT(tm.ascent, c.height / 2);
    EXPECT_EQ(tm.aveCharWidth, c.width);
    EXPECT_GE(tm.maxCharWidth, 2 * c.width);
    // Fixed pitch: a half-width letter advances one width, a full-width character two.
    EXPECT_EQ(Get(font, 'A').gm.cellIncX, c.width) << c.height;
    EXPECT_EQ(Get(font, kHiraganaA).gm.cellIncX, 2 * c.width) << c.height;
    GlyphFontDelete(font);
  }
}

TEST(Glyphs, Gray8BitmapHas65LevelsInPaddedRows) {
  LogFont f = Font("ＭＳ ゴシック", 24, 12);
  GlyphFont* font = GlyphFontCreate(&f);
  ASSERT_NE(font, nullptr);
  Glyph g = Get(font, kHiraganaA);
  ASSERT_GT(g.size, 0);
  uint32_t pitch = (g.gm.blackBoxX + 3) & ~3u;
  EXPECT_EQ((uint32_t)g.size, pitch * g.gm.blackBoxY);
  EXPECT_LE(g.gm.blackBoxX, 24u);
  EXPECT_LE(g.gm.originY, 21);
  uint8_t maxLevel = 0;
  bool partial = false;
  for (uint32_t y = 0; y < g.gm.blackBoxY; ++y)
    for (uint32_t x = 0; x < pitch; ++x) {
      uint8_t v = g.bits[y * pitch + x];
      if (x >= g.gm.blackBoxX) {
        EXPECT_EQ(v, 0) << "padding";
      }
      maxLevel = v > maxLevel ? v : maxLevel;
      partial |= v > 0 && v < 64;
    }
  EXPECT_EQ(maxLevel, 64);
  EXPECT_TRUE(partial) << "anti-aliased edges";

  // The coarser formats scale the same coverage; the one-bit format packs eight pixels a byte.
  Glyph g4 = Get(font, kHiraganaA, kGlyphGray4);
  for (uint8_t v : g4.bits) EXPECT_LE(v, 16);
  Glyph g1 = Get(font, kHiraganaA, kGlyphBitmap);
  EXPECT_EQ((uint32_t)g1.size, ((g1.gm.blackBoxX + 7) / 8 + 3) / 4 * 4 * g1.gm.blackBoxY);

  // Too small a buffer and unknown formats are errors.
  GlyphMetrics gm;
  std::vector<uint8_t> small(4);
  EXPECT_EQ(GlyphGetOutline(font, kHiraganaA, kGlyphGray8, &gm, 4, small.data()), kGlyphError);
  EXPECT_EQ(GlyphGetOutline(font, kHiraganaA, 2, &gm, 0, nullptr), kGlyphError);
  GlyphFontDelete(font);
}

// 田 is all straight strokes: grid-fitted, each stroke covers whole pixels, down to the heights of
// the battle's skill and item windows (a blurred stroke spreads over two half-covered columns).
TEST(Glyphs, StraightStrokesCoverWholePixelsAtSmallSizes) {
  const uint32_t kField = 0x9363;  // 田
  for (int32_t height : {9, 11, 16}) {
    LogFont f = Font("ＭＳ ゴシック", height, height / 2);
    GlyphFont* font = GlyphFontCreate(&f);
    ASSERT_NE(font, nullptr);
    Glyph g = Get(font, kField);
    ASSERT_GT(g.size, 0);
    const uint32_t pitch = (g.gm.blackBoxX + 3) & ~3u;
    int ink = 0, whole = 0;
    for (uint32_t y = 0; y < g.gm.blackBoxY; ++y)
      for (uint32_t x = 0; x < g.gm.blackBoxX; ++x) {
        ink += g.bits[y * pitch + x] > 0;
        whole += g.bits[y * pitch + x] == 64;
      }
    EXPECT_GT(whole * 10, ink * 9) << "height " << height << ": " << whole << " of " << ink << " inked pixels whole";
    GlyphFontDelete(font);
  }
}

TEST(Glyphs, BlanksHaveAnAdvanceButNoBitmap) {
  LogFont f = Font("ＭＳ ゴシック", 24, 12);
  GlyphFont* font = GlyphFontCreate(&f);
  ASSERT_NE(font, nullptr);
  Glyph space = Get(font, ' ');
  EXPECT_EQ(space.size, 0);
  EXPECT_EQ(space.gm.cellIncX, 12);
  Glyph wide = Get(font, 0x8140);  // full-width space
  EXPECT_EQ(wide.size, 0);
  EXPECT_EQ(wide.gm.cellIncX, 24);
  GlyphFontDelete(font);
}

TEST(Glyphs, BoldIsEmboldenedWhenTheFaceHasNone) {
  LogFont normal = Font("ＭＳ ゴシック", 24, 12, 400), bold = Font("ＭＳ ゴシック", 24, 12, 700);
  GlyphFont* a = GlyphFontCreate(&normal);
  GlyphFont* b = GlyphFontCreate(&bold);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  Glyph ga = Get(a, 'l'), gb = Get(b, 'l');
  uint32_t inkA = 0, inkB = 0;
  for (uint8_t v : ga.bits) inkA += v;
  for (uint8_t v : gb.bits) inkB += v;
  EXPECT_GT(inkB, inkA * 5 / 4);
  EXPECT_GE(gb.gm.blackBoxX, ga.gm.blackBoxX + 1);
  GlyphFontDelete(a);
  GlyphFontDelete(b);
}

}  // namespace
