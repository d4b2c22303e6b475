// The status screen's outfit list and hit tests: what is listed for a hard point and in which order,
// the rows under the mouse, and equipping from the list.
#include <cstring>

#include <gtest/gtest.h>

#include "base/game_folders.h"
#include "platform/paths.h"
#include "strategy/person.h"
#include "strategy/status_mode.h"
#include "support/test_support.h"
#include "table_fixture.h"

namespace {

using namespace strategytest;

constexpr int32_t kPerson = 1;

// Person 1 owns one of each of twenty items whose categories follow from their numbers, so an
// expected list can be worked out by hand. The tables, the possession counts and the shown person
// are global; SetUp fills them before a list is loaded, and TearDown releases the list before it
// clears the tables.
class OutfitListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearTables();
    std::memset(gScriptScene.F, 0, sizeof gScriptScene.F);
    std::snprintf(gDataRootPath, sizeof gDataRootPath, "%s", HostToGamePath(game_.path()).c_str());
    // An uncompressed 2 x 2 picture of 32 bits a pixel: 18 header bytes and 4 pixels of 4 bytes.
    std::string tga(18 + 4 * 4, '\0');
    tga[2] = 2;
    tga[12] = tga[14] = 2;
    tga[16] = 32;
    ASSERT_TRUE(qktest::WriteHostFile(game_.file("SubFrame/Frame/OutfitList.tga"), tga));
    // Items 1..20: category (i % 4), person 1 may equip all but item 9; item 5 two-handed.
    TableRows weapons(kTableWeaponBase, 21), matrix(kTableWeaponMatrix, 21);
    // The loop starts at 1 because item 0 stands for no item; the tables have 21 records so that
    // 20 is still a valid index.
    for (int32_t i = 1; i <= 20; ++i) {
      weapons.Word(i, kWbOutfitCategory, i % 4);
      matrix.Word(i, kPerson, i == 9 ? 0 : 1);
      gSubFrameSave.possession[i] = 1;
    }
    weapons.Word(5, kWbTwoHanded, 1);
    Install(kTableWeaponBase, weapons);
    Install(kTableWeaponMatrix, matrix);
    MessageBoxRecorderBegin(0);
    gStatus = {};
    gStatus.shown = kPerson;
  }
  void TearDown() override {
    ReleaseOutfitList();
    MessageBoxRecorderEnd();
    ClearTables();
    gDataRootPath[0] = 0;
  }
  // Flattens the list to (item, disabled) pairs, so that one comparison checks order, content and
  // flags.
  static std::vector<std::pair<int32_t, int32_t>> Listed() {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t e = 0; e < gOutfitList.count; ++e) {
      out.push_back({gOutfitList.entries[e].item, gOutfitList.entries[e].disabled});
    }
    return out;
  }
  qktest::TempDir game_;
};

TEST_F(OutfitListTest, HardPointsListTheirCategoryInItemOrder) {
  struct Case {
    int32_t hardPoint;
    std::vector<std::pair<int32_t, int32_t>> listed;
  } cases[] = {
      {0, {{4, 0}, {8, 0}, {12, 0}, {16, 0}, {20, 0}}},
      {1, {{1, 0}, {5, 0}, {13, 0}, {17, 0}}},  // 9 is forbidden for the person
      {2, {{2, 0}, {6, 0}, {10, 0}, {14, 0}, {18, 0}}},
      {4, {{3, 0}, {7, 0}, {11, 0}, {15, 0}, {19, 0}}},  // hard point 4 is category 3
      {5, {}},                                           // category 4: nothing owned
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hardPoint);
    // The answer is the number of the last page, counted from 0: five entries fit one page of
    // nine, and an empty list answers 0 too.
    EXPECT_EQ(LoadOutfitList(kPerson, c.hardPoint), 0);
    EXPECT_EQ(Listed(), c.listed);
  }
  gSubFrameSave.possession[8] = 0;  // none left: not listed
  LoadOutfitList(kPerson, 0);
  EXPECT_EQ(Listed(), (std::vector<std::pair<int32_t, int32_t>>{{4, 0}, {12, 0}, {16, 0}, {20, 0}}));
  EXPECT_EQ(MessageBoxRecorded().size(), 0u);
}

TEST_F(OutfitListTest, TheOtherOfTheTwoSharedHardPointsShowsItsItemDisabled) {
  // Equipping takes one from the count, so owning two leaves one and item 6 still qualifies for
  // the list. Hard points 2 and 3 share category 2, which is why 2 shows it as disabled.
  gSubFrameSave.possession[6] = 2;
  ASSERT_EQ(SetOutfit(&gPersons[kPerson], 3, 6), 1);  // one of the two 6s goes into hard point 3
  LoadOutfitList(kPerson, 2);
  EXPECT_EQ(Listed(), (std::vector<std::pair<int32_t, int32_t>>{{2, 0}, {6, 1}, {10, 0}, {14, 0}, {18, 0}}));
  LoadOutfitList(kPerson, 1);  // other hard points remember nothing
  EXPECT_EQ(Listed(), (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {5, 0}, {13, 0}, {17, 0}}));
}

TEST_F(OutfitListTest, EquippingTheLastOneTakesItOffTheListAndTakingItOffPutsItBack) {
  LoadOutfitList(kPerson, 0);
  ASSERT_EQ(gOutfitList.count, 5);
  // The count of item 8 goes from 1 to 0 here and back to 1 with DelOutfit, and the list follows
  // the count at the next load.
  ASSERT_EQ(SetOutfit(&gPersons[kPerson], 0, 8), 1);
  LoadOutfitList(kPerson, 0);
  EXPECT_EQ(Listed(), (std::vector<std::pair<int32_t, int32_t>>{{4, 0}, {12, 0}, {16, 0}, {20, 0}}));
  ASSERT_EQ(DelOutfit(&gPersons[kPerson], 0), 1);
  LoadOutfitList(kPerson, 0);
  EXPECT_EQ(gOutfitList.count, 5);
  EXPECT_EQ(gSubFrameSave.possession[8], 1);
}

TEST_F(OutfitListTest, PagesHoldNineRowsAndTheHitSkipsDisabledAndEmptyRows) {
  // These tables replace the ones from SetUp: the twenty items now belong to category 7, the one
  // hard point 9 lists.
  TableRows weapons(kTableWeaponBase, 21), matrix(kTableWeaponMatrix, 21);
  for (int32_t i = 1; i <= 20; ++i) {
    weapons.Word(i, kWbOutfitCategory, 7);  // carried items
    matrix.Word(i, kPerson, 1);
    gSubFrameSave.possession[i] = 1;
  }
  Install(kTableWeaponBase, weapons);
  Install(kTableWeaponMatrix, matrix);
  EXPECT_EQ(LoadOutfitList(kPerson, 9), 2);  // twenty entries: pages 0..2
  gOutfitList.entries[1].disabled = 1;
  struct Case {
    int32_t x, y, page, item;
  } cases[] = {
      {4, 34, 0, 1},     // top-left corner of the area
      {244, 89, 0, 1},   // last pixel row of row 0
      {100, 90, 0, -1},  // row 1 is disabled
      {100, 146, 0, 3},
      {100, 538, 0, 10},  // the bottom edge: (538 - 34) / 56 = 9, the tenth entry
      {100, 34, 1, 10},
      {100, 146, 2, -1},  // past the end
      {3, 100, 0, -1},
      {245, 100, 0, -1},
  };
  // The row is (y - 34) / 56 and the entry is 9 * page + row. At y 146 that is row 2: item 3 on
  // page 0, but entry 20 on page 2, one past the last. The tenth row at the bottom edge of page 0
  // gives the same entry as the first row of page 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " page " << c.page);
    EXPECT_EQ(OutfitListHit(c.x, c.y, c.page), c.item);
  }
}

TEST_F(OutfitListTest, AnUnknownHardPointIsReportedAndReadsAsCategoryZero) {
  struct Case {
    int32_t hardPoint, category;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 7}, {10, 7}};
  for (const Case& c : cases) EXPECT_EQ(CreateOutfitList(c.hardPoint), c.category) << c.hardPoint;
  EXPECT_EQ(MessageBoxRecorded().size(), 0u);
  // The message is what tells 11 apart from hard point 0, which also answers 0.
  EXPECT_EQ(CreateOutfitList(11), 0);
  EXPECT_EQ(MessageBoxRecorded().size(), 1u);
}

TEST_F(OutfitListTest, SkillRowsAreFortyPixelsHighAndEachTabHoldsFour) {
  Person& p = gPersons[kPerson];
  p.skill[0].id = 3;
  p.skill[1].id = 4;
  p.skill[5].id = 7;  // tab 1, second row
  struct Case {
    int32_t tab, x, y, slot;
  } cases[] = {
      {0, 640, 368, 0}, {0, 792, 407, 0}, {0, 700, 408, 1}, {0, 700, 448, -1},  // slot 2 is empty
      {1, 700, 408, 5}, {1, 700, 368, -1}, {0, 639, 380, -1}, {0, 700, 529, -1}, {2, 700, 380, -1},
  };
  // The slot is 4 * tab + (y - 368) / 40, so y 408 is row 1: slot 1 on tab 0 and slot 5 on tab 1.
  // A slot with skill id 0 answers -1.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tab " << c.tab << " " << c.x << "," << c.y);
    EXPECT_EQ(SkillSlotAt(kPerson, c.tab, c.x, c.y), c.slot);
  }
  EXPECT_EQ(SkillSlotAt(16, 0, 700, 380), -1);
}

}  // namespace
