// The organisation screen run through the dispatcher, from its layout file to the choice in V[0].
#include "screen_fixture.h"

namespace strategytest {
namespace {

// Button 0 leaves, 1 sorties, 2 sorties and is shown only when the battle must be fought.
class OrgChoiceTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    WriteGameFile("SubFrame/Frame/Org.dcn", ButtonLayout(3, {2}));
    gScriptScene.V[0] = -7;
  }
};

TEST_F(OrgChoiceTest, LeaveAndSortieButtonsReachV0) {
  EXPECT_EQ(ClickButton(kSlotOrganisation, 0), 1);
  EXPECT_EQ(gScriptScene.V[0], 0);
  EXPECT_EQ(ClickButton(kSlotOrganisation, 1), 1);
  EXPECT_EQ(gScriptScene.V[0], 1);
  // The stage picture is not there: reported (after the loader's own box) each time, and the
  // screen ran without it.
  int stageBoxes = 0;
  for (const MessageBoxRecord& box : MessageBoxRecorded()) {
    stageBoxes += box.title == "InitOrgFunc" && box.text == "StageInfo Read Error [1]";
  }
  EXPECT_EQ(stageBoxes, 2);
}

TEST_F(OrgChoiceTest, BattleThatMustBeFoughtLeavesOnlyThroughButtonTwo) {
  gScriptScene.F[150] = 1;
  EXPECT_EQ(ClickButton(kSlotOrganisation, 0), 0);  // the leave button is hidden
  EXPECT_EQ(ClickButton(kSlotOrganisation, 1), 0);
  EXPECT_EQ(gScriptScene.V[0], -7);
  EXPECT_EQ(ClickButton(kSlotOrganisation, 2, 0), 1);
  EXPECT_EQ(gScriptScene.V[0], 1);
}

}  // namespace
}  // namespace strategytest
