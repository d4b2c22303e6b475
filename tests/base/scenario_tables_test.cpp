/*
 * The tests write Data/ScenarioData.txt into a temporary game folder, let ReadScenarioTables parse
 * it and check the counts, the stored strings and the recorded message boxes. The reader is given
 * no path, so the fixture must make that folder the current one before a read.
 */
#include "base/scenario_tables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/message_box.h"
#include "support/test_support.h"

namespace {

// A u8 literal does not convert to std::string in C++20; the cast keeps its UTF-8 bytes as they
// are.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// The file lies in a game folder of its own, which is the current folder as in the game.
class ScenarioTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    back_ = here;
    ASSERT_EQ(chdir(game_.path().c_str()), 0);
    MessageBoxRecorderBegin(0);
  }
  void TearDown() override {
    MessageBoxRecorderEnd();
    (void)!chdir(back_.c_str());
  }
  // A failed ASSERT here leaves only Write; the test body goes on.
  void Write(const std::string& text) { ASSERT_TRUE(qktest::WriteHostFile(game_.file("Data/ScenarioData.txt"), text)); }

  qktest::TempDir game_;
  std::string back_;
};

TEST_F(ScenarioTablesTest, PagesAndSpeakersAreReadInOrderAndBadLinesReportedAndPassedOver) {
  Write(U8(u8"# comment\r\n"
           u8"page リタ\r\n"
           u8"speaker ARI\n"
           u8"page ＡＢＣＤＥＦＧＨＩＪＫＬ\n"   // 24 bytes in Shift-JIS: no room for its end
           u8"speaker AR1\n"
           u8"speaker bel  \n"
           u8"\n"
           u8"colour red\n"
           u8"page トマ\n"));
  ScenarioTables t;
  // Rejected lines do not fail the read: it still returns 1.
  ASSERT_EQ(ReadScenarioTables(&t), 1);
  ASSERT_EQ(t.pageCount, 2);
  EXPECT_STREQ(t.pageNames[0], "リタ");
  EXPECT_STREQ(t.pageNames[1], "トマ");
  ASSERT_EQ(t.speakerCount, 2);
  EXPECT_STREQ(t.speakers[0], "ARI");
  EXPECT_STREQ(t.speakers[1], "bel");
  ASSERT_EQ(MessageBoxRecorded().size(), 3u);  // lines 4, 5 and 8
  EXPECT_NE(MessageBoxRecorded()[0].text.find(" 4 "), std::string::npos) << MessageBoxRecorded()[0].text;
}

TEST_F(ScenarioTablesTest, TablesAreFullAtTenPagesAndTwelveSpeakersAndEmptyWithoutTheFile) {
  ScenarioTables t;
  EXPECT_EQ(ReadScenarioTables(&t), 0);
  EXPECT_EQ(t.pageCount + t.speakerCount, 0);
  std::string text;
  for (int i = 0; i < 11; ++i) text += "page P" + std::to_string(i) + "\n";
  // The codes run from AAA to MAA, so index 11 holds LAA and MAA is one too many.
  for (int i = 0; i < 13; ++i) text += std::string("speaker ") + (char)('A' + i) + "AA\n";
  Write(text);
  ASSERT_EQ(ReadScenarioTables(&t), 1);
  EXPECT_EQ(t.pageCount, 10);
  EXPECT_STREQ(t.pageNames[9], "P9");
  EXPECT_EQ(t.speakerCount, 12);
  EXPECT_STREQ(t.speakers[11], "LAA");
  // P10 and MAA account for both boxes; the read without the file adds none.
  EXPECT_EQ(MessageBoxRecorded().size(), 2u);
}

}  // namespace
