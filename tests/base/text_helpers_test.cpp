/*
 * Tables of cases and single calls pin down how three text helpers pad, cut and search, with the
 * edge cases of zero width and empty text.
 */
#include "base/text_helpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextHelpersTest, AppendNumberPadsAndCuts) {
  struct Case { int value, width; const char* appended; } cases[] = {
      {123, 5, "00123"}, {123, 2, "23"}, {0, 3, "000"}, {7, 1, "7"}, {123, 0, ""},
  };
  for (const Case& c : cases) {
    // Set anew for each case, since AppendNumber adds to what is there.
    char text[32] = "No.";
    EXPECT_EQ(AppendNumber(c.value, c.width, text), 1);
    EXPECT_EQ(std::string(text), std::string("No.") + c.appended) << c.value << " in " << c.width;
  }
}

TEST(TextHelpersTest, FindLastCharIsBytewise) {
  const char text[] = "a\\b\\c";
  EXPECT_EQ(FindLastChar('\\', text), text + 3);
  EXPECT_EQ(FindLastChar('z', text), nullptr);
  EXPECT_EQ(FindLastChar(0, text), text + 5);
  EXPECT_EQ(FindLastChar('a', ""), nullptr);
  // In text that is not empty, 0 finds the terminator, but an empty string gives null even for 0.
  EXPECT_EQ(FindLastChar(0, ""), nullptr);
  // "表" is 0x95 0x5C in Shift-JIS: its trail byte is found as a backslash.
  const char sjis[] = "表";
  EXPECT_EQ(FindLastChar('\\', sjis), sjis + 1);
}

TEST(TextHelpersTest, FloatToText) {
  // The limit counts sign and point too: 3.14159 in 5 is cut to 3.141, yet 99.996 in 4 carries to
  // "100.".
  struct Case { double value; int digits; const char* text; } cases[] = {
      {3.14159, 5, "3.141"}, {3.14159, 6, "3.1415"}, {-2.5, 4, "-2.5"}, {0.05, 5, "0.050"},
      {0.5, 3, "0.5"},       {12345.6, 3, "123"},    {99.996, 4, "100."}, {0.0, 4, "0.00"},
      {1.0, 0, ""},
  };
  for (const Case& c : cases) {
    char text[64];
    FloatToText(c.value, c.digits, text);
    EXPECT_STREQ(text, c.text) << c.value << " with " << c.digits;
  }
}

}  // namespace
