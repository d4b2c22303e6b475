/*
 * Checks text drawing on 24 bpp surfaces, mostly by comparing pictures rather than coordinates.
 * The layout tests draw a string with ControlOut on one surface and, on an equal one, the single
 * pieces with DrawGlyphText and DrawRubyText at positions worked out by hand; SamePixels then
 * demands identical rows. DrawGlyphText is therefore the yardstick, and it has its own tests for
 * shadow, refusals and return values. The last test compares a whole message with a stored bitmap,
 * which also catches changes that would move both sides of the other comparisons alike.
 */
#include "graphics/gdi/glyph_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "dib_test_util.h"
#include "platform/message_box.h"
#include "support/test_support.h"

using dibtest::Make;
using dibtest::Px;
using dibtest::SamePixels;

namespace {

// Not black, because the default style draws a black shadow that would vanish on a black surface
// and go uncompared.
constexpr uint32_t kBackground = 0x203040;

TextStyle DefaultStyle() {
  TextStyle s;
  TextStyleInit(&s);
  return s;
}

// Draws with `draw` onto a fresh background surface.
template <class F>
void Render(DibSurface& s, int32_t w, int32_t h, F draw) {
  Make(s, w, h, 24, kBackground);
  draw(s);
}

TEST(GlyphText, DefaultStyle) {
  TextStyle s = DefaultStyle();
  EXPECT_EQ(s.font.height, 24);
  EXPECT_EQ(s.font.width, 12);
  EXPECT_EQ(s.font.weight, 400);
  EXPECT_EQ(std::string(s.font.faceName), "ＭＳ ゴシック");
  EXPECT_EQ(s.colour, 0xFFFFFFu);
  EXPECT_EQ(s.shadowColour, 0u);
  EXPECT_EQ(s.shadowOn, 1u);
  EXPECT_EQ(s.lineSpacing, 4);
  // Setting only the height derives the width as half of it, rounded down: 33 gives 16.
  // SetTextStyleSize takes both as given.
  SetTextStyleHeight(&s, 33);
  EXPECT_EQ(s.font.width, 16);
  SetTextStyleSize(&s, 10, 20);
  EXPECT_EQ(s.font.width, 10);
  EXPECT_EQ(s.font.height, 20);
}

// The shadow is the glyph again, offset right and down by ((h / 2) + w) / 16, at least 1.
TEST(GlyphText, ShadowOffsetGrowsWithTheFont) {
  struct Case {
    // Worked out: (12 + 12) / 16 = 1, (24 + 24) / 16 = 3, and (6 + 6) / 16 = 0, which is raised to
    // 1.
    int32_t w, h, offset;
  } cases[] = {{12, 24, 1}, {24, 48, 3}, {6, 12, 1}};
  for (const Case& c : cases) {
    TextStyle style = DefaultStyle();
    SetTextStyleSize(&style, c.w, c.h);
    style.colour = 0x00FF00;      // green text
    style.shadowColour = 0x0000FF;  // red shadow (colour references: red in the low byte)
    DibSurface s;
    Make(s, 4 * c.h, 2 * c.h, 24, 0);
    ASSERT_EQ(DrawGlyphText(&style, &s, 4, 4, "■"), 1);
    int32_t textRight = -1, textBottom = -1, shadowRight = -1, shadowBottom = -1;
    for (int32_t y = 0; y < s.height; ++y)
      for (int32_t x = 0; x < s.width; ++x) {
        uint32_t p = Px(s, x, y);
        // Px returns 0xRRGGBB, so the red shadow shows up in the high byte here although its
        // colour reference has red in the low one. The glyph may cover part of its shadow, but the
        // shadow's right and bottom edges stick out and stay measurable.
        if (p & 0x00FF00) textRight = std::max(textRight, x), textBottom = std::max(textBottom, y);
        if (p & 0xFF0000) shadowRight = std::max(shadowRight, x), shadowBottom = std::max(shadowBottom, y);
      }
    ASSERT_GE(textRight, 0);
    EXPECT_EQ(shadowRight - textRight, c.offset) << c.w << "x" << c.h;
    EXPECT_EQ(shadowBottom - textBottom, c.offset) << c.w << "x" << c.h;
  }
}

// Laid-out text must give exactly the pixels of the same pieces drawn one by one where the layout
// rules put them.
TEST(GlyphText, LayoutPlacesPiecesWhereTheRulesSay) {
  TextStyle st = DefaultStyle();
  // The piece functions are plain function pointers and cannot capture these, so they repeat 10
  // and 20 as literals; change both together.
  const int32_t x = 10, y = 20;
  struct Case {
    const char* what;
    const char* text;
    void (*pieces)(TextStyle*, DibSurface*);
  } cases[] = {
      {"blank advances the pen", "A B",
       [](TextStyle* t, DibSurface* s) {
         DrawGlyphText(t, s, 10, 20, "A");
         // "A" and the blank take one 12-pixel half-width cell each, so "B" starts 24 further on.
         DrawGlyphText(t, s, 10 + 24, 20, "B");
       }},
      {"full-width blank", "あ　い",
       [](TextStyle* t, DibSurface* s) {
         DrawGlyphText(t, s, 10, 20, "あ");
         DrawGlyphText(t, s, 10 + 48, 20, "い");
       }},
      {"tab at the line start: 4 cells", "\tX", [](TextStyle* t, DibSurface* s) { DrawGlyphText(t, s, 10 + 96, 20, "X"); }},
      {"tab at cell 5: to cell 8", "あいうえお\tX",
       [](TextStyle* t, DibSurface* s) {
         DrawGlyphText(t, s, 10, 20, "あいうえお");
         // Tab cells are as wide as a full-width character, 24 pixels. Five characters fill cells
         // 0 to 4, and the next multiple of four is cell 8.
         DrawGlyphText(t, s, 10 + 8 * 24, 20, "X");
       }},
      {"ruby over the next character", "{かな}漢",
       [](TextStyle* t, DibSurface* s) {
         // Ruby gets the same position as the character it belongs to, and the first line is not
         // lowered for it.
         DrawRubyText(t, s, 10, 20, "かな");
         DrawGlyphText(t, s, 10, 20, "漢");
       }},
      {"a line with ruby starts h/2 lower", "あ\r\n{か}い",
       [](TextStyle* t, DibSurface* s) {
         DrawGlyphText(t, s, 10, 20, "あ");
         // Line spacing 4 plus height 24 lead to the next line; the further 12 is half the height,
         // added because this line has ruby.
         DrawRubyText(t, s, 10, 20 + 4 + 24 + 12, "か");
         DrawGlyphText(t, s, 10, 20 + 4 + 24 + 12, "い");
       }},
      {"a line without ruby", "あ\nい\n",
       [](TextStyle* t, DibSurface* s) {
         DrawGlyphText(t, s, 10, 20, "あ");
         DrawGlyphText(t, s, 10, 20 + 28, "い");
       }},
      {"an open brace alone is skipped", "{あい", [](TextStyle* t, DibSurface* s) { DrawGlyphText(t, s, 10, 20, "あい"); }},
  };
  for (const Case& c : cases) {
    DibSurface got, want;
    Render(got, 320, 100, [&](DibSurface& s) { ControlOut(&st, &s, x, y, c.text); });
    Render(want, 320, 100, [&](DibSurface& s) { c.pieces(&st, &s); });
    EXPECT_TRUE(SamePixels(got, want)) << c.what;
  }
  EXPECT_EQ(st.font.width, 12);  // ruby restored the style
  EXPECT_EQ(st.font.height, 24);
}

TEST(GlyphText, LoneClosingBraceIsReportedAndSkipped) {
  TextStyle st = DefaultStyle();
  MessageBoxRecorderBegin(0);
  DibSurface got, want;
  Render(got, 120, 40, [&](DibSurface& s) { EXPECT_EQ(ControlOut(&st, &s, 0, 0, "あ}い"), 1); });
  // Drawn as one unbroken run, so the brace must take up no width either.
  Render(want, 120, 40, [&](DibSurface& s) { DrawGlyphText(&st, &s, 0, 0, "あい"); });
  ASSERT_EQ(MessageBoxRecorded().size(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "ControlOut");
  EXPECT_EQ(MessageBoxRecorded()[0].text, "ERROR : }");
  MessageBoxRecorderEnd();
  EXPECT_TRUE(SamePixels(got, want));
}

TEST(GlyphText, LongRunsAreDrawnInPiecesAtTheRightPlaces) {
  TextStyle st = DefaultStyle();
  std::string text;
  // The pattern repeats every three characters, so a piece shifted by one or two characters
  // changes the picture.
  for (int i = 0; i < 300; ++i) text += (i % 3) ? "漢" : "字";
  DibSurface got, want;
  // 300 characters of 24 pixels, with 8 to spare for the start at 2 and the shadow on the right.
  Render(got, 300 * 24 + 8, 30, [&](DibSurface& s) { ControlOut(&st, &s, 2, 2, text.c_str()); });
  Render(want, 300 * 24 + 8, 30, [&](DibSurface& s) { DrawGlyphText(&st, &s, 2, 2, text.c_str()); });
  EXPECT_TRUE(SamePixels(got, want));
}

TEST(GlyphText, RefusesEmptyTargetsAndTexts) {
  TextStyle st = DefaultStyle();
  DibSurface empty, s;
  s.CreateDibSurface(10, 10, 24);
  EXPECT_EQ(DrawGlyphText(&st, &empty, 0, 0, "A"), 0);
  EXPECT_EQ(DrawGlyphText(&st, &s, 0, 0, ""), 0);
  EXPECT_EQ(DrawGlyphText(&st, &s, 0, 0, nullptr), 0);
  EXPECT_EQ(DrawRubyText(&st, &empty, 0, 0, "か"), 0);
  // A refused ruby call must leave the style's font size as it was too.
  EXPECT_EQ(st.font.width, 12);
  // Off the surface nothing is written, and the call still succeeds.
  EXPECT_EQ(DrawGlyphText(&st, &s, -500, 900, "漢字"), 1);
}

TEST(GlyphText, MeasureAddsTheAdvances) {
  TextStyle st = DefaultStyle();
  GlyphSize size{};
  ASSERT_EQ(MeasureGlyphText(&st.font, "あA ", &size), 1);
  // 24 for the full-width character and 12 each for "A" and the blank; a trailing blank counts.
  EXPECT_EQ(size.cx, 48);
  EXPECT_EQ(size.cy, 24);
}

// A two-line message with ruby, shadow and a tab, kept as a picture. A change in glyph placement
// shows here. Regenerate on purpose with QK_REGENERATE_GOLDEN=1.
TEST(GlyphText, MessageMatchesTheGoldenImage) {
  TextStyle st = DefaultStyle();
  DibSurface got;
  // The second line has no ruby, so it starts at 18 + 28 = 46 and ends at 70, inside the 76 rows.
  Render(got, 280, 76, [&](DibSurface& s) {
    ControlOut(&st, &s, 8, 18, "{かん}漢{じ}字の\tテスト、Ruby!\r\n二行目　ＡＢＣ\tabc");
  });
  const std::string golden = qktest::TestDataDir() + "/graphics/gdi/control_out_golden.bmp";
  const char* regenerate = std::getenv("QK_REGENERATE_GOLDEN");
  if (regenerate && *regenerate == '1') {
    void* block = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(got.SaveDibSurface(&block, &size, 0), 1);
    ASSERT_TRUE(qktest::WriteHostFile(golden, std::string((char*)block, size)));
    free(block);
    // Skipped rather than passed, since nothing was compared in this run.
    GTEST_SKIP() << "golden image written: " << golden;
  }
  std::string file = qktest::ReadHostFile(golden);
  ASSERT_FALSE(file.empty()) << "missing " << golden << " (run with QK_REGENERATE_GOLDEN=1)";
  DibSurface want;
  ASSERT_EQ(want.LoadDibSurface(file.data(), (uint32_t)file.size()), 1);
  int differing = 0;
  // The size conditions keep Px inside both surfaces. If the sizes differ, no pixel is counted and
  // SamePixels below reports the mismatch, so the failure message can say 0 pixels.
  for (int32_t y = 0; y < got.height && want.height == got.height; ++y)
    for (int32_t x = 0; x < got.width && want.width == got.width; ++x) differing += Px(got, x, y) != Px(want, x, y);
  if (differing || !SamePixels(got, want)) {
    void* block = nullptr;
    uint32_t size = 0;
    got.SaveDibSurface(&block, &size, 0);
    const char* dir = std::getenv("QK_BUILD_DIR");
    std::string actual = std::string(dir ? dir : ".") + "/control_out_actual.bmp";
    qktest::WriteHostFile(actual, std::string((char*)block, size));
    free(block);
    ADD_FAILURE() << differing << " pixels differ from " << golden << "; this run's picture: " << actual;
  }
}

}  // namespace
