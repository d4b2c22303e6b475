// Battle arithmetic fixtures: a small weapon table with the battle's words, an element table and a
// unit array with an attacker in slot 1 (person 0) and a defender in slot 10.
#pragma once
#include <cstring>

#include "base/game_rand.h"
#include "battle/unit.h"
#include "strategy/battle_arithmetic.h"
#include "table_fixture.h"

namespace strategytest {

enum BattleItem : int32_t {
  kBareHands = 1,
  kSword = 2,       // power 50, attack +10, hit 200, element 1, critical x1.5
  kArmour = 3,      // armour 5
  kBoostRing = 4,   // element 1 boost 20 %
  kCritRing = 5,    // critical chance 101 %
  kStaff = 6,       // two-handed: armour 2, hit 3, attack 4, critical 5, regeneration 6 / 7,
                    // resists confusion 10 %, boosts every element 8 %
  kGuardCharm = 7,  // element 1 guard 30 %
  kLastStand = 8,
  kFullGuard = 9,
  kStunBlade = 10,  // power 40..59, paralysis 3 turns at 50 %, critical x2
  kWard = 11,       // resists every status 30 %
  kBattleItemRows = 12,
};

inline TableRows BattleWeapons() {
  TableRows w(kTableWeaponBase, kBattleItemRows);
  w.Word(kBareHands, kWbTargetShape, 1);
  w.Word(kBareHands, kWbPowerLow, 10);
  w.Word(kBareHands, kWbPowerHigh, 10);
  w.Word(kBareHands, kWbCriticalPercent, 100);
  w.Word(kBareHands, kWbStatusTurns, -1);
  for (int32_t row : {kSword, kStunBlade}) {
    w.Word(row, kWbTargetShape, 2);
    w.Word(row, kWbElement, 1);
    w.Word(row, kWbRange, 1);
    w.Word(row, kWbAttackCost, 3);
    w.Word(row, kWbAttackBonus, 10);
    w.Word(row, kWbHitBonus, 200);
  }
  w.Word(kSword, kWbPowerLow, 50);
  w.Word(kSword, kWbPowerHigh, 50);
  w.Word(kSword, kWbCriticalPercent, 150);
  w.Word(kStunBlade, kWbPowerLow, 40);
  w.Word(kStunBlade, kWbPowerHigh, 59);
  w.Word(kStunBlade, kWbCriticalPercent, 200);
  w.Word(kStunBlade, kWbStatusKind, 4);
  w.Word(kStunBlade, kWbStatusTurns, 3);
  w.Word(kStunBlade, kWbStatusChance, 50);
  w.Word(kArmour, kWbArmour, 5);
  w.Word(kBoostRing, kWbGuardKind, 2);
  w.Word(kBoostRing, kWbElement, 1);
  w.Word(kBoostRing, kWbStatusValue, 20);
  w.Word(kCritRing, kWbCritical, 101);
  w.Word(kStaff, kWbTwoHanded, 1);
  w.Word(kStaff, kWbArmour, 2);
  w.Word(kStaff, kWbHitBonus, 3);
  w.Word(kStaff, kWbAttackBonus, 4);
  w.Word(kStaff, kWbCritical, 5);
  w.Word(kStaff, kWbHpRegen, 6);
  w.Word(kStaff, kWbSpRegen, 7);
  w.Word(kStaff, kWbStatusKind, 3);
  w.Word(kStaff, kWbStatusChance, 10);
  w.Word(kStaff, kWbGuardKind, 2);
  w.Word(kStaff, kWbElement, 6);
  w.Word(kStaff, kWbStatusValue, 8);
  w.Word(kGuardCharm, kWbGuardKind, 1);
  w.Word(kGuardCharm, kWbElement, 1);
  w.Word(kGuardCharm, kWbStatusValue, 30);
  w.Word(kLastStand, kWbGuardKind, 254);
  w.Word(kFullGuard, kWbGuardKind, 255);
  w.Word(kWard, kWbStatusKind, 7);
  w.Word(kWard, kWbStatusChance, 30);
  return w;
}

constexpr int32_t kAttacker = 1, kDefender = 10;

class BattleTest : public PersonTableTest {
 protected:
  void SetUp() override {
    PersonTableTest::SetUp();
    Install(kTableWeaponBase, BattleWeapons());
    std::memset(gAttributeMatrix, 0, sizeof gAttributeMatrix);
    for (int e = 0; e < kElementCount; ++e) gAttributeMatrix[1][e] = 100;
    gAttributeMatrix[1][2] = 150;
    savedSeed = gGameRandSeed;
    gGameRandSeed = 1;
    gUnits.Reserve(20, 10);
    gUnits.count = 20;
    std::memset(gUnits.data, 0, sizeof(Unit) * gUnits.capacity);
    // Level 1 fighters at the same spot: the level factor is 1 and the ground adds nothing.
    for (int32_t slot : {kAttacker, kDefender}) {
      Unit& u = gUnits.data[slot];
      u.index = slot;
      u.level = 1;
      u.dex = 40;
      u.hp = u.hpMax = 100;
      u.position[0] = u.position[2] = 0.5f;
    }
    A().typeRow = 1;
    A().strength = 40;
    A().equipment[6] = kSword;
    D().typeRow = 17;
    D().defence = 20;
    D().equipment[0] = kArmour;
    D().equipment[6] = kBareHands;
  }
  void TearDown() override {
    gUnits.Free();
    gGameRandSeed = savedSeed;
    PersonTableTest::TearDown();
  }
  // A fresh fixture for the next case of a table.
  void Reset() {
    TearDown();
    SetUp();
  }
  Unit& A() { return gUnits.data[kAttacker]; }
  Unit& D() { return gUnits.data[kDefender]; }
  Unit& U(int32_t slot) { return gUnits.data[slot]; }
  std::string LastBox() {
    const auto& boxes = MessageBoxRecorded();
    return boxes.empty() ? "" : boxes.back().title + ": " + boxes.back().text;
  }
  uint32_t savedSeed = 0;
};

}  // namespace strategytest
