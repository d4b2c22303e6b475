#include "strategy/level_mode.h"

#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "base/input.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_frame.h"
#include "screen_fixture.h"
#include "table_fixture.h"

namespace {

using strategytest::Install;
using strategytest::TableRows;

// The screen opened for partner 3 on a layout of two buttons.
class LvModeScreenTest : public strategytest::PersonTableTest {
 protected:
  void SetUp() override {
    PersonTableTest::SetUp();
    std::snprintf(gDataRootPath, sizeof gDataRootPath, "%s", HostToGamePath(game_.path()).c_str());
    ASSERT_TRUE(qktest::WriteHostFile(game_.file("SubFrame/Frame/LvMode01.dcn"), strategytest::ButtonLayout(2)));
    TableRows lv(kTableLvPtData, 4);
    lv.Word(0, kLvPtSkillPoints, 7);
    lv.Word(3, kLvPtSkillPoints, 12);
    Install(kTableLvPtData, lv);
    gScriptScene.F[kFHotelA] = 3;
    gScriptScene.F[kFCity] = 1;
    std::memset(&gSubFrameInput, 0, sizeof gSubFrameInput);
    gSubFrameStep = 0;
  }
  void TearDown() override {
    ReleaseLvMode();
    gSubFrameStep = 0;
    gDataRootPath[0] = 0;
    PersonTableTest::TearDown();
  }
  qktest::TempDir game_;
};

TEST_F(LvModeScreenTest, EveryOpeningGrantsThePointsOnce) {
  ASSERT_EQ(InitLvModeFunc(), 1);
  EXPECT_EQ(gPersons[3].skillPoints, 12);
  EXPECT_EQ(gPersons[0].skillPoints, 7);
  gSubFrameStep = 2;
  for (int frame = 0; frame < 5; ++frame) LvModeFunc(0, 0);  // counting up grants nothing more
  EXPECT_EQ(gPersons[3].skillPoints, 12);
  ReleaseLvMode();
  ASSERT_EQ(InitLvModeFunc(), 1);
  EXPECT_EQ(gPersons[3].skillPoints, 24);
  EXPECT_EQ(gPersons[0].skillPoints, 14);
}

TEST_F(LvModeScreenTest, CountUpTakesSixFramesARowAndARightClickEndsIt) {
  ASSERT_EQ(InitLvModeFunc(), 1);
  gSubFrameStep = 2;
  // Row 9 is reached when the counter reaches 54: 53 frames after it starts at 1.
  for (int frame = 0; frame < 53; ++frame) {
    ASSERT_EQ(LvModeFunc(0, 0), 0);
    ASSERT_EQ(gSubFrameStep, 2) << frame;
  }
  LvModeFunc(0, 0);
  EXPECT_EQ(gSubFrameStep, 3);

  ReleaseLvMode();
  ASSERT_EQ(InitLvModeFunc(), 1);
  gSubFrameStep = 2;
  gSubFrameInput.rightPressed = 1;
  LvModeFunc(0, 0);
  EXPECT_EQ(gSubFrameStep, 3);
}

TEST_F(LvModeScreenTest, PartnerOutsideTheParty) {
  for (int32_t p : {-1, 16, 1000}) {
    gScriptScene.F[kFHotelA] = p;
    EXPECT_EQ(InitLvModeFunc(), 0) << p;
  }
  EXPECT_EQ(gPersons[0].skillPoints, 0);
}

}  // namespace

namespace strategytest {
namespace {

// Screen 26 through the dispatcher on the layout of city 2: the count-up, then a click on any
// item closes it without a choice.
class LvModeDispatchTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    WriteGameFile("SubFrame/Frame/LvMode02.dcn", ButtonLayout(2));
    TableRows lv(kTableLvPtData, 2);
    lv.Word(1, kLvPtSkillPoints, 3);
    Install(kTableLvPtData, lv);
    gScriptScene.F[kFCity] = 2;
    gScriptScene.F[kFHotelA] = 1;
    gScriptScene.V[0] = -7;
  }
};

TEST_F(LvModeDispatchTest, ClickAfterTheCountUpClosesItWithoutAChoice) {
  EXPECT_EQ(ClickButton(kSlotLevelMode, 1, 4), 0);  // a click during the count-up does nothing
  int done = ClickButton(kSlotLevelMode, 1, 60);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(gScriptScene.V[0], -7);
  EXPECT_EQ(gPersons[1].skillPoints, 3);
}

}  // namespace
}  // namespace strategytest
