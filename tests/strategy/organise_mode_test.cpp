/*
 * Runs OrgFunc one frame at a time against global state: the sortie states in F, the step in
 * gSubFrameStep and the mouse in gSubFrameInput. Tests that need a party set the states first,
 * which also rebuilds gSortieList, and then choose the step and the input. List handling is tested
 * apart through OrgListAnswer, whose answer is 0 for no change, 1 for a change and 2 for a wish to
 * see the status screen.
 */
#include "strategy/organise_mode.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "dcn_fixture.h"
#include "platform/message_box.h"
#include "scenario/script_scene.h"
#include "strategy/organise_input.h"
#include "strategy/sortie_list.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_frame.h"

namespace {

class OrgScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(gScriptScene.F, 0, sizeof gScriptScene.F);
    gScriptScene.V[0] = -7;
    std::memset(&gSubFrameInput, 0, sizeof gSubFrameInput);
    dcntest::Mouse(700, 20);
    gOrgScreen = {0, 3, -1, -1, 0};
    MessageBoxRecorderBegin(0);
  }
  void TearDown() override {
    DcnFree(&gWorkLayout);
    // SetUp leaves the step alone, so this zero is what starts the next test at step 0.
    gSubFrameStep = 0;
    MessageBoxRecorderEnd();
  }
  static void States(const std::vector<int32_t>& s) {
    for (size_t p = 0; p < s.size(); ++p) gScriptScene.F[kFSortie + p] = s[p];
    // gSortieList holds person numbers by slot and is derived from F, so it has to be rebuilt
    // after the states change.
    CreateSortieList();
  }
  static int32_t State(int p) { return gScriptScene.F[kFSortie + p]; }
  static void Input(int32_t x, int32_t y, int left, int right) {
    gSubFrameInput.x = x;
    gSubFrameInput.y = y;
    gSubFrameInput.leftPressed = left;
    gSubFrameInput.rightPressed = right;
  }
};

TEST_F(OrgScreenTest, SettledPartyLeavesAtOnceWithTheSortieChoice) {
  gScriptScene.F[kFOrganisation] = 1;
  gScriptScene.F[kFBattleMoney] = 500;
  EXPECT_EQ(OrgFunc(0, 0), 1);
  EXPECT_EQ(gScriptScene.V[0], 1);
  EXPECT_EQ(gScriptScene.F[kFOrganisation], 0);
  EXPECT_EQ(gScriptScene.F[kFBattleMoney], 0);
  EXPECT_EQ(gSubFrameStep, 0);
}

TEST_F(OrgScreenTest, RightClickOnASlotTakesThePersonOutButNotAFixedMember) {
  States({3, 2, 1});  // slot 0 person 0 (fixed), slot 1 person 1
  gSubFrameStep = kOrgStepInput;
  Input(410, 200, 0, 1);  // slot 1
  EXPECT_EQ(OrgFunc(0, 0), 0);
  EXPECT_EQ(State(1), 1);
  // The place is given up in the list as well as in F: person 0 keeps slot 0 and -1 marks slot 1
  // empty.
  EXPECT_EQ(gSortieList[0], 0);
  EXPECT_EQ(gSortieList[1], -1);
  EXPECT_EQ(gSubFrameStep, kOrgStepInput);  // the click was taken: no system menu

  Input(260, 200, 0, 1);  // slot 0: the fixed member stays
  OrgFunc(0, 0);
  EXPECT_EQ(State(0), 3);
  EXPECT_EQ(gSortieList[0], 0);
  EXPECT_EQ(gSubFrameStep, kOrgStepInput);
}

TEST_F(OrgScreenTest, RightClickElsewhereOpensTheSystemMenuStep) {
  States({2});
  gSubFrameStep = kOrgStepInput;
  Input(700, 20, 0, 1);
  OrgFunc(0, 0);
  EXPECT_EQ(gSubFrameStep, kOrgStepMenu);
  EXPECT_EQ(State(0), 2);
}

TEST_F(OrgScreenTest, ListRightClickJoinsWhileThereIsRoom) {
  // Five are in the sortie, so person 5 takes the sixth and last place and person 6 finds none.
  States({2, 2, 2, 2, 2, 1, 1});
  int joined = 0;
  Input(10, 10, 0, 1);
  EXPECT_EQ(OrgListAnswer(&gWorkLayout, 5, 0, 0, &joined), 1);
  EXPECT_EQ(joined, 1);
  EXPECT_EQ(State(5), 2);
  EXPECT_EQ(OrgListAnswer(&gWorkLayout, 6, 0, 0, &joined), 1);  // a seventh: nothing happens
  EXPECT_EQ(joined, 0);
  EXPECT_EQ(State(6), 1);
  Input(10, 10, 1, 0);
  EXPECT_EQ(OrgListAnswer(&gWorkLayout, 6, 0, 0, &joined), 2);  // left click: the status screen
  Input(10, 10, 0, 0);
  EXPECT_EQ(OrgListAnswer(&gWorkLayout, 6, 0, 0, &joined), 1);  // hovering a person is taken
  // The answer depends on the call before: going from person 6 to nobody is a change, nobody again
  // is not.
  EXPECT_EQ(OrgListAnswer(&gWorkLayout, -1, 0, 0, &joined), 1);  // leaving it is a change
  EXPECT_EQ(OrgListAnswer(&gWorkLayout, -1, 0, 0, &joined), 0);
}

TEST_F(OrgScreenTest, WheelPagingStopsAtTheFirstAndLastPage) {
  int joined = 0;
  // SetUp made 3 the last page, so a turn to -1 or 4 is refused and keeps the page.
  const struct { int32_t turnedTo, page, answer; } turns[] = {{-1, 0, 0}, {1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 3, 0}, {2, 2, 1}};
  for (const auto& t : turns) {
    EXPECT_EQ(OrgListAnswer(&gWorkLayout, -1, 1, t.turnedTo, &joined), t.answer) << t.turnedTo;
    EXPECT_EQ(gOrgScreen.page, t.page) << t.turnedTo;
  }
}

}  // namespace
