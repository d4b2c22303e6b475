// The glyph stepper: where each character lands, what a step covers, and the ruby-line scan.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "graphics/gdi/glyph_text.h"
#include "scenario/message_text.h"
#include "scenario/script_scene.h"

namespace {

bool SamePixels(const DibSurface& a, const DibSurface& b) {
  return a.width == b.width && a.height == b.height &&
         std::memcmp(a.bits, b.bits, (size_t)a.stride * (uint32_t)a.height) == 0;
}

class MessageTextTest : public ::testing::Test {
 protected:
  void SetUp() override { scene_ = std::make_unique<ScriptScene>(); }

  // Puts the text at the start of a window message.
  void Begin(const char* text) {
    text_ = text;
    scene_->messageText = text_.c_str();
    scene_->textX = kMessageTextLeft;
    scene_->textY = 20;
    scene_->textDone = 0;
    scene_->lineIndex = 0;
    ScanRubyLines(*scene_, scene_->messageText);
  }
  int Remaining() const { return (int)(text_.c_str() + text_.size() - scene_->messageText); }

  std::unique_ptr<ScriptScene> scene_;
  std::string text_;
};

// Each step draws at most one character; breaks go on to the next character in the same step.
// The pixels must equal the pieces drawn by hand where the rules put them.
TEST_F(MessageTextTest, StepsPlaceCharactersWhereTheRulesSay) {
  const int32_t L = kMessageTextLeft, Y = 20;
  struct Case {
    const char* what;
    const char* text;
    int steps;        // steps until the end is reported, the reporting step included
    int32_t x, y;     // the position after the last step
    void (*pieces)(TextStyle*, DibSurface*);
  } cases[] = {
      {"full and half width", "あA", 3, L + 24 + 12, Y,
       [](TextStyle* t, DibSurface* s) {
         DrawGlyphText(t, s, kMessageTextLeft, 20, "あ");
         DrawGlyphText(t, s, kMessageTextLeft + 24, 20, "A");
       }},
      {"LF breaks and draws in one step", "あ\nい", 3, L + 24, Y + 32,
       [](TextStyle* t, DibSurface* s) {
         DrawGlyphText(t, s, kMessageTextLeft, 20, "あ");
         DrawGlyphText(t, s, kMessageTextLeft, 20 + 32, "い");
       }},
      {"CR LF and the two characters \\n", "あ\r\nい\\nう", 4, L + 24, Y + 64,
       [](TextStyle* t, DibSurface* s) {
         DrawGlyphText(t, s, kMessageTextLeft, 20, "あ");
         DrawGlyphText(t, s, kMessageTextLeft, 20 + 32, "い");
         DrawGlyphText(t, s, kMessageTextLeft, 20 + 64, "う");
       }},
      {"ruby over the next character; its line starts h/2 lower", "あ\n{かん}漢", 3, L + 24, Y + 40,
       [](TextStyle* t, DibSurface* s) {
         DrawGlyphText(t, s, kMessageTextLeft, 20, "あ");
         DrawGlyphText(t, s, kMessageTextLeft, 20 + 40, "漢");
         DrawRubyText(t, s, kMessageTextLeft, 20 + 40, "かん");
       }},
      {"tab and \\t move four cells", "\tA\\tB", 5, L + 48 + 12 + 48 + 12, Y,
       [](TextStyle* t, DibSurface* s) {
         DrawGlyphText(t, s, kMessageTextLeft + 48, 20, "A");
         DrawGlyphText(t, s, kMessageTextLeft + 48 + 12 + 48, 20, "B");
       }},
      {"\\\\ draws a backslash, other escapes vanish", "\\\\\\qA", 4, L + 24, Y,
       [](TextStyle* t, DibSurface* s) {
         DrawGlyphText(t, s, kMessageTextLeft, 20, "\\");
         DrawGlyphText(t, s, kMessageTextLeft + 12, 20, "A");
       }},
      {"\\0 ends the text there", "A\\0B", 2, L + 12, Y,
       [](TextStyle* t, DibSurface* s) { DrawGlyphText(t, s, kMessageTextLeft, 20, "A"); }},
      {"a lone } and a { without } are skipped", "}A{B", 5, L + 24, Y,
       [](TextStyle* t, DibSurface* s) {
         DrawGlyphText(t, s, kMessageTextLeft, 20, "A");
         DrawGlyphText(t, s, kMessageTextLeft + 12, 20, "B");
       }},
      {"a backslash that ends the text", "A\\", 3, L + 12, Y,
       [](TextStyle* t, DibSurface* s) { DrawGlyphText(t, s, kMessageTextLeft, 20, "A"); }},
  };
  for (const Case& c : cases) {
    DibSurface got, want;
    got.CreateDibSurface(300, 140, 32);
    want.CreateDibSurface(300, 140, 32);
    Begin(c.text);
    int steps = 0, result = 0;
    while (!result && steps < 20) {
      result = DrawGlyphStep(*scene_, &got);
      ++steps;
    }
    TextStyle style;
    TextStyleInit(&style);
    c.pieces(&style, &want);
    EXPECT_EQ(steps, c.steps) << c.what;
    EXPECT_EQ(scene_->textX, c.x) << c.what;
    EXPECT_EQ(scene_->textY, c.y) << c.what;
    EXPECT_EQ(scene_->textDone, 1u) << c.what;
    EXPECT_TRUE(SamePixels(got, want)) << c.what;
    // A finished text stays finished.
    EXPECT_EQ(DrawGlyphStep(*scene_, &got), 1) << c.what;
  }
}

TEST_F(MessageTextTest, EndingStepLeavesThePointerOnTheEnd) {
  Begin("A\\0B");
  DibSurface s;
  s.CreateDibSurface(64, 32, 32);
  EXPECT_EQ(DrawGlyphStep(*scene_, &s), 0);
  EXPECT_EQ(DrawGlyphStep(*scene_, &s), 1);
  EXPECT_EQ(Remaining(), 3);  // still on "\0B"
}

TEST_F(MessageTextTest, RubyScanMarksTheFirstFourLines) {
  struct Case {
    const char* text;
    uint32_t flags[4];
  } cases[] = {
      {"{a}b\nc\r\n{d}e", {1, 0, 1, 0}},
      {"a\\n{b}c", {0, 1, 0, 0}},
      {"\\{a}\n\n\n\n{b}c", {0, 0, 0, 0}},   // an escaped brace, and a fifth line untracked
      {"漢{か}字", {1, 0, 0, 0}},
      {"", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::fill(std::begin(scene_->rubyLines), std::end(scene_->rubyLines), 7u);
    ScanRubyLines(*scene_, c.text);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(scene_->rubyLines[i], c.flags[i]) << c.text << " line " << i;
  }
}

// A double-byte character whose trail byte is "}" is not the end of a ruby group.
TEST_F(MessageTextTest, RubyCloseIsSearchedByWholeCharacters) {
  std::string text = "{";
  text += "\x83\x7D";  // a katakana whose trail byte is "}"
  text += "}A";
  Begin(text.c_str());
  DibSurface s;
  s.CreateDibSurface(200, 64, 32);
  EXPECT_EQ(DrawGlyphStep(*scene_, &s), 0);
  EXPECT_EQ(scene_->textX, kMessageTextLeft + 12);  // "A" with its ruby, in one step
  EXPECT_EQ(Remaining(), 0);
}

}  // namespace
