/*
 * Checks how statuses are stored in a unit, counted down, shown as effects and reflected in its
 * pose. UnitStatusSet writes a turns word and, for many kinds, a value word, and may also clear
 * the unit's wait or show an effect in gEffects. UnitStatusCountDown later reduces the turns, and
 * UnitSetAction reads the statuses when it chooses the pose. The level travels inside the turns
 * word as thousands, so code that reads the turns must allow for it.
 */
#include <gtest/gtest.h>

#include "battle/effect_instance.h"
#include "battle/unit_action.h"
#include "battle/unit_status.h"
#include "unit_fixture.h"

namespace {

using UnitStatuses = UnitFixture;

TEST_F(UnitStatuses, EachKindKeepsItsTurnsLevelAndValueInItsOwnWords) {
  MakeMap(4, 4);
  Unit* caster = MakeUnit(kFighterRow, 0, 0, 1);
  Unit* u = MakeUnit(kFighterRow, 2, 3);  // maximum HP 120
  struct Case {
    // Word positions count 32-bit words from the start of the unit; a valueWord of 0 means there
    // is no value to check.
    int32_t kind, turns, value, level, durationWord, valueWord, storedValue;
  };
  const Case cases[] = {
      {1, 3, 10, 1, 89, 90, 12},  // poison: 10 % of 120 per turn
      {2, 2, 50, 0, 92, 0, 0},    {6, 4, 50, 2, 96, 0, 0},     {7, 3, 15, 0, 97, 98, 15},
      {8, 3, 20, 0, 99, 100, 20}, {11, 5, 30, 1, 105, 106, 30}, {12, 1, 9, 0, 107, 0, 0},
      {13, 2, 25, 0, 108, 109, 25}, {14, 2, 35, 0, 110, 111, 35},
      {15, 2, 99, 0, 112, 113, 1},  // the lock aims at the causer
      {16, 1, 5, 0, 114, 115, 5},   {18, 6, 40, 3, 118, 119, 40},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(UnitStatusSet(caster, u, c.kind, c.turns, c.value, c.level)) << c.kind;
    // Reads the unit as plain words, which pins its layout: moving one of these fields breaks the
    // test even if the accessors still agree.
    const int32_t* words = reinterpret_cast<const int32_t*>(u);
    // Poison for 3 turns at level 1 is stored as 1003, and kind 18 for 6 turns at level 3 as 3006.
    EXPECT_EQ(words[c.durationWord], c.turns + c.level * 1000) << "kind " << c.kind;
    if (c.valueWord) {
      EXPECT_EQ(words[c.valueWord], c.storedValue) << "kind " << c.kind;
    }
    EXPECT_TRUE(UnitStatusActive(u, c.kind));
  }
  EXPECT_EQ(reinterpret_cast<const int32_t*>(u)[91], caster->index) << "the poisoner is remembered";
  // Kinds run from 1 to 18, so the numbers just outside are refused.
  EXPECT_EQ(UnitStatusSet(caster, u, 0, 3, 0, 0), 0);
  EXPECT_EQ(UnitStatusSet(caster, u, 19, 3, 0, 0), 0);
}

TEST_F(UnitStatuses, PoisonDealsAtLeastOneAndAnImmuneClassKeepsNothing) {
  MakeMap(4, 4);
  Unit* u = MakeUnit(kFighterRow, 1, 1);
  u->hpMax = 10;
  // A status may come without a causer, which is then remembered as 0, an index no living unit
  // has.
  ASSERT_TRUE(UnitStatusSet(nullptr, u, kStatusPoison, 3, 5, 0));
  EXPECT_EQ(*UnitStatusValue(u, kStatusPoison), 1) << "5 % of 10 is raised to 1";
  EXPECT_EQ(*UnitPoisonCauser(u), 0);
  // Multiplying first would give 100000000000, far beyond the 2147483647 a 32-bit integer holds.
  u->hpMax = 2000000000;  // the percentage must not overflow
  ASSERT_TRUE(UnitStatusSet(nullptr, u, kStatusPoison, 3, 50, 0));
  EXPECT_EQ(*UnitStatusValue(u, kStatusPoison), 1000000000);

  Unit* immune = MakeUnit(kImmuneRow, 2, 2);
  // The immunity belongs to this class, so the checks below mean nothing unless the type row
  // resolved to it.
  ASSERT_EQ(immune->unitClass, 28);
  // Taken here because poisoning the first unit may already have added effects.
  const int32_t before = gEffects.count;
  EXPECT_TRUE(UnitStatusSet(nullptr, immune, kStatusPoison, 3, 50, 1)) << "the skill still counts as used";
  for (int32_t kind = 1; kind <= kStatusKinds; kind++) EXPECT_FALSE(UnitStatusActive(immune, kind));
  EXPECT_EQ(gEffects.count, before) << "no effect shown";
}

TEST_F(UnitStatuses, StatusesThatTakeTheUnitsTurnClearItsWait) {
  MakeMap(2, 2);
  Unit* u = MakeUnit(kFighterRow, 0, 0);
  for (int32_t kind : {2, 3, 4, 6, 15}) {
    u->waited = 1;
    UnitStatusSet(nullptr, u, kind, 1, 0, 0);
    EXPECT_EQ(u->waited, 0) << kind;
  }
  // The unit still holds the statuses of the first loop, so what clears the wait is the kind being
  // set, not the kinds already active.
  for (int32_t kind : {1, 5, 7, 8, 12, 18}) {
    u->waited = 1;
    UnitStatusSet(nullptr, u, kind, 1, 0, 0);
    EXPECT_EQ(u->waited, 1) << kind;
  }
}

TEST_F(UnitStatuses, CountDownEndsAStatusAfterItsTurnsButNotTheTargetLock) {
  MakeMap(2, 2);
  Unit* caster = MakeUnit(kFighterRow, 1, 1, 1);
  Unit* u = MakeUnit(kFighterRow, 0, 0);
  ASSERT_TRUE(UnitStatusSet(caster, u, kStatusPoison, 3, 10, 1));
  ASSERT_TRUE(UnitStatusSet(caster, u, kStatusSongAttack, 1, 30, 0));
  ASSERT_TRUE(UnitStatusSet(caster, u, kStatusProvoke, 2, 0, 0));
  EXPECT_EQ(*UnitStatusTurns(u, kStatusPoison), 1003);
  // The level goes with the last turn: 1001 becomes 0, not 1000, so a leftover level cannot make
  // the status look active.
  const int32_t expected[3] = {1002, 1001, 0};
  for (int action = 0; action < 3; action++) {
    UnitStatusCountDown(u);
    EXPECT_EQ(*UnitStatusTurns(u, kStatusPoison), expected[action]) << "after action " << action + 1;
  }
  EXPECT_EQ(*UnitStatusValue(u, kStatusPoison), 0);
  EXPECT_EQ(*UnitPoisonCauser(u), 0);
  EXPECT_EQ(*UnitStatusTurns(u, kStatusSongAttack), 0);
  EXPECT_EQ(*UnitStatusValue(u, kStatusSongAttack), 0);
  EXPECT_EQ(*UnitStatusTurns(u, kStatusProvoke), 2) << "the lock ends only by its target";
  EXPECT_EQ(*UnitStatusValue(u, kStatusProvoke), caster->index);
}

TEST_F(UnitStatuses, SongsAreRecognisedForRefusingANewOne) {
  MakeMap(2, 2);
  Unit* u = MakeUnit(kFighterRow, 0, 0);
  EXPECT_FALSE(UnitSongActive(u));
  UnitStatusSet(nullptr, u, kStatusBlind, 2, 10, 0);
  EXPECT_FALSE(UnitSongActive(u));
  // Each kind gets a fresh unit, so an earlier song cannot make a later one pass.
  for (int32_t kind : {7, 9, 10, 11}) {
    Unit* sung = MakeUnit(kFighterRow, 1, 1);
    UnitStatusSet(nullptr, sung, kind, 2, 10, 0);
    EXPECT_TRUE(UnitSongActive(sung)) << kind;
  }
}

TEST_F(UnitStatuses, TheStatusEffectIsShownOnceAndFollowsTheLevel) {
  MakeMap(4, 4);
  SetHeight(3, 2, 1.0f);
  Unit* u = MakeUnit(kFighterRow, 3, 2);
  ASSERT_TRUE(UnitStatusSet(nullptr, u, kStatusPoison, 3, 10, 0));  // 1064 + 2000: group 3, number 64
  ASSERT_EQ(gEffects.count, 1);
  const EffectInstance& e = gEffects.data[0];
  EXPECT_EQ(e.alive, 1);
  EXPECT_EQ(e.group, 3);
  EXPECT_EQ(e.number, 64);
  EXPECT_EQ(e.unitSlot, u->index);
  EXPECT_EQ(e.owner, 0);
  EXPECT_EQ(e.statusKind, kStatusPoison);
  EXPECT_FLOAT_EQ(e.scale, 1.4f);
  EXPECT_FLOAT_EQ(e.position[0], 3.5f);
  // The effect floats 0.25 above the cell's height of 1.0, at the centre of the cell.
  EXPECT_FLOAT_EQ(e.position[1], 1.25f);
  EXPECT_FLOAT_EQ(e.position[2], 2.5f);

  // Level 2 gives 1064 + 4000 = 5064, hence group 5 with the number still 64. The effect already
  // shown for this kind changes its group and no second one is added.
  ASSERT_TRUE(UnitStatusSet(nullptr, u, kStatusPoison, 3, 10, 2));  // again, stronger
  ASSERT_EQ(gEffects.count, 1) << "the shown effect is reused";
  EXPECT_EQ(gEffects.data[0].group, 5);
  EXPECT_EQ(gEffects.data[0].number, 64);

  ASSERT_TRUE(UnitStatusSet(nullptr, u, kStatusBarrier, 2, 10, 1));  // 1077 + 3000
  ASSERT_EQ(gEffects.count, 2);
  EXPECT_EQ(gEffects.data[1].group, 4);
  EXPECT_EQ(gEffects.data[1].number, 77);
  ASSERT_TRUE(UnitStatusSet(nullptr, u, kStatusSpecial11, 2, 0, 0));
  EXPECT_EQ(gEffects.count, 2) << "kind 12 shows no effect";
}

TEST_F(UnitStatuses, HoldingStatusesOverrideThePose) {
  MakeMap(2, 2);
  struct Case {
    // A kind of 0 fills an unused place and is skipped when the statuses are set.
    int32_t action, kinds[2], pose;
  };
  // Without a status the action alone picks the pose. Confusion turns the attack pose 1 into 4,
  // and sleep turns the standing pose 0 into 2, the one a damaged unit has.
  const Case cases[] = {
      {kUnitActionStand, {0, 0}, 0},  {kUnitActionAttack, {0, 0}, 1},
      {kUnitActionWait, {0, 0}, 3},   {kUnitActionDamaged, {0, 0}, 2},
      {kUnitActionDown, {0, 0}, 4},   {kUnitActionAttack, {kStatusConfusion, 0}, 4},
      {kUnitActionStand, {kStatusSleep, 0}, 2},
      {kUnitActionStand, {kStatusPoison, kStatusCurse}, 2},  // the later rule wins
      {kUnitActionItem, {kStatusSongAttack, kStatusBarrier}, 3},
  };
  for (const Case& c : cases) {
    Unit* u = MakeUnit(kFighterRow, 0, 0);
    for (int32_t kind : c.kinds)
      if (kind) UnitStatusSet(nullptr, u, kind, 2, 10, 0);
    // The action comes last because the pose is checked as UnitSetAction leaves it, with the
    // statuses already in place.
    UnitSetAction(u, c.action, nullptr);
    EXPECT_EQ(u->pose, c.pose) << "action " << c.action << " status " << c.kinds[0] << "," << c.kinds[1];
  }
}

}  // namespace
