/*
 * Checks who belongs to a sortie and who may join or leave it. Each person's state is a word in
 * gScriptScene.F; states 2 and 3 count as members, and only state 2 can be given up.
 * CreateSortieList gathers the members into gSortieList, while SortieJoin and SortieLeave move a
 * person between states 1 and 2. Message boxes are recorded so that the report of too many members
 * can be read back.
 */
#include "strategy/sortie_list.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "scenario/script_scene.h"
#include "strategy/strategy_flags.h"

namespace {

class SortieListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(gScriptScene.F, 0, sizeof gScriptScene.F);
    MessageBoxRecorderBegin(0);
  }
  void TearDown() override { MessageBoxRecorderEnd(); }
  // Writes only as many states as are given; the persons after them keep what they had.
  static void States(const std::vector<int32_t>& s) {
    for (size_t p = 0; p < s.size(); ++p) gScriptScene.F[kFSortie + p] = s[p];
  }
  static std::vector<int32_t> List() { return std::vector<int32_t>(gSortieList, gSortieList + kSortieSlots); }
  static int32_t State(int p) { return gScriptScene.F[kFSortie + p]; }
};

TEST_F(SortieListTest, ListsMembersInPersonOrderOnlyAmongTheFirstFifteen) {
  // Person 15 is never part of the organisation, whatever its state.
  States({1, 3, 0, 2, 4, 5, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2});
  EXPECT_EQ(CreateSortieList(), 1);
  EXPECT_EQ(List(), (std::vector<int32_t>{1, 3, 14, -1, -1, -1}));
  EXPECT_EQ(SortieMemberCount(), 3);
  EXPECT_TRUE(MessageBoxRecorded().empty());
}

TEST_F(SortieListTest, SeventhMemberIsReportedAndTheFirstSixKept) {
  // Persons 0, 1, 3, 4, 5 and 7 fill the six places, so person 8 is the seventh and is left out.
  States({2, 2, 0, 3, 2, 2, 1, 2, 2});
  EXPECT_EQ(CreateSortieList(), 0);
  EXPECT_EQ(List(), (std::vector<int32_t>{0, 1, 3, 4, 5, 7}));
  ASSERT_EQ(MessageBoxRecorded().size(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "CreateSortieList");
  EXPECT_EQ(MessageBoxRecorded()[0].text, "出撃設定数が６人以上");
}

TEST_F(SortieListTest, JoiningAndLeavingKeepTheLimitsAndFixedMembers) {
  States({2, 3, 1, 4, 0});
  struct Case { const char* what; int (*move)(int32_t); int32_t person; int result; int32_t after; };
  const Case cases[] = {
      {"available joins", SortieJoin, 2, 1, 2},
      {"absent cannot join", SortieJoin, 4, 0, 0},
      {"not selectable cannot join", SortieJoin, 3, 0, 4},
      {"member leaves", SortieLeave, 0, 1, 1},
      {"fixed member stays", SortieLeave, 1, 0, 3},
      {"list person cannot leave", SortieLeave, 3, 0, 4},
      {"out of range", SortieJoin, 15, 0, 0},
  };
  // The cases build on each other's states, but membership never comes near six, so the limit
  // plays no part here.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.move(c.person), c.result);
    // For the out-of-range person only the refusal is checked.
    if (c.person < kSortiePersons) { EXPECT_EQ(State(c.person), c.after); }
  }
}

TEST_F(SortieListTest, SeventhPersonCannotJoin) {
  // The fixed member in state 3 takes up one of the six places as well.
  States({2, 2, 3, 2, 2, 2, 1});
  EXPECT_EQ(SortieJoin(6), 0);
  EXPECT_EQ(State(6), 1);
  States({2, 2, 3, 2, 2, 1, 1});
  EXPECT_EQ(SortieJoin(6), 1);
  EXPECT_EQ(SortieJoin(5), 0);  // the sixth place is taken now
  EXPECT_EQ(SortieMemberCount(), 6);
}

}  // namespace
