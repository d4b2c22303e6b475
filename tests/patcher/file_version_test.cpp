// The game program's version record: the text's number, and finding the record in program bytes.
#include <gtest/gtest.h>

#include <string>

#include "base/file_version.h"
#include "support/test_support.h"

namespace {

TEST(FileVersion, NumberTakesFourDigitsSeparatedByCommaAndBlank) {
  struct Case {
    const char* text;
    int number;
  } cases[] = {{"1, 0, 1, 0", 1010}, {"1, 0, 0, 0", 1000}, {"2, 3, 4, 5", 2345}, {"1, 0, 1, 0 beta", 1010},
               {"1,0,1,0", -1},      {"1, 0, 1", -1},      {"a, 0, 1, 0", -1},   {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(FileVersionNumber(c.text), c.number) << c.text;
}

TEST(FileVersion, FindSkipsDamagedRecordsAndReadsALinkedProgram) {
  std::string marker(gQkFileVersionRecord, kFileVersionMarkerSize);
  std::string bad = marker + "x, y";
  bad.resize(kFileVersionRecordSize, '\0');
  std::string good = marker + "1, 0, 0, 3";
  good.resize(kFileVersionRecordSize, '\0');
  std::string text;
  int number = 0;
  std::string bytes = "junk" + bad + good.substr(0, 20);  // the good one cut short
  EXPECT_EQ(FileVersionFind((const uint8_t*)bytes.data(), bytes.size(), &text, &number), 0);
  bytes = "junk" + bad + good + "tail";
  ASSERT_EQ(FileVersionFind((const uint8_t*)bytes.data(), bytes.size(), &text, &number), 1);
  EXPECT_EQ(text, "1, 0, 0, 3");
  EXPECT_EQ(number, 1003);

  // This test program links the record as the game does; its file carries it once, readable.
  std::string self = qktest::ReadHostFile("/proc/self/exe");
  ASSERT_EQ(FileVersionFind((const uint8_t*)self.data(), self.size(), &text, &number), 1);
  EXPECT_EQ(text, "1, 0, 1, 0");
  EXPECT_EQ(number, 1010);
}

}  // namespace
