/*
 * Checks the sums that worn items add to a battle unit and to its person record, and what is built
 * on them: resistances, element boosts, damage guards, regeneration and the attack and defence
 * previews. Battle functions read the unit's equipment, while previews and person sums read p0's
 * hard points, so a test that compares both has to fill both. A bad item or unit number answers 0
 * and leaves a message box, which LastBox reads back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "battle_fixture.h"
#include "scenario/script_scene.h"
#include "strategy/person_growth.h"
#include "strategy/strategy_flags.h"

namespace {

using namespace strategytest;

class EquipmentSumsTest : public BattleTest {};

// Converting an out-of-range double or a NaN to int32_t is undefined in C++, so those inputs need
// a defined answer: 1e10 gives INT32_MAX, and NaN gives 0.
TEST(WholePartTest, DropsTheFractionAndStopsAtTheRange) {
  const struct {
    double v;
    int32_t whole;
  } cases[] = {
      {2.9, 2}, {-2.9, -2}, {0.999999, 0}, {2147483647.5, INT32_MAX}, {1e10, INT32_MAX}, {-2147483648.0, INT32_MIN},
      {-1e10, INT32_MIN}, {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(WholePart(c.v), c.whole) << c.v;
}

// A two-handed staff fills both hands: once for the sums and the resistance, twice for the boost.
TEST_F(EquipmentSumsTest, TwoHandedItemCountsOnceExceptForElementBoosts) {
  // Slot 0 is emptied so that the sums come from the staff alone; worn armour would add its 5 to
  // kind 0.
  D().equipment[0] = 0;
  D().equipment[5] = D().equipment[6] = kStaff;
  p0.hardPoint[5] = p0.hardPoint[6] = kStaff;
  const int32_t expected[] = {2, 3, 4, 5, 6, 7};
  for (int32_t kind = 0; kind < 6; ++kind) {
    EXPECT_EQ(GetUnitOutfitBoxPara(kDefender, kind), expected[kind]) << kind;
    EXPECT_EQ(GetOutfitBoxPara(0, kind), expected[kind]) << kind;
  }
  EXPECT_EQ(GetUnitOutfitBoxPara(kDefender, 6), 0);
  EXPECT_EQ(CheckConditionChangeDefItem(kDefender, 3), 10);
  EXPECT_EQ(CheckConditionChangeDefItem(kDefender, 4), 0);
  // The staff's boost of 8 is taken once for each hand, 8 + 8 = 16, unlike the sums above.
  EXPECT_EQ(GetOutfitAttrBonus(kDefender, 5), 16);
  // A one-handed item in the second hand counts normally; a ward resists every kind.
  D().equipment[5] = kArmour;
  D().equipment[6] = kArmour;
  D().equipment[1] = kWard;
  EXPECT_EQ(GetUnitOutfitBoxPara(kDefender, 0), 10);
  EXPECT_EQ(CheckConditionChangeDefItem(kDefender, 4), 30);
  EXPECT_TRUE(MessageBoxRecorded().empty());
}

// One bad number voids the whole sum: the unit's answer is 0, not the 5 of the armour it wears.
TEST_F(EquipmentSumsTest, BadItemEndsTheSumWithItsBox) {
  D().equipment[2] = 99;
  p0.hardPoint[3] = -4;
  EXPECT_EQ(GetUnitOutfitBoxPara(kDefender, 0), 0);
  EXPECT_EQ(LastBox(), "GetOutfitBoxPara: 武器データ番号に異常がある 99");
  EXPECT_EQ(GetOutfitBoxPara(0, 0), 0);
  EXPECT_EQ(LastBox(), "GetOutfitBoxPara: 武器データ番号に異常がある -4");
  EXPECT_EQ(CheckConditionChangeDefItem(kDefender, 1), 0);
  EXPECT_EQ(LastBox(), "CheckConditionChangeDefItem: 武器データ番号に異常がある 99");
}

// The defender wears armour 5 with defence 20 (last stand takes 5 + 20 / 6 = 8) and has 100 HP.
TEST_F(EquipmentSumsTest, OutfitDefenceTable) {
  const struct {
    const char* name;
    int32_t item1, item2, element, damage, result, hp;
  } cases[] = {
      {"nothing to guard", 0, 0, 1, 40, 40, 100},
      {"element guard 30 %", kGuardCharm, 0, 1, 40, 28, 100},
      {"guard of another element", kGuardCharm, 0, 2, 40, 40, 100},
      {"cut rounds to 0, takes 1", kGuardCharm, 0, 1, 2, 1, 100},
      {"damage stays at least 1", kGuardCharm, 0, 1, 1, 1, 100},
      {"two guards in turn", kGuardCharm, kGuardCharm, 1, 100, 49, 100},
      {"last stand takes armour and defence", kLastStand, 0, 1, 40, 32, 100},
      {"last stand leaves at least 1", kLastStand, 0, 1, 5, 1, 100},
      {"last stand survives a fatal blow", kLastStand, 0, 1, 120, 0, 2},
      {"full guard after a guard", kGuardCharm, kFullGuard, 1, 40, 0, 100},
  };
  // The result is the damage left over, which is not taken from the HP here. Two guards work one
  // after the other: 100 becomes 70, then 49. In the fatal row 120 - 8 = 112 still exceeds 100 HP,
  // so last stand answers 0 and sets the HP to 2 itself. That write is why each row needs its own
  // Reset.
  for (const auto& c : cases) {
    Reset();
    D().equipment[1] = c.item1;
    D().equipment[2] = c.item2;
    EXPECT_EQ(ApplyOutfitDefence(kDefender, c.element, c.damage), c.result) << c.name;
    EXPECT_EQ(D().hp, c.hp) << c.name;
  }
}

TEST_F(EquipmentSumsTest, RegenerationStopsAtTheMaximum) {
  D().equipment[5] = D().equipment[6] = kStaff;
  D().hp = 50;
  D().sp = 0;
  D().spMax = 5;
  EXPECT_EQ(UpdateOutfitEffect(kDefender), 1);
  EXPECT_EQ(D().hp, 56);
  EXPECT_EQ(D().sp, 5);
  D().hp = 97;
  // 97 + 6 would be 103, so the gain is cut at 100.
  UpdateOutfitEffect(kDefender);
  EXPECT_EQ(D().hp, 100);
  for (int32_t slot : {0, 20}) {
    EXPECT_EQ(UpdateOutfitEffect(slot), 0);
    EXPECT_EQ(LastBox(), "UpdateOutfitEffect: index番号異常 index = " + std::to_string(slot));
  }
}

// Previews use the 0-based level: sqrt(0.5) at level 0, sqrt(2) at level 3. Strength 40 with the
// sword's attack 10 gives 60; defence 20 with armour 5 gives 25.
TEST_F(EquipmentSumsTest, AttackAndDefencePreviews) {
  p0.stat[kStatStrength] = {40, 40, 0, 0};
  p0.stat[kStatDefence] = {20, 20, 0, 0};
  p0.hardPoint[0] = kArmour;
  p0.hardPoint[6] = kSword;
  const struct {
    int32_t level, attack, defence;
  } cases[] = {{0, 42, 17}, {3, 84, 35}, {7, 120, 50}};
  for (const auto& c : cases) {
    p0.level = c.level;
    EXPECT_EQ(GetAttackVal(0), c.attack) << c.level;
    EXPECT_EQ(GetDefenceVal(0), c.defence) << c.level;
  }
  // The export uses the level the loop left behind, 7: sqrt(4) doubles 60 and 25 to 120 and 50.
  ExportPersonStatus(0);
  EXPECT_EQ(gScriptScene.F[214], 120);
  EXPECT_EQ(gScriptScene.F[215], 50);
  EXPECT_EQ(GetAttackVal(16), 0);
  EXPECT_EQ(LastBox(), "GetAttackVal: person 16");
}

}  // namespace
