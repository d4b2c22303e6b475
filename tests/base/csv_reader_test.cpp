/*
 * Walks short CSV texts with a cursor that each getter moves past the field it took. The typed
 * getters differ in how they treat an empty field, which takes the default, and a field with no
 * delimiter left, which for all but the string getter is a failure.
 */
#include "base/csv_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CsvReader, FieldsAndLines) {
  std::string text = "a,,3\r\nnext,\r\n";
  // The cursor needs writable text, so the tests keep it in a std::string that outlives the fields
  // taken from it.
  char* cursor = text.data();
  EXPECT_STREQ(CsvNextField(&cursor), "a");
  EXPECT_STREQ(CsvNextField(&cursor), "");
  EXPECT_STREQ(CsvNextField(&cursor), "3");  // cut by the CR
  ASSERT_NE(CsvNextLine(&cursor), nullptr);
  EXPECT_STREQ(CsvGetString(&cursor, "def"), "next");
  EXPECT_STREQ(CsvGetString(&cursor, "def"), "def");  // empty
  char* before = cursor;
  EXPECT_EQ(CsvNextField(&cursor), nullptr);  // no delimiter left
  EXPECT_EQ(cursor, before);
  EXPECT_STREQ(CsvGetString(&cursor, "end"), "end");
  ASSERT_NE(CsvNextLine(&cursor), nullptr);  // behind the last LF: the text's end
  EXPECT_EQ(*cursor, 0);
  EXPECT_EQ(CsvNextLine(&cursor), nullptr);  // no LF left
  EXPECT_EQ(cursor, nullptr);
  EXPECT_EQ(CsvNextLine(&cursor), nullptr);
  EXPECT_EQ(CsvNextField(&cursor), nullptr);
}

TEST(CsvReader, Integers) {
  std::string text = ",  -42x,+7,abc,99999999999,\r";
  char* cursor = text.data();
  int v = 0;
  // In field order: empty gives the default 5, digits stop at the x, a plus is accepted, text
  // without digits gives 0, and the large number is held at the int maximum. The last empty field
  // ends at the CR.
  const int want[] = {5, -42, 7, 0, 2147483647, 5};
  for (int w : want) {
    ASSERT_TRUE(CsvGetInt(&cursor, &v, 5));
    EXPECT_EQ(v, w);
  }
  v = 123;
  EXPECT_FALSE(CsvGetInt(&cursor, &v, 5));
  EXPECT_EQ(v, 123);
}

TEST(CsvReader, KeywordsOnlyAtEntryBoundaries) {
  // Entries are five bytes wide, the short one padded with blanks. The value is the offset divided
  // by the width: LANCE at 5 gives 1, BOW at 10 gives 2. A prefix such as SW is enough for a
  // match.
  const char* table = "SWORDLANCEBOW  ";
  struct Case {
    const char* field;
    int found;
    int value;
  };
  const Case cases[] = {
      {"LANCE", 1, 1}, {"BOW", 1, 2}, {"SWORD", 1, 0}, {"SW", 1, 0},
      {"WORD", 0, 0},  // only at offset 1
      {"W", 0, 0},     // at 1 and 12, never on a boundary
      {"", 1, 9},      // empty takes the default
      {"AXE", 0, 0},
  };
  for (const Case& c : cases) {
    std::string text = std::string(c.field) + ",";
    char* cursor = text.data();
    int v = 0;
    EXPECT_EQ(CsvGetKeyword(&cursor, &v, table, 5, 9), c.found) << c.field;
    if (c.found) {
      EXPECT_EQ(v, c.value) << c.field;
    }
  }
  // With width 3 the E sits at offset 4, which is not a multiple of 3.
  std::string end = "E,";  // found at the table's last byte; the search must stop there
  char* cursor = end.data();
  int v = 0;
  EXPECT_FALSE(CsvGetKeyword(&cursor, &v, "ABCDE", 3, 0));
  char* none = nullptr;
  EXPECT_FALSE(CsvGetKeyword(&none, &v, table, 5, 0));
}

TEST(CsvReader, Series) {
  struct Case {
    const char* fields;  // the level-0 field, then three more levels
    int values[4];
  };
  // Level i is base + i * step, so 100+20 gives 160 at level 3. A lone -5 serves as both base and
  // step. An explicit 50 replaces its own level only; the next is still 8 - 3 * 2 = 2.
  const Case cases[] = {
      {"100+20,,,", {100, 120, 140, 160}},
      {"8-2,,50,", {8, 6, 50, 2}},
      {"-5,,,", {-5, -10, -15, -20}},
      {"7,,,", {7, 7, 7, 7}},
      {",,,", {3, 3, 3, 3}},  // the default, no step
  };
  for (const Case& c : cases) {
    std::string text = std::string(c.fields) + "\r\n";
    char* cursor = text.data();
    // Level 0 fills base and step and later levels read them back, so they must live across the
    // loop and levels must run upwards.
    int base = 0, step = 0, v = 0;
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(CsvGetSeries(&cursor, &v, i, &base, &step, 3)) << c.fields;
      EXPECT_EQ(v, c.values[i]) << c.fields << " level " << i;
    }
    EXPECT_FALSE(CsvGetSeries(&cursor, &v, 4, &base, &step, 3));
  }
}

TEST(CsvReader, Unquote) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {{"\"text\"", "text"}, {"plain", "plain"}, {"\"", ""}, {"", ""}};
  for (const Case& c : cases) {
    std::string s = c.in;
    char* field = s.data();
    CsvUnquote(&field);
    EXPECT_STREQ(field, c.out) << c.in;
  }
}

}  // namespace
