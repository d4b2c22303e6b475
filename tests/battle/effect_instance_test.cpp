/*
 * Checks how an effect code is taken apart and what EffectAdd writes into gEffects: the place, the
 * caller and, for an effect sent to a target cell, the length of its flight. Each accepted call
 * appends one entry, which the tests read back by its index. The map heights have to be set before
 * the call, since the positions are worked out from them when the effect starts.
 */
#include <gtest/gtest.h>

#include "battle/effect_instance.h"
#include "battle/map_height.h"
#include "unit_fixture.h"

namespace {

using Effects = UnitFixture;

// The last three digits are the number and the thousands digit is the group. 999 therefore has
// group 0, with which EffectAdd starts nothing.
TEST(EffectCodes, ACodeSplitsIntoGroupAndNumber) {
  struct Case {
    int32_t code, group, number;
  };
  for (const Case c : {Case{6031, 6, 31}, Case{3064, 3, 64}, Case{1000, 1, 0}, Case{999, 0, 999},
                       Case{12077, 2, 77}})  // digits above the group's fall away
  {
    EXPECT_EQ(EffectCodeGroup(c.code), c.group) << c.code;
    EXPECT_EQ(EffectCodeNumber(c.code), c.number) << c.code;
  }
}

TEST_F(Effects, AnEffectStartsAtItsCellAndRemembersItsCaller) {
  MakeMap(4, 4);
  SetHeight(1, 2, 2.0f);
  Unit* owner = MakeUnit(kFighterRow, 0, 0);
  owner->action = kUnitActionSkill;
  const CellPoint cell = {1, 2};
  ASSERT_TRUE(EffectAdd(6, 9, &cell, 2.0f, owner->index, 4, nullptr, 0, 21, 0, 32, 33));
  ASSERT_EQ(gEffects.count, 1);
  EXPECT_EQ(gEffects.growBy, 10);
  // This reference points into the growing block, which a later add may move, so the second effect
  // is read through gEffects instead.
  const EffectInstance& e = gEffects.data[0];
  EXPECT_EQ(e.alive, 1);
  EXPECT_EQ(e.group, 6);
  EXPECT_EQ(e.number, 9);
  EXPECT_FLOAT_EQ(e.position[0], 1.5f);
  // The cell's height of 2 plus 0.25, which lifts the effect off the ground; x and z are the
  // cell's centre.
  EXPECT_FLOAT_EQ(e.position[1], 2.25f);
  EXPECT_FLOAT_EQ(e.position[2], 2.5f);
  EXPECT_EQ(e.owner, owner->index);
  EXPECT_EQ(e.ownerAction, kUnitActionSkill);
  EXPECT_EQ(e.unitSlot, 4);
  EXPECT_EQ(e.param, 21);
  EXPECT_EQ(e.param2, 32);
  EXPECT_EQ(e.param3, 33);
  EXPECT_FLOAT_EQ(e.scale, 1.4f);
  EXPECT_FLOAT_EQ(e.opacity, 1.0f);
  EXPECT_EQ(e.flightFrames, 0);
  EXPECT_EQ(e.statusKind, 0);

  // A negative status argument is stored with its sign dropped as negatedKind, and statusKind
  // stays 0.
  ASSERT_TRUE(EffectAdd(6, 9, &cell, 1.0f, kEffectOwnerNotSlot + 3, 0, nullptr, 0, 0, -7, 0, 0));
  EXPECT_EQ(gEffects.data[1].ownerAction, 0) << "an owner that is no slot has no action";
  EXPECT_EQ(gEffects.data[1].statusKind, 0);
  EXPECT_EQ(gEffects.data[1].negatedKind, 7);
}

TEST_F(Effects, NothingStartsWithoutAGroupANumberOrACell) {
  MakeMap(2, 2);
  const CellPoint cell = {0, 0};
  // Nothing to start still counts as success, so only the count shows that no entry was made.
  EXPECT_TRUE(EffectAdd(0, 9, &cell, 1.0f, 0, 0, nullptr, 0, 0, 0, 0, 0));
  EXPECT_TRUE(EffectAdd(6, 0, &cell, 1.0f, 0, 0, nullptr, 0, 0, 0, 0, 0));
  EXPECT_TRUE(EffectAdd(6, 9, nullptr, 1.0f, 0, 0, nullptr, 0, 0, 0, 0, 0));
  EXPECT_EQ(gEffects.count, 0);
}

TEST_F(Effects, AFlightLastsByItsDistanceAndSpeed) {
  MakeMap(8, 8);
  SetHeight(6, 0, 3.0f);
  const CellPoint from = {0, 0};
  struct Case {
    CellPoint target;
    int32_t speed, frames;
  };
  const Case cases[] = {
      {{4, 0}, 10, 8},   // distance 4 (the start's 0.25 above ground): whole 40, x 2 / 10
      {{4, 0}, 0, 1},    // speed 0 counts as 1: whole 4, x 2 / 10 = 0, raised to 1
      {{0, 0}, 10, 1},   // a flight to its own cell takes a frame
      {{6, 0}, 10, 13},  // up a 3 high cell: sqrt(36 + 2.75^2) x 10 = 66, x 2 / 10
  };
  for (const Case& c : cases) {
    // Puts each case's effect back into entry 0.
    gEffects.count = 0;
    ASSERT_TRUE(EffectAdd(2, 31, &from, 1.0f, 0, 0, &c.target, c.speed, 0, 0, 0, 0));
    const EffectInstance& e = gEffects.data[0];
    // The speed multiplies the distance, so a larger figure gives a longer flight: over the same
    // four cells 10 takes 8 frames and 0 takes one.
    EXPECT_EQ(e.flightFrames, c.frames) << c.target.x << " at speed " << c.speed;
    EXPECT_FLOAT_EQ(e.start[1], e.position[1]);
    EXPECT_FLOAT_EQ(e.target[0], c.target.x + 0.5f);
    // The flight ends on the ground itself, without the 0.25 its start is lifted by; hence the
    // rise of 2.75 to the 3 high cell.
    EXPECT_FLOAT_EQ(e.target[1], MapHeightAt(&gMapObject, c.target.x + 0.5f, c.target.z + 0.5f));
    EXPECT_EQ(e.targetCell[0], c.target.x);
    EXPECT_EQ(e.targetCell[1], c.target.z);
  }
}

}  // namespace
