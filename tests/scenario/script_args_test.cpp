// The argument readers of statements and commands.
#include "scenario/script_args.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/message_box.h"
#include "scenario/script_parser.h"
#include "scenario/script_scene.h"
#include "script_fixture.h"

namespace scripttest {
namespace {

class ArgsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageBoxRecorderBegin(0);
    std::snprintf(scene_->scriptName, sizeof scene_->scriptName, "S");
    scene_->currentLine = 4;
  }
  void TearDown() override { MessageBoxRecorderEnd(); }

  // Points the scene's text at text (kept alive by the test) and returns its start.
  const char* Text(const std::string& text) {
    // The copy comes first because the scene's pointers go into text_, not into the argument,
    // which may be a temporary. A further call replaces the string, so a position from an earlier
    // call must not be used after it.
    text_ = text;
    scene_->textStart = text_.c_str();
    scene_->textEnd = text_.c_str() + text_.size();
    scene_->textSize = (uint32_t)text_.size();
    return scene_->textStart;
  }

  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const MessageBoxRecord& box : MessageBoxRecorded()) texts.push_back(box.text);
    return texts;
  }

  std::unique_ptr<ScriptScene> scene_ = std::make_unique<ScriptScene>();
  std::string text_;
};

// Capacity counts the terminator: with 4, "[abc]" just fits, while "[abcd]" gives 0 and an empty
// value yet moves pos behind its bracket. A missing "[" or "]" also gives 0 but leaves pos where
// it was.
TEST_F(ArgsTest, BracketString) {
  struct Case {
    const char* text;
    int capacity;
    int result;
    const char* value;
    const char* rest;
  };
  const Case cases[] = {
      {"[abc][d]", 16, 1, "abc", "[d]"},
      {"[\r\nabc]", 16, 1, "abc", ""},
      {"[‐x]", 16, 1, "‐x", ""},  // a double-byte character whose trail byte is "]"
      {"[abcd]", 4, 0, "", ""},    // too long: emptied, and passed
      {"[abc]", 4, 1, "abc", ""},
      {"x[abc]", 16, 0, "", "x[abc]"},
      {"[abc", 16, 0, "", "[abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const char* pos = c.text;
    // Filled beforehand so that the failing cases show the reader emptying the buffer itself. Its
    // 16 bytes match the largest capacity in the table.
    char value[16] = "junk";
    EXPECT_EQ(ReadBracketString(value, pos, c.capacity), c.result);
    EXPECT_STREQ(value, c.value);
    EXPECT_STREQ(pos, c.rest);
  }
}

// Blanks before the sign are skipped and reading stops at the first character that is no digit, so
// "[ -34x]" gives -34 and "[abc]" succeeds with 0. Seventeen digits or a missing bracket fail.
TEST_F(ArgsTest, BracketInt) {
  struct Case {
    const char* text;
    int result;
    int32_t value;
  };
  const Case cases[] = {{"[12]", 1, 12}, {"[ -34x]", 1, -34}, {"[+7]", 1, 7}, {"[abc]", 1, 0},
                        {"[12345678901234567]", 0, 0}, {"12", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const char* pos = c.text;
    // No case expects 99, so an expected 0 shows that a failing read writes the value too.
    int32_t value = 99;
    EXPECT_EQ(ReadBracketInt(&value, pos), c.result);
    EXPECT_EQ(value, c.value);
  }
}

TEST_F(ArgsTest, KeyedArguments) {
  // A text that starts with a key letter reads as that keyed argument, the way the scripts have it.
  const char* pos = "[Vanilla][N3];";
  EXPECT_STREQ(ReadKeyedText(pos, 'V'), "anilla");
  EXPECT_STREQ(pos, "[N3];");
  EXPECT_EQ(ReadKeyedInt(pos, 'N'), 3);
  EXPECT_STREQ(pos, ";");

  pos = "[voice01]";
  EXPECT_STREQ(ReadKeyedText(pos, 'V'), "oice01");  // the lower-case key counts too
  pos = "[Xtext]";
  // A different key gives an empty text and leaves pos alone, so another reader can still try the
  // same bracket.
  EXPECT_STREQ(ReadKeyedText(pos, 'V'), "");
  EXPECT_STREQ(pos, "[Xtext]");
  EXPECT_EQ(ReadKeyedInt(pos, 'N'), -1);
  pos = "[\r\nV]";
  EXPECT_STREQ(ReadKeyedText(pos, 'V'), "");

  pos = "[W][F]x;";
  EXPECT_EQ(ReadFlag(pos, 'W'), 1);
  EXPECT_STREQ(pos, "[F]x;");
  // The absent flag A must not consume "[F]", which the next read still has to find.
  EXPECT_EQ(ReadFlag(pos, 'A'), 0);
  EXPECT_EQ(ReadFlag(pos, 'F'), 1);
  EXPECT_STREQ(pos, "x;");
}

TEST_F(ArgsTest, KeyedTextIsBoundedToItsBuffer) {
  std::string text = "[V" + std::string(300, 'a') + "]";
  std::string wide = "[Vaa";
  for (int i = 0; i < 200; ++i) wide += "あ";
  wide += "]";
  const char* pos = text.c_str();
  EXPECT_EQ(std::string(ReadKeyedText(pos, 'V')), std::string(255, 'a'));
  pos = wide.c_str();
  // Two letters and 126 double-byte characters make 254 bytes. One more would need 256, over the
  // 255 that fit, so the cut falls a byte early.
  EXPECT_EQ(std::string(ReadKeyedText(pos, 'V')).size(), 254u);  // never half a character
}

// Escapes are resolved while reading: an unknown one such as \q keeps only its letter. A raw CR LF
// becomes a single newline and a raw tab is dropped. Without a closing quote the text ends at ")",
// which is passed as well.
TEST_F(ArgsTest, QuotedText) {
  struct Case {
    const char* text;
    const char* value;
    const char* rest;
  };
  const Case cases[] = {
      {" (\"a\\\\b\\nc\\td\\qe\"), x", "a\\b\nc\tdqe", ", x"},
      {"(\"line\r\nnext\tend\")", "line\nnextend", ""},
      {"(\"ソ\\n\")", "ソ\n", ""},  // the trail byte of ソ is no backslash
      {"(\"unclosed)rest", "unclosed", "rest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const char* pos = Text(c.text);
    EXPECT_EQ(ReadQuoted(*scene_, pos), 1);
    EXPECT_STREQ(scene_->quotedText, c.value);
    EXPECT_STREQ(pos, c.rest);
  }
  EXPECT_TRUE(Boxes().empty());
  // Here seven blanks and "abc" stand between the bracket and the first quote, and the reader
  // reports the quote as missing.
  const char* pos = Text("(       abc\")");
  ReadQuoted(*scene_, pos);
  ExpectBoxes(Boxes(), {"S\n4　行 \"　が有りません。mes read"});
}

// The index n counts from 0, so n = 1 in "( 1, 2 )" gives 2. Blanks are tolerated only up to a
// point: 26 behind a comma still read, 30 in front of a comma or the closing bracket fail, each
// with a box of its own.
TEST_F(ArgsTest, ParamOfALineLabel) {
  struct Case {
    std::string text;
    int n;
    int ok;
    int32_t value;
    const char* box;
  };
  const Case cases[] = {
      {"(12)x", 0, 1, 12, nullptr},
      {"  ( 1, 2 )x", 1, 1, 2, nullptr},
      {"(1 ," + std::string(26, ' ') + "2)x", 1, 1, 2, nullptr},
      {"(1, 2)", 2, 0, 0, "S\nReadParam \n4　行 引数リストに間違いがあります"},
      {"(1" + std::string(30, ' ') + ", 2)", 1, 0, 0, "S\nReadParam \n4　行 指定の引数が見つかりません"},
      {"    (1)", 0, 0, 0, "S\nReadParam \n4　行\n (　が有りません。"},
      {"(1" + std::string(30, ' ') + ")", 0, 0, 0, "S\nReadParam \n4　行 (　が有りません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MessageBoxRecorderClear();
    const char* pos = c.text.c_str();
    // Starts at -1 so that ReadParam has to write ok on failure as well as on success.
    int ok = -1;
    EXPECT_EQ(ReadParam(*scene_, pos, c.n, '(', &ok), c.value);
    EXPECT_EQ(ok, c.ok);
    if (c.ok) {
      EXPECT_STREQ(pos, "x");
    }
    ExpectBoxes(Boxes(), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
  }
}

// Items are full expressions: (1 + 2) * 3 gives 9, and F[W[0] = 2] first stores 2 in W[0], then
// reads F[2], which is 0. Item 1 is still 6 on the second pass, so the n = 0 call cannot have run
// item 2. Whatever n is, pos ends behind the whole list, and an n past the last item gives 0.
TEST_F(ArgsTest, EntryParamEvaluatesItemsAtEveryDepth) {
  scene_->W[0] = 6;
  const char* start = Text(" ((1 + 2) * 3, W[0], F[W[0] = 2]) rest");
  const int32_t expected[] = {9, 6, 0, 0};
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    const char* pos = start;
    EXPECT_EQ(ReadEntryParam(*scene_, pos, n, '('), expected[n]);
    EXPECT_STREQ(pos, " rest");
  }
  EXPECT_EQ(scene_->W[0], 2);  // item 2's assignment ran
  EXPECT_TRUE(Boxes().empty());

  // Without the bracket: a plain box, then the text around the position in the warning box.
  const char* pos = Text("x");
  EXPECT_EQ(ReadEntryParam(*scene_, pos, 0, '('), 0);
  ExpectBoxes(Boxes(), {"ReadEntryParam", "x"});
  EXPECT_EQ(MessageBoxRecorded()[1].title, "Error !!");
  EXPECT_STREQ(pos, "x");
}

// A box names the kind of bracket and its count: "] : 0" is a close with nothing open, "( : 1" an
// open left over. The "#" of the next label ends the count, so the "}" behind it in "{ { } # }"
// does not close the first brace.
TEST_F(ArgsTest, LineCheckCountsEachBracketKindToTheNextLabel) {
  struct Case {
    const char* text;
    const char* box;
  };
  const Case cases[] = {
      {"{ [ ( ) ] } # {", nullptr},
      {"{ 「ソ」 }", nullptr},
      {"{ ] }", "S\nChkLine 4　行 ] : 0閉じ括弧の数が一致しません。"},
      {"{ (( ) }", "S\nChkLine 4　行 ( : 1括弧の数が一致しません。"},
      {"{ { } # }", "S\nChkLine 4　行 { : 1括弧の数が一致しません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MessageBoxRecorderClear();
    EXPECT_EQ(ChkLine(*scene_, c.text), c.box ? 0 : 1);
    ExpectBoxes(Boxes(), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
  }
}

// Depth runs 1, 2, 1, 0 through "((a)b)", and pos stops behind the bracket that brought it to 0.
// In the second text the depth is still 1 at "#", so the ")" after it comes too late.
TEST_F(ArgsTest, ParenthesisCheckStopsAtTheNextLabel) {
  const char* pos = "((a)b)c";
  EXPECT_EQ(ChkParenthesis(*scene_, pos, '('), 1);
  EXPECT_STREQ(pos, "c");
  pos = "((a) # )";
  EXPECT_EQ(ChkParenthesis(*scene_, pos, '('), 0);
  ExpectBoxes(Boxes(), {"S\nChkParenthesis 4　行 括弧の数が一致しません。"});
}

TEST_F(ArgsTest, BlanksWordsAndNumbers) {
  const char* pos = " \t// note }\r\n  if(";
  // The comment is passed up to its line end, so the "}" in it is never taken for a real brace.
  SkipBlanks(pos);
  char word[kScriptWordMax + 1];
  EXPECT_EQ(ReadWord(*scene_, pos, word), 1);
  EXPECT_STREQ(word, "if");
  EXPECT_STREQ(pos, "(");

  std::string longWord(40, 'a');
  pos = longWord.c_str();
  EXPECT_EQ(ReadWord(*scene_, pos, word), 0);
  EXPECT_EQ(std::string(word), std::string(32, 'a'));
  ExpectBoxes(Boxes(), {"S\n4　行 制御命令が認識できなかった"});

  pos = "  1234567890123456";
  // At most 15 digits are taken, leaving the "6". The value keeps the low 32 bits: 123456789012345
  // becomes 2249056121, which is -2045911175 as a signed number.
  EXPECT_EQ(ReadNumber(pos), (int32_t)(uint32_t)(123456789012345ull & 0xFFFFFFFFull));
  EXPECT_STREQ(pos, "6");
}

}  // namespace
}  // namespace scripttest
