// The character list: who is listed in each mode, its pages, the row under the mouse and the wheel.
#include "strategy/chara_list.h"

#include <cstring>

#include <gtest/gtest.h>

#include "base/game_folders.h"
#include "base/input.h"
#include "platform/paths.h"
#include "strategy/strategy_flags.h"
#include "support/test_support.h"
#include "table_fixture.h"

namespace {

using namespace strategytest;

// A 2x2 32-bit picture: enough for the list to have its sheet.
std::string TinyTga() {
  std::string tga(18 + 2 * 2 * 4, '\0');
  tga[2] = 2;
  tga[12] = tga[14] = 2;
  tga[16] = 32;
  return tga;
}

class CharaListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearTables();
    std::memset(gScriptScene.F, 0, sizeof gScriptScene.F);
    std::memset(&gSubFrameInput, 0, sizeof gSubFrameInput);
    std::snprintf(gDataRootPath, sizeof gDataRootPath, "%s", HostToGamePath(game_.path()).c_str());
    ASSERT_TRUE(qktest::WriteHostFile(game_.file("SubFrame/Frame/CharaList.tga"), TinyTga()));
    MessageBoxRecorderBegin(0);
  }
  void TearDown() override {
    ReleaseCharaList();
    MessageBoxRecorderEnd();
    ClearTables();
    gDataRootPath[0] = 0;
  }
  static void States(std::initializer_list<int32_t> states) {
    int32_t p = 0;
    for (int32_t s : states) gScriptScene.F[kFSortie + p++] = s;
  }
  static void MouseAt(int32_t x, int32_t y, int32_t wheel = 0) {
    gSubFrameInput.x = x;
    gSubFrameInput.y = y;
    gSubFrameInput.wheelDelta = wheel;
  }
  std::vector<int32_t> Listed() const {
    return std::vector<int32_t>(gCharaList.persons, gCharaList.persons + gCharaList.count);
  }
  qktest::TempDir game_;
};

TEST_F(CharaListTest, ModeZeroLeavesOutTheSortieAndPagesHoldFiveRows) {
  // Persons 0..11 present, 2 and 3 in the sortie (3 fixed), 5 listed but not selectable, 15 never.
  States({1, 1, 2, 3, 1, 4, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1});
  EXPECT_EQ(DrawCharaList(0), 1);
  EXPECT_EQ(Listed(), (std::vector<int32_t>{0, 1, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(DrawCharaList(1), 2);  // twelve present: three pages
  EXPECT_EQ(Listed(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  States({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(DrawCharaList(1), 0);  // nobody: one empty page
  EXPECT_EQ(gCharaList.count, 0);
  EXPECT_EQ(MessageBoxRecorded().size(), 0u);
}

TEST_F(CharaListTest, HitFindsTheRowsPersonOnItsPage) {
  States({1, 1, 2, 3, 1, 4, 1, 1, 1, 1, 1, 1});
  ASSERT_EQ(DrawCharaList(1), 2);
  struct Case {
    int32_t mode, page, x, y, person;
  } cases[] = {
      {1, 0, 10, 2, 0},      // top edge of the first row
      {1, 0, 248, 113, 0},   // right edge, still row 0 (y - 2 = 111)
      {1, 0, 10, 114, 1},    // row 1
      {1, 0, 10, 450, 4},    // row 4
      {1, 0, 10, 562, -1},   // the bottom edge belongs to no row of a page
      {1, 1, 10, 2, 5},      // page 1 starts with the sixth listed
      {0, 1, 10, 2, -1},     // state 4 is not selectable in mode 0
      {0, 0, 10, 226, 2},    // the sortie members are in mode 0 too
      {1, 2, 10, 114, 11},   // last page, second row
      {1, 2, 10, 226, -1},   // past the end of the list
      {1, 0, 249, 10, -1},   // right of the area
      {1, 0, 10, 1, -1},     // above it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " page " << c.page);
    MouseAt(c.x, c.y);
    int32_t page = c.page;
    EXPECT_EQ(CharaListHit(c.mode, &page, 0, 2), c.person);
  }
}

TEST_F(CharaListTest, WheelTurnsOnePageAndStopsAtTheEnds) {
  States({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});  // eleven: pages 0..2
  ASSERT_EQ(DrawCharaList(1), 2);
  int32_t page = 0;
  MouseAt(100, 300, -120);
  EXPECT_EQ(CharaListScroll(0, 2, &page), 1);
  EXPECT_EQ(page, 1);
  EXPECT_EQ(CharaListScroll(0, 2, &page), 1);
  EXPECT_EQ(CharaListScroll(0, 2, &page), 1);
  EXPECT_EQ(page, 2);
  MouseAt(100, 300, 120);
  EXPECT_EQ(CharaListScroll(0, 2, &page), 1);
  EXPECT_EQ(page, 1);
  MouseAt(100, 300, 0);
  EXPECT_EQ(CharaListScroll(0, 2, &page), 0);
  MouseAt(400, 300, -120);
  EXPECT_EQ(CharaListScroll(0, 2, &page), -1);
  EXPECT_EQ(page, 1);
}

TEST_F(CharaListTest, AMissingSheetIsReportedOnce) {
  ReleaseCharaList();
  ASSERT_EQ(std::remove(game_.file("SubFrame/Frame/CharaList.tga").c_str()), 0);
  States({1, 1});
  EXPECT_EQ(DrawCharaList(0), -1);
  const size_t boxes = MessageBoxRecorded().size();
  ASSERT_GE(boxes, 1u);
  EXPECT_EQ(MessageBoxRecorded().back().title, "DrawCharaList");
  EXPECT_EQ(MessageBoxRecorded().back().text, "CharaList.tga Read Error");
  EXPECT_EQ(DrawCharaList(0), -1);
  EXPECT_EQ(MessageBoxRecorded().size(), boxes);
}

}  // namespace
