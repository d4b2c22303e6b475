/*
 * Tests how a person record is built from its table row, how equipping moves items between hard
 * points and the possession counts, and how the values with equipment are worked out from the
 * bases. An equipment change is judged on both sides: an item put on a party member leaves the
 * counts, and one taken off returns to them. Refusals show in the return value and, for bad
 * numbers, in the last recorded message box.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/message_box.h"
#include "scenario/script_scene.h"
#include "strategy/person.h"
#include "strategy/strategy_flags.h"
#include "table_fixture.h"

namespace {

using strategytest::TableRows;

class PersonTest : public strategytest::PersonTableTest {
 protected:
  // Empty when no box was recorded, so a case that expects silence can compare with an empty
  // string.
  std::string LastBox() {
    const auto& boxes = MessageBoxRecorded();
    return boxes.empty() ? "" : boxes.back().title + ": " + boxes.back().text;
  }
};

TEST_F(PersonTest, NewPersonTakesTheRowAndItsEquipment) {
  TableRows pb(kTablePersonBase, 2);
  pb.Text(1, 0, "ルカ");
  // Text takes a byte offset and Word a word index, hence the factor of 4.
  pb.Text(1, kPbSecondName * 4, "二つ名");
  pb.Text(1, kPbPictureName * 4, "Luka");
  pb.Word(1, kPbElement, 4);
  pb.Word(1, kPbLevel, 3);
  pb.Word(1, kPbHp, 120);
  pb.Word(1, kPbAp, 9);
  pb.Word(1, kPbSp, 40);
  for (int k = 0; k < 8; ++k) pb.Word(1, kPbStats + k, 10 + k);
  pb.Word(1, kPbSkills + 2, 31);  // skill 1 of the row: slot 1, slot 0 stays empty
  pb.Word(1, kPbSkills + 3, 5);   // level above 2: corrected with a message
  pb.Word(1, kPbItems + 1, 1);
  pb.Word(1, kPbItems + 6, 2);    // two-handed axe in a hand
  strategytest::Install(kTablePersonBase, pb);
  // Filled with junk first, so a field that SetPersonData left unset would show in the checks for
  // 0.
  std::memset(&p0, 0x55, sizeof p0);
  gSubFrameSave.possession[1] = 2;

  ASSERT_EQ(SetPersonData(0, &p0, 1), 1);
  EXPECT_STREQ(p0.name, "ルカ");
  EXPECT_STREQ(p0.secondName, "二つ名");
  EXPECT_STREQ(p0.pictureName, "Luka");
  EXPECT_EQ(p0.element, 4);
  EXPECT_EQ(p0.level, 3);
  EXPECT_EQ(p0.exp, 0);
  EXPECT_EQ(p0.hpBase, 120);
  EXPECT_EQ(p0.hp, 120);
  EXPECT_EQ(p0.ap, 9);
  EXPECT_EQ(p0.spBase, 40);
  EXPECT_EQ(p0.statPoints, 0);
  EXPECT_EQ(p0.battleValueSum, 0);
  EXPECT_EQ(p0.stat[7].base, 17);
  EXPECT_EQ(p0.stat[7].current, 17);
  EXPECT_EQ(p0.stat[7].progress, 0);
  EXPECT_EQ(p0.skillPoints, 0);
  EXPECT_EQ(p0.skill[0].id, 0);
  EXPECT_EQ(p0.skill[1].id, 31);
  EXPECT_EQ(p0.skill[1].level, 2);
  EXPECT_EQ(p0.skill[2].id, 0);
  EXPECT_NE(LastBox().find("DATA ERROR"), std::string::npos);
  EXPECT_EQ(p0.hardPoint[1], 1);
  // The row names the axe for hard point 6 alone; being two-handed, it fills 5 as well. The enemy
  // below gets just the hand named.
  EXPECT_EQ(p0.hardPoint[5], 2);
  EXPECT_EQ(p0.hardPoint[6], 2);
  EXPECT_EQ(p0.hardPoint[12], 0);
  EXPECT_EQ(p0.levelGauge, 0);
  EXPECT_EQ(p0.exported, 0);
  EXPECT_EQ(gSubFrameSave.possession[1], 1);

  // An enemy takes the same items without touching the counts.
  Person enemy;
  ASSERT_EQ(SetPersonData(1, &enemy, 1), 1);
  EXPECT_EQ(enemy.hardPoint[1], 1);
  EXPECT_EQ(enemy.hardPoint[6], 2);
  EXPECT_EQ(enemy.hardPoint[5], 0);
  EXPECT_EQ(gSubFrameSave.possession[1], 1);
  // The table has rows 0 and 1, so row 2 is refused.
  EXPECT_EQ(SetPersonData(0, &p0, 2), 0);
}

TEST_F(PersonTest, TwoHandedItemTakesBothHandsAndComesBackOnce) {
  gSubFrameSave.possession[2] = 1;
  ASSERT_EQ(SetOutfit(&p0, 5, 1), 1);
  ASSERT_EQ(SetOutfit(&p0, 6, 3), 1);
  EXPECT_EQ(SetOutfit(&p0, 6, 2), 1);
  EXPECT_EQ(p0.hardPoint[5], 2);
  EXPECT_EQ(p0.hardPoint[6], 2);
  EXPECT_EQ(gSubFrameSave.possession[1], 1);  // both previous hand items went back
  EXPECT_EQ(gSubFrameSave.possession[3], 1);
  EXPECT_EQ(gSubFrameSave.possession[2], 0);
  // Taking it off through one hand clears both and returns one item, not two: the count goes from
  // 0 to 1.
  EXPECT_EQ(DelOutfit(&p0, 6), 1);
  EXPECT_EQ(p0.hardPoint[5], 0);
  EXPECT_EQ(p0.hardPoint[6], 0);
  EXPECT_EQ(gSubFrameSave.possession[2], 1);
  EXPECT_EQ(DelOutfit(&p0, 5), 0) << "an empty hard point";
}

TEST_F(PersonTest, BadHardPointsAndItemsChangeNothing) {
  // Something already worn, so a refused call that still emptied or replaced it would show.
  p0.hardPoint[2] = 3;
  struct Case {
    int (*call)(Person*, int32_t, int32_t);
    // Here hp is the hard point number, not hit points.
    int32_t hp, item;
    const char* box;
  } cases[] = {
      {SetOutfit, 16, 1, "SetOutfit: point number error 16"},
      {SetOutfit, -1, 1, "SetOutfit: point number error -1"},
      {SetOutfit, 2, 10, "SetOutfit: wp number error 10"},
      {SetOutfit, 2, -1, "SetOutfit: wp number error -1"},
      {SetEnemyOutfit, 2, 10, "SetEnemyOutfit: wp number error 10"},
      {SetOutfit, 2, 0, ""},  // item 0: refused without a message
      {SetEnemyOutfit, 2, 0, ""},
  };
  for (const Case& c : cases) {
    MessageBoxRecorderClear();
    EXPECT_EQ(c.call(&p0, c.hp, c.item), 0) << c.box;
    EXPECT_EQ(LastBox(), c.box);
    EXPECT_EQ(p0.hardPoint[2], 3);
  }
  MessageBoxRecorderClear();
  EXPECT_EQ(DelOutfit(&p0, 16), 0);
  EXPECT_EQ(LastBox(), "DelOutfit: point number error 16");
}

TEST_F(PersonTest, DerivedValuesAddTheEquipmentOnceAndKeepTheirBounds) {
  p0.hpBase = 30;
  p0.apBase = 120;  // above the AP limit
  p0.spBase = 0;
  p0.stat[kStatDex].base = 5;
  p0.stat[kStatStrength].base = 7;
  p0.stat[kStatDefence].base = 1;
  p0.hardPoint[5] = p0.hardPoint[6] = 2;  // the axe in both hands counts once
  p0.hardPoint[3] = 3;
  p0.hardPoint[9] = 4;                    // the cursed ring
  // Strength 7 + 12 = 19 shows the axe counted once; twice would give 31. HP and SP are held at 1
  // or more, stats at 0 or more and AP at 99 or less, and the AP base itself is cut from 120 to
  // 99.
  ASSERT_EQ(CalcPersonParam(0), 1);
  EXPECT_EQ(p0.hp, 1) << "30 + 10 - 50 is not above 0";
  EXPECT_EQ(p0.sp, 1);
  EXPECT_EQ(p0.ap, 99);
  EXPECT_EQ(p0.apBase, 99);
  EXPECT_EQ(p0.stat[kStatDex].current, 0);
  EXPECT_EQ(p0.stat[kStatStrength].current, 19);
  EXPECT_EQ(p0.stat[kStatDefence].current, 4);
  EXPECT_EQ(p0.stat[kStat6].current, 4);
  EXPECT_EQ(CalcPersonParam(16), 0);

  // The bases of the four raisable stats stop at their StLimit limits.
  TableRows limit(kTableStLimit, 1);
  limit.Word(0, 2, 6);  // strength limit 6
  strategytest::Install(kTableStLimit, limit);
  p0.level = 120;
  p0.exp = 50;
  // The 50 experience go as well, since level 98 is the top.
  LimitPersonParam(0);
  EXPECT_EQ(p0.stat[kStatStrength].base, 6);
  EXPECT_EQ(p0.level, 98);
  EXPECT_EQ(p0.exp, 0);
}

TEST_F(PersonTest, ShownValuesTakeTheLevelPointBonusOnlyWhenBothFlagsAreOn) {
  TableRows lv(kTableLvPtData, 1);
  lv.Word(0, kLvPtEnabled, 1);
  lv.Word(0, kLvPtHpPercent, 50);
  lv.Word(0, kLvPtApBonus, 3);
  lv.Word(0, kLvPtSpPercent, 25);
  strategytest::Install(kTableLvPtData, lv);
  p0.hp = 990;
  p0.ap = 10;
  p0.sp = 20;
  p0.stat[kStatDefence] = {30, 33, 0, 0};
  p0.stat[kStatMagic] = {18, 18, 0, 0};
  p0.stat[kStatDex] = {41, 44, 0, 0};
  gScriptScene.F[kFTrust] = 19;
  const int32_t off[7] = {990, 10, 20, 44, 0, 33, 18};
  // The stat bonus is added to the current value but worked out from the base, in whole numbers:
  // dexterity 44 + (19 + 41) / 10 = 50, defence 33 + 49 / 10 = 37. HP would pass 999 and stops
  // there.
  const int32_t on[7] = {999, 13, 20 + 18 * 25 / 100, 44 + (19 + 41) / 10, 0 + 19 / 10, 33 + (19 + 30) / 10,
                         18 + (19 + 18) / 10};
  // The table's own switch is on from the start, so this first loop shows that it gives no bonus
  // without F[kFBonusFlag].
  for (int kind = 0; kind < 7; ++kind) EXPECT_EQ(GetPersonParam(kind, 0), off[kind]) << kind;
  gScriptScene.F[kFBonusFlag] = 1;
  for (int kind = 0; kind < 7; ++kind) EXPECT_EQ(GetPersonParam(kind, 0), on[kind]) << kind;
  EXPECT_EQ(GetPersonParam(1, 1), 0) << "person 1 has no LvPtData row";
  EXPECT_EQ(GetPersonParam(7, 0), -1);
  EXPECT_EQ(GetPersonParam(0, 16), -1);
}

}  // namespace
