/*
 * Tests how a person record grows: experience into levels, points into stats and skills, skills
 * learned by level, and battle results paid out to the sortie. The tests install small tables
 * where they need them, set p0 or the flags in F, and check the record afterwards. Several of the
 * rules meet in SetBattleExp, which hands out experience, items and money in one call. The export
 * of a record into F and the lookup of pose names are checked last.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "battle/skill_table.h"
#include "platform/message_box.h"
#include "scenario/script_scene.h"
#include "strategy/money.h"
#include "strategy/person.h"
#include "strategy/person_growth.h"
#include "strategy/strategy_flags.h"
#include "table_fixture.h"

namespace {

using strategytest::TableRows;

// ExpData with `levels` records; every level of every person needs `need` and gains {1, 10, 2}
// times the record's number (so which record paid shows in the sums).
TableRows Exp(uint32_t levels, int32_t need) {
  TableRows t(kTableExpData, levels);
  for (uint32_t r = 0; r < levels; ++r) {
    for (uint32_t p = 0; p < 16; ++p) {
      // Each person has four words in a record: the experience needed, then the gains in stat
      // points, HP and SP.
      t.Word(r, 4 * p, need);
      t.Word(r, 4 * p + 1, (int32_t)r);
      t.Word(r, 4 * p + 2, 10 * (int32_t)r);
      t.Word(r, 4 * p + 3, 2 * (int32_t)r);
    }
  }
  return t;
}

using GrowthTest = strategytest::PersonTableTest;

TEST_F(GrowthTest, ExpPaysSeveralLevelsWithTheGainsOfTheRecordAfterEach) {
  strategytest::Install(kTableExpData, Exp(20, 100));
  p0.level = 2;
  p0.exp = 250;
  EXPECT_EQ(GetNextExp(0), 100);
  // 250 pays 100 twice and leaves 50. Reaching level 3 gives the gains of record 4 and reaching
  // level 4 those of record 5, hence 40 + 50 HP.
  EXPECT_EQ(LevelUpPerson(0), 4);  // records 3 and 4 paid
  EXPECT_EQ(p0.exp, 50);
  EXPECT_EQ(p0.hpBase, 10 * 4 + 10 * 5);
  EXPECT_EQ(p0.spBase, 2 * 4 + 2 * 5);
  EXPECT_EQ(p0.statPoints, 4 + 5);
}

TEST_F(GrowthTest, LevelStopsAt98WithNoExpLeft) {
  strategytest::Install(kTableExpData, Exp(120, 10));
  p0.level = 97;
  p0.exp = 30;
  // One level costs 10 and reaches the top; the 20 left over are dropped instead of kept.
  EXPECT_EQ(LevelUpPerson(0), 98);
  EXPECT_EQ(p0.exp, 0);
  p0.exp = 500;
  EXPECT_EQ(LevelUpPerson(0), 98);
  EXPECT_EQ(p0.exp, 0);
  // A table shorter than the levels ends at its last record.
  strategytest::Install(kTableExpData, Exp(6, 10));
  p0.level = 5;
  p0.exp = 7;
  // Six records end at number 5, so level 5 has no next record and the 7 are dropped, although
  // they could not have paid for a level.
  EXPECT_EQ(LevelUpPerson(0), 5);
  EXPECT_EQ(p0.exp, 0);
}

TEST_F(GrowthTest, StatRaisingSpendsPointsUpToTheLimit) {
  TableRows limit(kTableStLimit, 1);
  limit.Word(0, 2, 9);  // strength: limit 9, step 2
  limit.Word(0, 3, 2);
  strategytest::Install(kTableStLimit, limit);
  p0.statPoints = 3;
  p0.stat[kStatStrength] = {8, 8, 0, 0};
  // At step 2 a raise of one takes two points. The first call moves progress alone; the second
  // lifts base to 9 and clears progress.
  EXPECT_EQ(RaiseStat(0, kStatStrength), 1);
  EXPECT_EQ(p0.stat[kStatStrength].progress, 1);
  EXPECT_EQ(RaiseStat(0, kStatStrength), 1);
  EXPECT_EQ(p0.stat[kStatStrength].base, 9);
  EXPECT_EQ(p0.stat[kStatStrength].current, 9) << "recalculated";
  EXPECT_EQ(p0.stat[kStatStrength].progress, 0);
  EXPECT_EQ(p0.statPoints, 1);
  EXPECT_EQ(RaiseStat(0, kStatStrength), 0) << "at the limit";
  EXPECT_EQ(p0.statPoints, 1);
  EXPECT_EQ(RaiseStat(0, 4), 0);
  p0.statPoints = 0;
  EXPECT_EQ(RaiseStat(0, kStatDex), 0);
}

TEST_F(GrowthTest, SkillRaisingCostGrowsByHalfPerLevel) {
  ASSERT_TRUE(gSkillTable.Reserve(10, 10));
  std::memset(gSkillTable.data, 0, sizeof(SkillData) * 10);
  gSkillTable.count = 10;
  gSkillTable.data[5].word[kSkillSpCost] = 3;  // costs 3, then 4 (4.5 cut)
  p0.skill[2] = {5, 0, 0};
  p0.skill[3] = {9, 0, 0};  // SP cost 0 counts as 1
  p0.skillPoints = 10;
  // One call spends one point. Of the 10, level 1 takes 3, level 2 takes 4 and the other skill 1,
  // which leaves the 2 checked at the end; refused calls cost nothing.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(RaiseSkill(0, 2), 1);
  EXPECT_EQ(p0.skill[2].level, 1);
  EXPECT_EQ(p0.skill[2].progress, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(RaiseSkill(0, 2), 1);
  EXPECT_EQ(p0.skill[2].level, 2);
  EXPECT_EQ(RaiseSkill(0, 2), 0) << "level 2 is the top";
  EXPECT_EQ(RaiseSkill(0, 3), 1);
  EXPECT_EQ(p0.skill[3].level, 1);
  EXPECT_EQ(RaiseSkill(0, 4), 0) << "empty slot";
  EXPECT_EQ(p0.skillPoints, 2);
  gSkillTable.Free();
}

TEST_F(GrowthTest, SkillsAreLearnedInRowOrderAtTheirLevel) {
  TableRows ps(kTablePsSkill, 3);
  ps.Word(0, 0, 11);  // person 0: skill 11 at level 0, 12 at level 5, 13 at level 9
  ps.Word(1, 0, 12);
  ps.Word(1, 1, 5);
  ps.Word(2, 0, 13);
  ps.Word(2, 1, 9);
  strategytest::Install(kTablePsSkill, ps);
  p0.skill[0] = {11, 0, 0};
  p0.level = 4;
  // The search answers the first row whose skill is not yet known and ignores the level;
  // CheckSkillLearn is what holds the skill back until level 5.
  EXPECT_EQ(FindLearnableSkill(0), 1);
  EXPECT_EQ(CheckSkillLearn(0), 0) << "level 5 needed";
  p0.level = 5;
  EXPECT_EQ(CheckSkillLearn(0), 1);
  EXPECT_EQ(p0.skill[1].id, 12);
  EXPECT_EQ(FindLearnableSkill(0), 2);
  EXPECT_EQ(FindLearnableSkill(1), -1);
  EXPECT_EQ(LearnSkill(0, 12), 0) << "already known";
  EXPECT_EQ(LearnSkill(0, 0), 0);
  for (int i = 2; i < 16; ++i) p0.skill[i] = {100 + i, 0, 0};
  EXPECT_EQ(LearnSkill(0, 13), 0) << "no empty slot";
}

TEST_F(GrowthTest, BattleResultsReachOnlyTheSortie) {
  strategytest::Install(kTableExpData, Exp(20, 100));
  int32_t* F = gScriptScene.F;
  F[kFSortie + 0] = 2;
  F[kFSortie + 1] = 1;  // available, not in the sortie
  F[kFSortie + 2] = 3;
  // Each result brings 130 experience: one level of 100 and 30 over. The three numbers at the end
  // belong to hard points 8 to 10, where 2001 arrives as item 1.
  for (int p : {0, 1, 2}) gSubFrameSave.results[p] = {50, 130, 7, 4, 3, {2001, 0, 4}};
  // Item 0 is passed over without a message, while 400 is no valid item and is reported.
  gSubFrameSave.gainedItems[0] = {3, 2};
  gSubFrameSave.gainedItems[1] = {0, 5};
  gSubFrameSave.gainedItems[2] = {400, 1};
  F[kFMoney] = 1000;
  F[kFBattleMoney] = 250;
  for (int i = 0; i < 16; ++i) F[kFBonusFlag + i] = 1;
  F[kFLevelUpB] = 1;
  SetBattleExp();
  EXPECT_EQ(gPersons[0].level, 1);
  EXPECT_EQ(gPersons[0].exp, 30);
  EXPECT_EQ(gPersons[0].defeated[0], 3);
  EXPECT_EQ(gPersons[0].defeated[1], 3);
  EXPECT_EQ(gPersons[0].battleValueSum, 7);
  EXPECT_EQ(gPersons[0].hardPoint[8], 1);
  EXPECT_EQ(gPersons[0].hardPoint[10], 4);
  EXPECT_EQ(gPersons[2].exp, 30);
  EXPECT_EQ(gPersons[1].exp, 0);
  EXPECT_EQ(gSubFrameSave.possession[3], 2);
  ASSERT_EQ(MessageBoxRecorded().size(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].text, "Item Number Error 400 ");
  EXPECT_EQ(F[kFMoney], 1250);
  EXPECT_EQ(F[kFBattleMoney], 0);
  EXPECT_EQ(F[kFBonusFlag + 13], 0);
  EXPECT_EQ(F[kFBonusFlag + 14], 1) << "only 60..73 are cleared";
  EXPECT_EQ(F[kFLevelUpB], 0);
  // With F[177] the bonus flags stay; the money won stops at the purse's cap.
  F[kFBonusFlag] = 1;
  F[kFKeepBonus] = 1;
  F[kFMoney] = kMoneyMax - 100;
  F[kFBattleMoney] = 250;
  SetBattleExp();
  EXPECT_EQ(F[kFBonusFlag], 1);
  EXPECT_EQ(F[kFMoney], kMoneyMax);
}

}  // namespace

namespace {

// The values with equipment are summed afresh from the bases and the hard points: the stale ones
// the record holds (1) are not what the script reads.
TEST_F(GrowthTest, StatusExportFillsItsWordsInOrder) {
  p0.hp = p0.ap = p0.sp = 1;
  p0.hpBase = 60;
  p0.apBase = 7;
  p0.spBase = 25;
  for (int k = 0; k < 4; ++k) p0.stat[k] = {10 + k, 1, 0, 0};
  p0.hardPoint[1] = 3;                     // HP +10, defence +3
  p0.hardPoint[5] = p0.hardPoint[6] = 2;   // the two-handed axe, once: strength +12, AP +2
  p0.level = 4;
  p0.exp = 55;
  p0.exported = 9;
  p0.defeated[0] = 3;
  p0.defeated[1] = 4;
  p0.hotel[0] = 5;
  p0.hotel[1] = 6;
  gScriptScene.F[kFStatusExport + 14] = -7;  // overwritten by the attack value
  EXPECT_EQ(ExportPersonStatus(0), 1);
  // Values go out in pairs, with equipment before base: HP 70 and 60, AP 9 and 7, strength 23 and
  // 11. The two defeated counts are swapped on the way, so defeated[1], which is 4, comes first.
  const int32_t expect[23] = {70, 60, 9, 7, 25, 25, 10, 10, 23, 11, 15, 12, 13, 13, 45, 23, 4, 55, 9, 4, 3, 5, 6};
  for (int i = 0; i < 23; ++i) EXPECT_EQ(gScriptScene.F[kFStatusExport + i], expect[i]) << "F[" << 200 + i << "]";
  gScriptScene.F[kFStatusExport] = -1;
  // The call answers 1 here too, so the return value does not show that nothing was written.
  EXPECT_EQ(ExportPersonStatus(16), 1);
  EXPECT_EQ(gScriptScene.F[kFStatusExport], -1) << "nothing written for a person outside 0..15";
}

TEST_F(GrowthTest, PoseNamesByRowAndPose) {
  TableRows pose(kTablePose, 2);
  pose.Text(1, 5 * kPoseNameBytes, "Luka_x");
  strategytest::Install(kTablePose, pose);
  // Row 1 has a name for pose 5 alone; a blank name gives null just like a row outside the table.
  EXPECT_STREQ(GetPoseName(1, 5), "Luka_x");
  EXPECT_EQ(GetPoseName(1, 6), nullptr);
  EXPECT_EQ(GetPoseName(2, 0), nullptr);
  EXPECT_EQ(GetPoseName(-1, 0), nullptr);
}

}  // namespace
