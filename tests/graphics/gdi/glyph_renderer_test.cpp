#include "graphics/gdi/glyph_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace {

constexpr int32_t kW = 400, kH = 160;

struct Canvas {
  TargaSurface s;
  explicit Canvas(int32_t bpp = 32, int32_t w = kW, int32_t h = kH) { CreateTargaSurface(&s, 0, 0, w, h, bpp); }
  bool operator==(const Canvas& o) const {
    return s.blockSize == o.s.blockSize && memcmp(s.block, o.s.block, s.blockSize) == 0;
  }
  bool Blank() const {
    for (const uint8_t* p = s.pixels; p < s.end; ++p)
      if (*p) return false;
    return true;
  }
  // Screen rows / columns holding any ink.
  int32_t FirstInkRow() const {
    for (int32_t y = 0; y < TargaHeight(&s); ++y)
      for (int32_t x = 0; x < TargaWidth(&s); ++x)
        if (TargaPixel(&s, x, y)[3]) return y;
    return -1;
  }
  int32_t LastInkColumn() const {
    int32_t last = -1;
    for (int32_t y = 0; y < TargaHeight(&s); ++y)
      for (int32_t x = 0; x < TargaWidth(&s); ++x)
        if (TargaPixel(&s, x, y)[3] && x > last) last = x;
    return last;
  }
};

// Records the boxes shown while alive; the texts in order.
struct Boxes {
  Boxes() { MessageBoxRecorderBegin(0); }
  ~Boxes() { MessageBoxRecorderEnd(); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const MessageBoxRecord& r : MessageBoxRecorded()) out.push_back(r.text);
    return out;
  }
};

TEST(GlyphRenderer, Defaults) {
  GlyphRenderer r;
  EXPECT_EQ(r.glyphFormat, 6u);
  EXPECT_EQ(r.extraLineSpace, 1);
  EXPECT_EQ(r.lineMax, 80);
  EXPECT_EQ(r.figureMax, 38);
  EXPECT_EQ(r.bold, 0u);
  EXPECT_EQ(r.noGlyphGap, 0u);
  EXPECT_EQ(r.textColor[0], 255u);
  EXPECT_EQ(r.textColor[1], 255u);
  EXPECT_EQ(r.textColor[2], 255u);
  EXPECT_EQ(r.font.height, 16);
  EXPECT_EQ(r.font.width, 8);
  EXPECT_EQ(r.font.weight, 400);
  EXPECT_EQ(r.font.charSet, 128);
  EXPECT_EQ(r.font.quality, 1);
  EXPECT_EQ(r.font.pitchAndFamily, 0x20);
  EXPECT_STREQ(r.font.faceName, "ＭＳ ゴシック");
  for (int i = 0; i < kInsertStringCount; ++i) {
    EXPECT_EQ(r.insert[i], r.insertText[i]);
    EXPECT_EQ(r.insertText[i][0], 0);
  }
}

TEST(GlyphRenderer, SettersKeepTheirBounds) {
  GlyphRenderer r;
  r.SetTextLimits(1, 4);  // both too small: kept
  EXPECT_EQ(r.figureMax, 38);
  EXPECT_EQ(r.lineMax, 80);
  r.SetTextLimits(2, 5);
  EXPECT_EQ(r.figureMax, 2);
  EXPECT_EQ(r.lineMax, 5);
  r.SetGlyphFormat(3);
  EXPECT_EQ(r.glyphFormat, 6u);
  r.SetGlyphFormat(1);
  EXPECT_EQ(r.glyphFormat, 1u);
  r.SetFace("0123456789012345678901234567890123456789");
  EXPECT_EQ(strlen(r.font.faceName), 31u);
  r.SetColor(1, 2, 3);
  EXPECT_EQ(r.textColor[3], 255u);
}

TEST(GlyphRenderer, FontSizeTable) {
  struct Case {
    int32_t n;
    uint32_t platform;
    int32_t height, width;
  } cases[] = {
      {-3, kPlatformOther, 8, 4},  {8, kPlatformOther, 8, 4},    {11, kPlatformOther, 12, 6},
      {11, kPlatformWin9x, 13, 7}, {21, kPlatformOther, 22, 12}, {21, kPlatformWin9x, 22, 11},
      {28, kPlatformOther, 28, 16}, {31, kPlatformOther, 32, 15}, {32, kPlatformWin9x, 32, 16},
      {42, kPlatformOther, 40, 20}, {43, kPlatformOther, 48, 24}, {49, kPlatformOther, 32, 16},
      {50, kPlatformWin9x, 72, 16}, {99, kPlatformOther, 32, 16},
  };
  for (const Case& c : cases) {
    GlyphRenderer r;
    r.platformId = c.platform;
    r.SetFontSize(c.n);
    EXPECT_EQ(r.font.height, c.height) << c.n << " on " << c.platform;
    EXPECT_EQ(r.font.width, c.width) << c.n << " on " << c.platform;
  }
}

// Glyph advances: blanks take one or two char widths, characters their cell, each plus the gap.
TEST(GlyphRenderer, DrawTextReturnsTheAdvances) {
  for (uint32_t noGap : {0u, 1u}) {
    GlyphRenderer r;
    r.SetNoGlyphGap(noGap);
    Canvas c;
    int32_t advance = r.DrawText(&c.s, 0, 0, " 　Aあ");
    const int32_t cw = r.charWidth, gap = noGap ? 0 : 1;
    ASSERT_GT(cw, 0);
    EXPECT_EQ(advance, (cw + gap) + (2 * cw + gap) + (cw + gap) + (2 * cw + gap)) << noGap;
    EXPECT_FALSE(c.Blank());
  }
}

// The pixel writer: full alpha writes the colour, partial alpha mixes it in, a 32-bit target's
// alpha rises to the plotted one, alpha 0 and pixels outside the surface are left.
TEST(GlyphRenderer, PlotPixelBlendsByAlpha) {
  struct Case {
    int32_t bpp;
    uint32_t alpha;
    uint8_t before[4], after[4];
  } cases[] = {
      {24, 255, {10, 20, 30, 0}, {200, 100, 50, 0}},
      {24, 128, {10, 20, 30, 0}, {(10 * 127 >> 8) + (200 * 128 >> 8), (20 * 127 >> 8) + (100 * 128 >> 8),
                                   (30 * 127 >> 8) + (50 * 128 >> 8), 0}},
      {32, 255, {10, 20, 30, 40}, {200, 100, 50, 255}},
      {32, 64, {0, 0, 0, 100}, {200 * 64 >> 8, 100 * 64 >> 8, 50 * 64 >> 8, 100}},
      {32, 160, {0, 0, 0, 100}, {200 * 160 >> 8, 100 * 160 >> 8, 50 * 160 >> 8, 160}},
      {32, 0, {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  for (const Case& k : cases) {
    GlyphRenderer r;
    r.SetColor(50, 100, 200);  // red 50, green 100, blue 200
    Canvas c(k.bpp, 3, 3);
    const int bytes = k.bpp / 8;
    memcpy(TargaPixel(&c.s, 1, 2), k.before, (size_t)bytes);
    r.textColor[3] = k.alpha;
    r.PlotPixel(&c.s, 1, 2);
    EXPECT_EQ(memcmp(TargaPixel(&c.s, 1, 2), k.after, (size_t)bytes), 0) << k.bpp << " bpp, alpha " << k.alpha;
  }
  GlyphRenderer r;
  Canvas c(32, 3, 3);
  r.textColor[3] = 255;
  for (int32_t xy : {-1, 3}) {
    r.PlotPixel(&c.s, xy, 1);
    r.PlotPixel(&c.s, 1, xy);
  }
  EXPECT_TRUE(c.Blank());
}

// Each bitmap format turns its levels into alpha its own way; bold plots every pixel again one to
// the right.
TEST(GlyphRenderer, PutGlyphFormats) {
  struct Case {
    uint32_t format;
    uint32_t bold;
    std::vector<uint8_t> bits;  // one row, padded to 4 bytes
    std::vector<uint8_t> alphas;  // of the first columns of the row, on an empty 32-bit target
  } cases[] = {
      {kGlyphBitmap, 0, {0xA0, 0, 0, 0}, {255, 0, 255, 0}},
      {kGlyphGray8, 0, {64, 1, 0, 30}, {255, 12, 0, 128}},
      {kGlyphGray4, 0, {16, 10, 1, 0}, {255, 240, 24, 0}},
      {kGlyphGray2, 0, {4, 2, 1, 0}, {96, 48, 24, 0}},
      {kGlyphGray2, 1, {4, 0, 1, 0}, {96, 96, 24, 24}},
      {3, 0, {64, 64, 64, 64}, {0, 0, 0, 0}},
  };
  for (const Case& k : cases) {
    GlyphRenderer r;
    r.SetBold(k.bold);
    Canvas c(32, 8, 2);
    r.PutGlyph(&c.s, 1, 1, 4, 1, k.format, k.bits.data());
    for (size_t i = 0; i < k.alphas.size(); ++i)
      EXPECT_EQ(TargaPixel(&c.s, 1 + (int32_t)i, 1)[3], k.alphas[i]) << "format " << k.format << " column " << i;
    EXPECT_EQ(c.FirstInkRow(), k.alphas[0] || k.alphas[1] ? 1 : -1);
  }
}

// Draws `text` with a renderer that `prepare` set up; returns the boxes shown.
std::vector<std::string> Draw(Canvas& c, const char* text, const std::function<void(GlyphRenderer&)>& prepare,
                              GlyphRenderer* out = nullptr) {
  Boxes boxes;
  GlyphRenderer local;
  GlyphRenderer& r = out ? *out : local;
  r.SetNoGlyphGap(1);  // so that a run split by markup lands where the unsplit run would
  if (prepare) prepare(r);
  r.DrawText(&c.s, 8, 4, text);
  return boxes.Texts();
}

// Every markup code must draw exactly what the same settings made by hand draw, and show exactly
// the listed warnings.
TEST(GlyphRenderer, MarkupActsLikeTheSettings) {
  static const char kLongInsert[] = "this text is longer than an insert string may be.............";
  std::string longInsert;
  while (longInsert.size() <= (size_t)kInsertStringSize) longInsert += kLongInsert;
  struct Case {
    const char* what;
    const char* markup;
    std::function<void(GlyphRenderer&)> prepare;  // both renderers
    std::function<void(GlyphRenderer&, TargaSurface*)> reference;
    std::vector<std::string> boxes;
  };
  auto plain = [](const char* text, std::function<void(GlyphRenderer&)> set = nullptr) {
    return [text, set](GlyphRenderer& r, TargaSurface* s) {
      if (set) set(r);
      r.DrawText(s, 8, 4, text);
    };
  };
  const Case cases[] = {
      {"colour", "@MOJI_COLOR[255][0][0]Aあ", nullptr, plain("Aあ", [](GlyphRenderer& r) { r.SetColor(255, 0, 0); }), {}},
      {"colour keeps the low 8 bits", "@MOJI_COLOR[511][256][3]A", nullptr,
       plain("A", [](GlyphRenderer& r) { r.SetColor(255, 0, 3); }), {}},
      {"colour with a missing [ goes on", "@MOJI_COLOR[255]x0][0]A", nullptr,
       plain("A", [](GlyphRenderer& r) { r.SetColor(255, 0, 0); }), {"[　が有りません。"}},
      {"keys are case-sensitive", "@moji_color[255][0][0]A", nullptr, plain("[255][0][0]A"), {"制御コードがありません"}},
      {"unknown key", "A@NOPE[1]B", nullptr, plain("A[1]B"), {"制御コードがありません"}},
      {"no [ within 16 characters", "A@ABCDEFGHIJKLMNOPQ[1]B", nullptr, plain("AQ[1]B"),
       {"括弧が見あたらない。", "制御コードがありません"}},
      {"a key at the text end", "A@BOLD", nullptr, plain("A"),
       {"括弧が見あたらない。", "[　が有りません。", "]　が見あたりません。"}},
      {"size: the new font sits on the old baseline", "@FONT_SIZE[24]Aあ", nullptr,
       [](GlyphRenderer& r, TargaSurface* s) {
         r.DrawText(s, 8, 4, "");
         const int32_t oldAscent = r.ascent;
         r.SetFontSize(24);
         r.DrawText(s, 8, 4, "");
         r.DrawText(s, 8, 4 + oldAscent - r.ascent, "Aあ");
       },
       {}},
      {"bold", "@BOLD[1]Aあ", nullptr, plain("Aあ", [](GlyphRenderer& r) { r.SetBold(1); }), {}},
      {"bold off", "@BOLD[0]A", [](GlyphRenderer& r) { r.SetBold(1); }, plain("A", [](GlyphRenderer& r) { r.SetBold(0); }), {}},
      {"a number of more than 6 characters", "@LINE_MAX[0000057]AAAAAAAAAA", nullptr,
       plain("7]AAAAAAAAAA", [](GlyphRenderer& r) { r.lineMax = 5; }),
       {"]　が見あたりません。"}},
      {"line space takes effect at once", "A\n@CR[10]B\nC", nullptr,
       [](GlyphRenderer& r, TargaSurface* s) {
         r.DrawText(s, 8, 4, "A");
         const int32_t before = r.linePitch;
         r.SetLineSpace(10);
         r.DrawText(s, 8, 4 + before, "B\nC");
       },
       {}},
      {"line limit", "@LINE_MAX[4]ABCDEF", nullptr, plain("ABCD\nEF"), {}},
      {"line limit over 80 is ignored", "@LINE_MAX[81]@LINE_MAX[5]ABCDEF", nullptr, plain("ABCDE\nF"), {}},
      {"face", "@SET_FACE[IPAGothic]あ", nullptr, plain("あ", [](GlyphRenderer& r) { r.SetFace("IPAGothic"); }), {}},
      {"face of over 30 characters", "@SET_FACE[0123456789012345678901234567890]A", nullptr,
       plain("0]A"), {"]　が見あたりません。", "フォント設定で失敗した"}},
      {"insert string 15", "A@INS_STRING[15]B", [](GlyphRenderer& r) { strcpy(r.insertText[15], "XYあ"); },
       plain("AXYあB"), {}},
      {"insert number out of range", "A@INS_STRING[16]B", nullptr, plain("AB"),
       {"挿入番号が範囲を越えている", "文字列挿入ミス"}},
      {"empty insert string", "A@INS_STRING[3]B", nullptr, plain("AB"), {"挿入文字が入っていない", "文字列挿入ミス"}},
      {"insert string too long", "A@INS_STRING[2]B", [&](GlyphRenderer& r) { r.insert[2] = longInsert.c_str(); },
       plain("AB"), {"挿入文字数が範囲を越えている", "文字列挿入ミス"}},
      {"an insert string that inserts itself stops", "@INS_STRING[0]B",
       [](GlyphRenderer& r) { strcpy(r.insertText[0], "x@INS_STRING[0]"); }, plain("xxxxxxxxB"), {"文字列挿入ミス"}},
  };
  for (const Case& k : cases) {
    Canvas got, want;
    std::vector<std::string> boxes = Draw(got, k.markup, k.prepare);
    GlyphRenderer ref;
    ref.SetNoGlyphGap(1);
    if (k.prepare) k.prepare(ref);
    k.reference(ref, &want.s);
    EXPECT_FALSE(want.Blank()) << k.what;
    EXPECT_TRUE(got == want) << k.what;
    EXPECT_EQ(boxes, k.boxes) << k.what;
  }
}

TEST(GlyphRenderer, MarkupWarningsAreExclamationBoxes) {
  Boxes boxes;
  GlyphRenderer r;
  Canvas c;
  r.DrawText(&c.s, 0, 0, "@NOPE[1]");
  ASSERT_EQ(MessageBoxRecorded().size(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "Error !!");
  EXPECT_EQ(MessageBoxRecorded()[0].style, (unsigned)kMbIconExclamation);
}

// What markup sets stays in the renderer after the call; the limits that are out of range stay.
TEST(GlyphRenderer, MarkupStaysAfterTheCall) {
  GlyphRenderer r;
  Canvas c;
  Draw(c, "@MOJI_COLOR[1][2][3]@FIGURE_MAX[40]@FIGURE_MAX[41]@LINE_MAX[20]@BOLD[7]@FONT_SIZE[24]@CR[6]@SET_FACE[Foo]",
       nullptr, &r);
  EXPECT_EQ(r.textColor[0], 1u);
  EXPECT_EQ(r.textColor[1], 2u);
  EXPECT_EQ(r.textColor[2], 3u);
  EXPECT_EQ(r.figureMax, 40);
  EXPECT_EQ(r.lineMax, 20);
  EXPECT_EQ(r.bold, 1u);
  EXPECT_EQ(r.font.height, 24);
  EXPECT_EQ(r.extraLineSpace, 6);
  EXPECT_STREQ(r.font.faceName, "Foo");
  EXPECT_EQ(r.applying, 0u);
}

// Lines wrap when their cell count would pass LINE_MAX, as if a line feed stood there.
TEST(GlyphRenderer, WrapsAtLineMax) {
  std::string wide40, narrow80;
  for (int i = 0; i < 40; ++i) wide40 += "あ";
  for (int i = 0; i < 80; ++i) narrow80 += "A";
  // The same text drawn with `sameLineMax` must give the same picture.
  struct Case {
    const char* what;
    int32_t lineMax;
    std::string text;
    int32_t sameLineMax;
    std::string same;
  } cases[] = {
      {"41 full-width wrap after the 40th", 80, wide40 + "い", 80, wide40 + "\nい"},
      {"81 half-width wrap after the 80th", 80, narrow80 + "B", 80, narrow80 + "\nB"},
      {"exactly 80 cells stay on one line", 80, wide40, 200, wide40},
      {"a full-width character that would pass the limit moves down", 5, "AAAAあ", 80, "AAAA\nあ"},
      {"backslash n breaks the line", 80, "A\\nB", 80, "A\nB"},
  };
  for (const Case& k : cases) {
    Canvas got(32, 1400, 80), want(32, 1400, 80);
    GlyphRenderer a, b;
    a.SetFontSize(14);  // 16 x 8: 80 cells fit the canvas
    b.SetFontSize(14);
    a.lineMax = k.lineMax;
    b.lineMax = k.sameLineMax;
    a.DrawText(&got.s, 0, 0, k.text.c_str());
    b.DrawText(&want.s, 0, 0, k.same.c_str());
    EXPECT_TRUE(got == want) << k.what;
  }
}

// Line feeds move by extra line space + leading + height: 9 more pixels for a line space of 10.
TEST(GlyphRenderer, LineSpaceMovesLinesApart) {
  GlyphRenderer plain, spaced;
  spaced.SetLineSpace(10);
  Canvas a, b;
  plain.DrawText(&a.s, 0, 0, "\n■");
  spaced.DrawText(&b.s, 0, 0, "\n■");
  const int32_t pitch = plain.linePitch;
  ASSERT_GE(a.FirstInkRow(), 0);
  EXPECT_EQ(b.FirstInkRow() - a.FirstInkRow(), 9);
  EXPECT_EQ(spaced.linePitch, pitch + 9);
}

// A text over a small surface's edges draws there exactly what a large surface shows of it, and
// advances as far, however much of each glyph lies off the surface.
TEST(GlyphRenderer, TextOverTheEdgesDrawsWhatLiesOnTheSurface) {
  constexpr int32_t kX = 100, kY = 60, kSmallW = 40, kSmallH = 20;
  // Every start across the left and right edges, and across the top and bottom ones.
  struct Spot {
    int32_t x, y;
  };
  std::vector<Spot> spots;
  for (int32_t x = -70; x <= kSmallW; ++x) spots.push_back({x, 2});
  for (int32_t y = -kSmallH; y <= kSmallH; ++y) spots.push_back({3, y});
  for (int bold : {0, 1}) {
    for (const Spot& spot : spots) {
      GlyphRenderer small, large;
      small.SetBold(bold);
      large.SetBold(bold);
      Canvas s(32, kSmallW, kSmallH), l;
      const int32_t a = small.DrawText(&s.s, spot.x, spot.y, "あ■lW\nいAB");
      EXPECT_EQ(a, large.DrawText(&l.s, kX + spot.x, kY + spot.y, "あ■lW\nいAB"));
      int differ = 0;
      for (int32_t y = 0; y < kSmallH; ++y)
        for (int32_t x = 0; x < kSmallW; ++x) differ += memcmp(TargaPixel(&s.s, x, y), TargaPixel(&l.s, kX + x, kY + y), 4) != 0;
      EXPECT_EQ(differ, 0) << "at " << spot.x << "," << spot.y << (bold ? " bold" : "");
    }
  }
}

TEST(GlyphRenderer, BoldIsOnePixelWider) {
  for (const char* text : {"l", "■", "W"}) {
    GlyphRenderer thin, thick;
    thick.SetBold(1);
    Canvas a, b;
    thin.DrawText(&a.s, 4, 4, text);
    thick.DrawText(&b.s, 4, 4, text);
    ASSERT_GE(a.LastInkColumn(), 0) << text;
    EXPECT_EQ(b.LastInkColumn(), a.LastInkColumn() + 1) << text;
  }
}

TEST(GlyphRenderer, RefusesTextsOverTheLimit) {
  GlyphRenderer r;
  r.lineMax = 5120;  // one long line of blanks after the A
  std::string text = "A" + std::string(kGlyphTextMaxBytes - 1, ' ');
  {
    Boxes boxes;
    Canvas c;
    EXPECT_GT(r.DrawText(&c.s, 0, 0, text.c_str()), 0);
    EXPECT_FALSE(c.Blank());
    EXPECT_TRUE(boxes.Texts().empty());
  }
  text += " ";
  Boxes boxes;
  Canvas c;
  EXPECT_EQ(r.DrawText(&c.s, 0, 0, text.c_str()), 0);
  EXPECT_TRUE(c.Blank());
  ASSERT_EQ(MessageBoxRecorded().size(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "Glyph ERR");
  EXPECT_EQ(MessageBoxRecorded()[0].text, "文字数が5120以上です");
}

// Sixteen insert strings that each insert all sixteen, to the nesting limit, would draw 16 to the
// eighth power strings. All the insertions of one text add at most as much as a text may hold; the
// rest are refused with the insertion warning.
TEST(GlyphRenderer, InsertionsThatInsertEachOtherStayBounded) {
  GlyphRenderer r;
  r.lineMax = 5120;
  std::string all = "ab";
  for (int i = 0; i < kInsertStringCount; ++i) all += "@INS_STRING[" + std::to_string(i) + "]";
  ASSERT_LE(all.size(), (size_t)kInsertStringSize);
  for (int i = 0; i < kInsertStringCount; ++i) strcpy(r.insertText[i], all.c_str());
  Boxes boxes;
  Canvas c;
  const int32_t drawn = r.DrawText(&c.s, 0, 0, "@INS_STRING[0]");
  const int32_t glyphs = kGlyphTextMaxBytes / (int32_t)all.size() * 2;  // "ab" of each string drawn
  EXPECT_GE(drawn, glyphs * r.charWidth);
  EXPECT_LE(drawn, (glyphs + 2) * (r.charWidth + 1));
  const std::vector<std::string> texts = boxes.Texts();
  EXPECT_LT(texts.size(), 400u);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "文字列挿入ミス"), (long)texts.size());

  // The next text has the whole allowance again.
  Canvas d;
  EXPECT_EQ(r.DrawText(&d.s, 0, 0, "@INS_STRING[0]"), drawn);
}

TEST(GlyphRenderer, DrawTextFFormats) {
  GlyphRenderer a, b;
  Canvas got, want;
  EXPECT_EQ(a.DrawTextF(&got.s, 3, 5, "%d:%s", 42, "あ"), 1);
  b.DrawText(&want.s, 3, 5, "42:あ");
  EXPECT_TRUE(got == want);
}

// Text that ends in a lead byte draws what comes before it and reads nothing behind the end.
TEST(GlyphRenderer, ALeadByteAtTheEndStandsAlone) {
  GlyphRenderer a, b;
  Canvas got, want;
  a.DrawText(&got.s, 0, 0, "A\x82");
  b.DrawText(&want.s, 0, 0, "A");
  EXPECT_FALSE(got.Blank());
  EXPECT_EQ(a.penX, b.penX + a.charWidth);
}

}  // namespace
