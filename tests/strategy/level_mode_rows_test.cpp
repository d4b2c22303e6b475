/*
 * Checks the rows of the level screen and the skill points a hotel stay grants. GetLvModeRow fills
 * one row from the person's stats, the LvPtData record, the trust and the bonus flag, giving
 * positions, a left value and, where hasRight is set, a right value with the bonus. It answers 0
 * for a row or person out of range. GrantLvModeSkillPoints changes the persons themselves.
 */
#include "strategy/level_mode_rows.h"

#include <gtest/gtest.h>

#include "strategy/strategy_flags.h"
#include "table_fixture.h"

namespace {

using strategytest::Install;
using strategytest::TableRows;

// Partner 3 with a bonus row (HP + 50% of defence, AP + 4, SP + 10% of magic), person 0 with 7
// skill points of its own.
class LvModeRowTest : public strategytest::PersonTableTest {
 protected:
  // Base and current values are set alike, so a difference between left and right can come only
  // from the bonus. The bonus flag stays unset here; the test that needs it sets it.
  void SetUp() override {
    PersonTableTest::SetUp();
    TableRows lv(kTableLvPtData, 4);
    lv.Word(0, kLvPtSkillPoints, 7);
    lv.Word(3, kLvPtEnabled, 1);
    lv.Word(3, kLvPtSkillPoints, 12);
    lv.Word(3, kLvPtHpPercent, 50);
    lv.Word(3, kLvPtApBonus, 4);
    Install(kTableLvPtData, lv);
    Person& p = gPersons[3];
    p.hpBase = p.hp = 100;
    p.apBase = p.ap = 90;
    p.spBase = p.sp = 30;
    const int32_t stats[4] = {20, 30, 40, 5};
    for (int k = 0; k < 4; ++k) p.stat[k].base = p.stat[k].current = stats[k];
    gScriptScene.F[kFTrust + 3] = 35;
  }
};

TEST_F(LvModeRowTest, BonusRaisesTheRightValuesAndMarksThem) {
  gScriptScene.F[kFBonusFlag + 3] = 1;
  struct Want { int row; int32_t y, left, right, raised; };
  // Stats gain (trust + base) / 10; AP stops at 99; SP + 5 x 0% stays.
  const Want want[] = {{3, 150, 100, 120, 1}, {4, 174, 90, 94, 1}, {5, 198, 30, 30, 0}, {6, 246, 20, 25, 1},
                       {7, 270, 30, 36, 1},   {8, 294, 40, 47, 1}, {9, 318, 5, 9, 1}};
  // HP gains 50 % of 40, so 100 becomes 120. With trust 35 the stat of 30 gains (35 + 30) / 10 =
  // 6, rounded down. The mark is set only where the value really grows, so SP stays unmarked.
  for (const Want& w : want) {
    SCOPED_TRACE(w.row);
    LvModeRow r;
    ASSERT_EQ(GetLvModeRow(3, w.row, &r), 1);
    EXPECT_EQ(r.hasRight, 1);
    EXPECT_EQ(r.leftX, 92);
    EXPECT_EQ(r.rightX, 164);
    EXPECT_EQ(r.leftY, w.y);
    EXPECT_EQ(r.left, w.left);
    EXPECT_EQ(r.right, w.right);
    EXPECT_EQ(r.rightRaised, w.raised);
  }
}

TEST_F(LvModeRowTest, WithoutTheBonusFlagBothSidesAreEqual) {
  for (int row = 3; row <= 9; ++row) {
    LvModeRow r;
    ASSERT_EQ(GetLvModeRow(3, row, &r), 1);
    EXPECT_EQ(r.right, r.left) << row;
    EXPECT_EQ(r.rightRaised, 0) << row;
  }
}

// Row 1 shows the points from the table record, not the person's own total. Rows 1 to 9 exist; 0
// and 10 are refused.
TEST_F(LvModeRowTest, FirstRowsShowPointsGainedAndTrustAlone) {
  LvModeRow r;
  ASSERT_EQ(GetLvModeRow(3, 1, &r), 1);
  EXPECT_EQ(r.left, 12);
  EXPECT_EQ(r.leftX, 128);
  EXPECT_EQ(r.leftY, 44);
  EXPECT_EQ(r.hasRight, 0);
  ASSERT_EQ(GetLvModeRow(3, 2, &r), 1);
  EXPECT_EQ(r.left, 35);
  EXPECT_EQ(r.leftY, 96);
  EXPECT_EQ(GetLvModeRow(3, 0, &r), 0);
  EXPECT_EQ(GetLvModeRow(3, 10, &r), 0);
  EXPECT_EQ(GetLvModeRow(16, 1, &r), 0);
}

// The partner gains its 12 and person 0 its 7 on each call, with no bonus flag set, so calling
// twice for one stay would pay twice.
TEST_F(LvModeRowTest, EveryStayGrantsPartnerAndHeroTheirPoints) {
  gPersons[3].skillPoints = 5;
  gPersons[0].skillPoints = 1;
  GrantLvModeSkillPoints(3);
  EXPECT_EQ(gPersons[3].skillPoints, 17);
  EXPECT_EQ(gPersons[0].skillPoints, 8);
  GrantLvModeSkillPoints(3);
  EXPECT_EQ(gPersons[3].skillPoints, 29);
  EXPECT_EQ(gPersons[0].skillPoints, 15);
  GrantLvModeSkillPoints(-1);  // a bad partner number grants nothing
  EXPECT_EQ(gPersons[0].skillPoints, 15);
}

}  // namespace
