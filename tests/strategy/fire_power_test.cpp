/*
 * Pins down GetFirePower, which works out one blow from attacker, defender, item tables and the
 * random seed. It draws power, critical, hit and, if a chance is left, status in that order from
 * gGameRandSeed, so a fixed seed fixes the outcome. Besides returning the damage it can set status
 * turns on the defender and credit the damage to a person in gSubFrameSave.results. Tests change
 * units, tables and seed, and table rows call Reset before their setup so that no row inherits
 * another's changes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "battle/unit_status.h"
#include "battle_fixture.h"

namespace {

using strategytest::BattleTest;
using namespace strategytest;

class FirePowerTest : public BattleTest {};

// Base: attack sqrt(1) x (40 x 1.25 + 10) = 60 against defence sqrt(1) x (5 + 20) = 25, power 50:
// 50 x 35 % = 17.5; the sword hits every time and never strikes critically.
TEST_F(FirePowerTest, DamageTable) {
  struct Case {
    const char* name;
    std::function<void(Unit& a, Unit& d)> setup;
    int32_t damage;
  };
  // Expected values are truncated, not rounded: 17.5 gives 17. A boost is added to the affinity
  // percent, not multiplied with it: 150 + 20 = 170 %, and 17.5 x 1.7 = 29.75, where multiplying
  // would give 31.5. Height works both ways: a defender below raises the damage to 17.5 x 1.257 =
  // 22.0, and less 5 % that is 20.9.
  const Case cases[] = {
      {"base", [](Unit&, Unit&) {}, 17},
      // defence sqrt(2) x 25 = 35.36: 50 x 24.64 % = 12.32
      {"defender level 3", [](Unit&, Unit& d) { d.level = 3; }, 12},
      // attack sqrt(2) x 60 = 84.85: 50 x 59.85 % = 29.93
      {"attacker level 3", [](Unit& a, Unit&) { a.level = 3; }, 29},
      // defence 25 + 10 % = 27.5: 50 x 32.5 % = 16.25
      {"defence statuses add",
       [](Unit&, Unit& d) {
         *UnitStatusValue(&d, kStatusSongDefence) = 4;
         *UnitStatusValue(&d, kStatusDefence) = 3;
         *UnitStatusValue(&d, kStatusProtection) = 3;
       },
       16},
      {"element affinity 150", [](Unit&, Unit& d) { d.element = 2; }, 26},               // 26.25
      {"boost 20 on top", [](Unit& a, Unit& d) { d.element = 2, a.equipment[0] = kBoostRing; }, 29},  // 29.75
      {"no affinity entry", [](Unit&, Unit& d) { d.element = 9; }, 1},                   // 0 % -> 1.0
      {"ten cells apart", [](Unit&, Unit& d) { d.position[0] = 10.5f; }, 15},             // 17.5 - 10 %
      // 5 apart, 3 up: angle 30.96, 17.5 x (1 - 0.5 sin 30.96) = 13.0, less 5 %
      {"defender above", [](Unit&, Unit& d) { d.position[0] = 4.5f, d.position[1] = 3.0f; }, 12},
      {"defender below", [](Unit&, Unit& d) { d.position[0] = 4.5f, d.position[1] = -3.0f; }, 20},
      {"defence beats attack", [](Unit&, Unit& d) { d.defence = 100; }, 1},
      {"critical x1.5", [](Unit& a, Unit&) { a.equipment[0] = kCritRing; }, 26},          // 26.25
      {"charmed defender x1.5", [](Unit&, Unit& d) { *UnitStatusTurns(&d, kStatusCharm) = 2; }, 26},
      {"attack song +10 %", [](Unit& a, Unit&) { *UnitStatusValue(&a, kStatusSongAttack) = 10; }, 19},  // 19.25
      {"element guard 30 %", [](Unit&, Unit& d) { d.equipment[1] = kGuardCharm; }, 12},  // 17 - 5
      {"full guard", [](Unit&, Unit& d) { d.equipment[1] = kFullGuard; }, 0},
  };
  for (const Case& c : cases) {
    Reset();
    c.setup(A(), D());
    EXPECT_EQ(GetFirePower(kAttacker, kDefender), c.damage) << c.name;
    // Errors also answer 0, so the empty box list is what tells the full guard row from a failed
    // call.
    EXPECT_TRUE(MessageBoxRecorded().empty()) << c.name;
  }
}

// Hit chance: DEX ratio x hit bonus, status changes, at least 25; the draw may equal the chance.
// The seeds put the third draw (after power and critical) at the value named.
TEST_F(FirePowerTest, HitTable) {
  struct Case {
    const char* name;
    int32_t attackerDex, hitBonus;
    std::function<void(Unit& a, Unit& d)> setup;
    uint32_t seed;
    int32_t draw;
    bool hits;
  };
  // The defender's DEX is 40, so attacker DEX 40 leaves the bonus as it is, and 10 with bonus 40
  // gives 10, raised to 25. Sleep turns 20 into 30, and charm on top of it adds nothing more, so
  // draw 31 misses. Requiem and blindness give 30 + 20 - 5 = 45.
  const Case cases[] = {
      {"10 raised to 25, draw 25", 10, 40, nullptr, 33, 25, true},
      {"10 raised to 25, draw 26", 10, 40, nullptr, 22, 26, false},
      {"30 exact", 40, 30, nullptr, 38, 30, true},
      {"30 missed by one", 40, 30, nullptr, 27, 31, false},
      {"sleeping x1.5", 40, 20, [](Unit&, Unit& d) { *UnitStatusTurns(&d, kStatusSleep) = 1; }, 38, 30, true},
      {"asleep and charmed count once", 40, 20,
       [](Unit&, Unit& d) { *UnitStatusTurns(&d, kStatusSleep) = 1, *UnitStatusTurns(&d, kStatusCharm) = 1; }, 27,
       31, false},
      {"requiem adds, blindness takes", 40, 30,
       [](Unit& a, Unit&) { *UnitStatusValue(&a, kStatusRequiem) = 20, *UnitStatusValue(&a, kStatusBlind) = 5; },
       74, 46, false},
      {"requiem adds, blindness takes", 40, 30,
       [](Unit& a, Unit&) { *UnitStatusValue(&a, kStatusRequiem) = 20, *UnitStatusValue(&a, kStatusBlind) = 5; },
       145, 45, true},
      // 60 x 50 % = 30
      {"speed song scales", 80, 30, [](Unit&, Unit& d) { *UnitStatusValue(&d, kStatusSongSpeed) = 50; }, 38, 30, true},
  };
  for (const Case& c : cases) {
    Reset();
    TableRows w = BattleWeapons();
    w.Word(kSword, kWbHitBonus, c.hitBonus);
    Install(kTableWeaponBase, w);
    A().dex = c.attackerDex;
    if (c.setup) c.setup(A(), D());
    gGameRandSeed = c.seed;
    const int32_t damage = GetFirePower(kAttacker, kDefender);
    // Nonzero damage can stand for a hit because no row has a full guard, and a landed blow
    // otherwise deals at least 1.
    EXPECT_EQ(damage != 0, c.hits) << c.name << " (draw " << c.draw << ")";
  }
}

// Draws in order power, critical, hit, status. Seed 15 gives 87, 5105, 27056, 2938: power
// 40 + 87 % 20 = 47, critical 5105 % 101 = 55 < 80, status 2938 % 101 = 9 <= 50. Any other order
// changes the power, misses the critical or the status.
TEST_F(FirePowerTest, DrawOrderWithFixedSeed) {
  A().equipment[6] = kStunBlade;
  TableRows w = BattleWeapons();
  w.Word(kCritRing, kWbCritical, 80);
  Install(kTableWeaponBase, w);
  A().equipment[0] = kCritRing;
  gGameRandSeed = 15;
  // 47 x 35 % = 16.45, x2 = 32.9
  EXPECT_EQ(GetFirePower(kAttacker, kDefender), 32);
  // The seed after exactly four draws. Its upper half, 192599427 / 65536 = 2938, is the status
  // draw itself, so a draw added or dropped anywhere changes this number.
  EXPECT_EQ(gGameRandSeed, 192599427u);
  EXPECT_EQ(*UnitStatusTurns(&D(), kStatusParalysis), 3);
  EXPECT_EQ(gSubFrameSave.results[0].value, 32);
}

// Seed 33 draws the critical test at 49: a critical needs a draw below the chance.
TEST_F(FirePowerTest, CriticalNeedsADrawBelowTheChance) {
  const struct {
    int32_t chance, damage;
  } cases[] = {{49, 17}, {50, 26}};
  // The draw of 49 is not below 49, so the first row stays at 17; against 50 it is, and 17.5 x 1.5
  // = 26.25 gives 26. The hit test differs here, since its draw may equal the chance.
  for (const auto& c : cases) {
    Reset();
    TableRows w = BattleWeapons();
    w.Word(kCritRing, kWbCritical, c.chance);
    Install(kTableWeaponBase, w);
    A().equipment[0] = kCritRing;
    gGameRandSeed = 33;
    EXPECT_EQ(GetFirePower(kAttacker, kDefender), c.damage) << c.chance;
  }
}

// Resistance is subtracted from the weapon's status chance before the draw, so one ward leaves 20
// % and the draw of 9 still paralyses.
TEST_F(FirePowerTest, StatusChanceLessResistanceAndMissTouchesNothing) {
  A().equipment[6] = kStunBlade;
  D().equipment[1] = kWard;  // 50 - 30 = 20 % left; the fourth draw of seed 15 is 9
  gGameRandSeed = 15;
  GetFirePower(kAttacker, kDefender);
  EXPECT_EQ(*UnitStatusTurns(&D(), kStatusParalysis), 3);
  Reset();
  A().equipment[6] = kStunBlade;
  D().equipment[1] = kWard;
  D().equipment[2] = kWard;  // 50 - 60: nothing, and no fourth draw
  gGameRandSeed = 15;
  GetFirePower(kAttacker, kDefender);
  EXPECT_EQ(*UnitStatusTurns(&D(), kStatusParalysis), 0);
  // The seed as the third draw leaves it. A chance of 0 or less must skip the status draw, or the
  // random sequence would move on for whatever draws next.
  EXPECT_EQ(gGameRandSeed, 3920686528u);

  Reset();
  TableRows w = BattleWeapons();
  // A bonus of 0 still leaves the minimum chance of 25, so the miss needs a seed whose hit draw is
  // above that.
  w.Word(kSword, kWbHitBonus, 0);
  Install(kTableWeaponBase, w);
  gGameRandSeed = 22;  // hit draw 26 against 25
  EXPECT_EQ(GetFirePower(kAttacker, kDefender), 0);
  EXPECT_EQ(gSubFrameSave.results[0].value, 0);
}

TEST_F(FirePowerTest, DamageDealtCountsAtMostTheDefendersHp) {
  D().hp = 10;
  EXPECT_EQ(GetFirePower(kAttacker, kDefender), 17);
  EXPECT_EQ(gSubFrameSave.results[0].value, 10);
  // A summoned unit's damage goes to its summoner's person; computer units keep no accounts.
  U(8) = A();
  // The copy brought the attacker's own index along, so it has to be set to the new slot. The
  // credit rises from 10 to 20 because GetFirePower leaves the defender's HP at 10 for the caller
  // to reduce.
  U(8).index = 8;
  U(8).typeRow = 40;
  U(8).summoner = 1 + 1000 * 55;
  EXPECT_EQ(GetFirePower(8, kDefender), 17);
  EXPECT_EQ(gSubFrameSave.results[0].value, 20);
  // The same unit in slot 11 counts as a computer unit: its blow would credit another 10, yet the
  // sum stays at 20.
  U(11) = U(8);
  U(11).index = 11;
  GetFirePower(11, kDefender);
  EXPECT_EQ(gSubFrameSave.results[0].value, 20);
}

TEST_F(FirePowerTest, LastStandKeepsTwoHp) {
  // Last stand first takes 5 + 20 / 6 = 8 from the 17. The remaining 9 would still kill at 5 HP,
  // so the answer is 0 and the HP is set to 2.
  D().equipment[1] = kLastStand;
  D().hp = 5;
  EXPECT_EQ(GetFirePower(kAttacker, kDefender), 0);
  EXPECT_EQ(D().hp, 2);
}

TEST_F(FirePowerTest, ErrorsAnswerZeroWithTheirBox) {
  struct Case {
    int32_t a, d;
    std::function<void(Unit& a, Unit& d)> setup;
    const char* box;
  };
  const Case cases[] = {
      {20, kDefender, nullptr, "GetFirePower: AttackSide Number Error 20"},
      {-1, kDefender, nullptr, "GetFirePower: AttackSide Number Error -1"},
      {kAttacker, 25, nullptr, "GetFirePower: DeffenceSide Number Error 25"},
      {kAttacker, kDefender, [](Unit& a, Unit&) { a.equipment[6] = 12; }, "GetFirePower: 武器データ番号に異常がある 12"},
      {kAttacker, kDefender, [](Unit&, Unit& d) { d.dex = 0; }, "GetFirePower: 防御側のDEXが1以下"},
  };
  for (const Case& c : cases) {
    Reset();
    // Rows without a setup hold an empty std::function, and calling one throws
    // std::bad_function_call.
    if (c.setup) c.setup(A(), D());
    EXPECT_EQ(GetFirePower(c.a, c.d), 0) << c.box;
    EXPECT_EQ(LastBox(), c.box);
    // An unchanged seed shows that these errors are found before the first draw, so a refused call
    // does not shift later random results.
    EXPECT_EQ(gGameRandSeed, 1u) << c.box;
  }
}

}  // namespace
