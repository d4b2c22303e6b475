/*
 * Drives the organisation screen's mouse handling directly, without the dispatcher. A small layout
 * is built by hand, a helper puts one mouse state into both input records and passes the layout to
 * OrgButtonInput, and the tests read the step it answers, the choice in V[0] and the page in
 * gOrgScreen. The slot hit test needs no layout and is checked with bare coordinates.
 */
#include "strategy/organise_input.h"

#include <cstring>

#include <gtest/gtest.h>

#include "dcn_fixture.h"
#include "scenario/script_scene.h"

namespace {

using dcntest::Item;

// The leave buttons 0..3 in a row at y 500, 40 pixels apart; the page arrows at y 560.
class OrgButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(DcnAlloc(&layout_, 6), 1);
    for (int32_t id = 0; id < 4; ++id) layout_.items[id] = Item(kDcnHoverButton, 0, id, 40 * id, 500, 30, 30);
    layout_.items[4] = Item(kDcnHoverButton, 3, 0, 0, 560, 30, 30);
    layout_.items[5] = Item(kDcnHoverButton, 3, 1, 40, 560, 30, 30);
    gScriptScene.V[0] = -7;
    // The 2 is the last page, where the arrow test expects paging to stop.
    gOrgScreen = {0, 2, -1, -1, 0};
  }
  void TearDown() override { DcnFree(&layout_); }
  int32_t Click(int32_t x, int32_t y, int pressed = 1) {
    dcntest::Mouse(x, y, pressed);
    std::memset(&gSubFrameInput, 0, sizeof gSubFrameInput);
    gSubFrameInput.x = x;
    gSubFrameInput.y = y;
    gSubFrameInput.leftPressed = pressed;
    return OrgButtonInput(&layout_);
  }
  DcnLayout layout_;
};

TEST_F(OrgButtonTest, LeaveButtonsPutTheChoiceInV0) {
  struct Case { int32_t id, step, v0; };
  const Case cases[] = {{0, kOrgStepFadeOut, 0}, {1, kOrgStepFadeOut, 1}, {2, kOrgStepFadeOut, 1}, {3, kOrgStepMenu, -7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    gScriptScene.V[0] = -7;
    EXPECT_EQ(Click(40 * c.id + 10, 510), c.step);
    EXPECT_EQ(gScriptScene.V[0], c.v0);
  }
}

TEST_F(OrgButtonTest, NoClickOrNoButtonStaysWithoutAChoice) {
  EXPECT_EQ(Click(10, 510, 0), kOrgStepInput);  // hovering only
  EXPECT_EQ(Click(300, 300), kOrgStepInput);    // clicking nothing
  EXPECT_EQ(gScriptScene.V[0], -7);
}

TEST_F(OrgButtonTest, HiddenButtonCannotBeChosen) {
  DcnSetVisible(&layout_, kDcnHoverButton, 0, 0, 0);  // as when the battle must be fought
  EXPECT_EQ(Click(10, 510), kOrgStepInput);
  EXPECT_EQ(gScriptScene.V[0], -7);
}

TEST_F(OrgButtonTest, PageArrowsStopAtTheFirstAndLastPage) {
  const int32_t down = 50, up = 10;
  // The page carries over from click to click, so the order counts: the third click down is at
  // page 2 already and stays there.
  const struct { int32_t x, page; } clicks[] = {{up, 0}, {down, 1}, {down, 2}, {down, 2}, {up, 1}};
  for (const auto& c : clicks) {
    EXPECT_EQ(Click(c.x, 570), kOrgStepInput);
    EXPECT_EQ(gOrgScreen.page, c.page);
  }
}

TEST(SortieSlotHitTest, SlotRectanglesIncludeTheirEdges) {
  struct Case { int32_t x, y, slot; };
  // Slots are numbered across, then down: column 1, row 2 is slot 5. Columns start 148 pixels
  // apart and rows 138, so x 401 falls in the gap after slot 0 and y 307 between two rows.
  const Case cases[] = {{256, 170, 0}, {400, 306, 0}, {401, 200, -1}, {404, 200, 1}, {548, 306, 1}, {549, 306, -1},
                        {255, 170, -1}, {300, 307, -1}, {300, 308, 2}, {404, 582, 5}, {404, 583, -1}, {300, 169, -1}};
  for (const Case& c : cases) EXPECT_EQ(SortieSlotHit(c.x, c.y), c.slot) << c.x << "," << c.y;
}

}  // namespace
