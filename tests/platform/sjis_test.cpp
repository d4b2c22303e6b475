/*
 * Checks that Shift-JIS converts to UTF-8 and back, that damaged text still gives a result, and
 * that characters are read as one or two bytes. The input comes from plain literals, so the tests
 * depend on the compiler's execution character set, which the first one pins byte by byte.
 */
#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// String literals of the program are compiled to Shift-JIS bytes.
TEST(ShiftJisLiteral, CompilesToCodePage932Bytes) {
  const std::string magic = "ＱＫ製品版";
  const unsigned char expected[] = {0x82, 0x70, 0x82, 0x6A, 0x90, 0xBB, 0x95, 0x69, 0x94, 0xC5};
  ASSERT_EQ(magic.size(), sizeof expected);
  for (size_t i = 0; i < sizeof expected; ++i) EXPECT_EQ((unsigned char)magic[i], expected[i]) << i;
}

TEST(ShiftJis, ConvertsBothWays) {
  struct Case {
    std::string sjis;
    std::string utf8;
  } cases[] = {
      {"abc", "abc"},
      {"ソフト", U8(u8"ソフト")},  // 0x83 0x5C: a trail byte that looks like a backslash
      {"■ModeError", U8(u8"■ModeError")},
      {"～", U8(u8"～")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8);
    std::string back;
    EXPECT_TRUE(Utf8ToSjis(c.utf8, back));
    EXPECT_EQ(back, c.sjis);
  }
}

TEST(ShiftJis, DamagedTextStillConverts) {
  EXPECT_EQ(SjisToUtf8(std::string("ab\x82", 3)), U8(u8"ab\uFFFD"));  // lead byte cut off
  std::string out;
  // The false result reports the loss, but the output is still filled: the four UTF-8 bytes of the
  // emoji become a single question mark.
  EXPECT_FALSE(Utf8ToSjis(U8(u8"a\U0001F600b"), out));  // no Shift-JIS form
  EXPECT_EQ(out, "a?b");
}

TEST(ShiftJis, LeadBytesAndCharacters) {
  EXPECT_TRUE(SjisIsLeadByte(0x81));
  EXPECT_TRUE(SjisIsLeadByte(0x9F));
  EXPECT_TRUE(SjisIsLeadByte(0xE0));
  EXPECT_FALSE(SjisIsLeadByte(0xA0));  // half-width katakana
  EXPECT_FALSE(SjisIsLeadByte('A'));
  std::string t = "ソA";
  int len = 0;
  EXPECT_EQ(SjisNextChar(t.data(), t.data() + t.size(), &len), 0x835Cu);
  EXPECT_EQ(len, 2);
  // With the end set after the lead byte, the trail byte must not be read, so the lead byte counts
  // as a character of length one.
  EXPECT_EQ(SjisNextChar(t.data(), t.data() + 1, &len), 0x83u);
  EXPECT_EQ(len, 1);
}

}  // namespace
