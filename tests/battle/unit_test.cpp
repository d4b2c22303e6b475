/*
 * Checks how a unit record is filled, from a type row or from a map placement, and how it takes
 * its place on the map. Each test builds a small map first, because cell limits and ground heights
 * come from it, then makes units through the fixture, UnitInit or UnitsCreateFromPlacements and
 * reads the record's fields back. The map, the unit array, the placements and the effects are
 * globals, so a test sets up what it relies on. An index of 0 marks a slot that holds no unit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle/unit_status.h"
#include "unit_fixture.h"

namespace {

using Units = UnitFixture;

TEST_F(Units, AUnitFromATypeRowCarriesTheRowAndStandsOnItsCell) {
  MakeMap(4, 4);
  SetHeight(2, 1, 1.5f);
  const uint8_t ai[3] = {0, 0, 0};
  Unit* u = &gUnits.data[3];
  std::memset(u, 0x5a, sizeof *u);  // a slot's old contents must not survive
  // After the map come slot index, cell x, cell z, direction, side, type row and the three AI
  // bytes.
  ASSERT_TRUE(UnitInit(u, &gMapObject, 3, 2, 1, 5, 2, kFighterRow, ai));
  EXPECT_EQ(u->index, 3);
  EXPECT_EQ(u->side, 2);
  EXPECT_EQ(u->typeRow, kFighterRow);
  EXPECT_EQ(u->cellX, 2);
  EXPECT_EQ(u->cellZ, 1);
  EXPECT_EQ(u->direction, 5);
  EXPECT_EQ(u->action, kUnitActionStand);
  EXPECT_EQ(u->aiMode, 1);
  EXPECT_STREQ(u->name, "兵士");
  EXPECT_STREQ(u->subName, "へいし");
  EXPECT_EQ(u->unitClass, 5);
  EXPECT_EQ(u->element, 3);
  EXPECT_EQ(u->hp, 120);
  EXPECT_EQ(u->hpMax, 120);
  EXPECT_EQ(u->sp, 0);  // type-made units start without SP
  EXPECT_EQ(u->spMax, 30);
  EXPECT_EQ(u->ap, 8);
  EXPECT_EQ(u->apMax, 8);
  EXPECT_EQ(u->dex, 15);
  EXPECT_EQ(u->strength, 22);
  EXPECT_EQ(u->defence, 11);
  EXPECT_EQ(u->magic, 4);
  EXPECT_EQ(u->typeWord120, 13);
  EXPECT_EQ(u->armourDefence, 3);
  EXPECT_EQ(u->targetShape, 1);
  EXPECT_EQ(u->attackRange, 1);
  EXPECT_EQ(u->attackKind, 1);
  EXPECT_EQ(u->attackElement, 5);
  EXPECT_EQ(u->attackCost, 4);
  EXPECT_EQ(u->weaponAttack, 5);
  EXPECT_EQ(u->hitBonus, 6);
  EXPECT_EQ(u->typeWord76, 77);
  EXPECT_EQ(u->projectile, 6032);
  EXPECT_EQ(u->typeWord78, 78);
  EXPECT_STREQ(u->attackSound, "SE_ATK");
  EXPECT_STREQ(u->hitSound, "SE_HIT");
  EXPECT_STREQ(u->loopSound, "SE_LOOP");
  EXPECT_EQ(u->typeWord26, 26);
  EXPECT_EQ(u->typeWord29, 29);
  EXPECT_EQ(u->special[0], 667);
  EXPECT_EQ(u->special[3], 670);
  EXPECT_EQ(u->word121, 0);
  EXPECT_EQ(u->countdown, 0);
  // A unit stands at the middle of its cell, so cell (2, 1) gives x 2.5 and z 1.5, while the
  // middle coordinate is the ground height set above.
  EXPECT_FLOAT_EQ(u->position[0], 2.5f);
  EXPECT_FLOAT_EQ(u->position[1], 1.5f);
  EXPECT_FLOAT_EQ(u->position[2], 1.5f);
  // The stored record holds the texts at their fixed byte offsets.
  const char* bytes = reinterpret_cast<const char*>(u);
  // The first two texts start 10 bytes apart, which leaves 9 characters and a NUL; moving a field
  // would break code that reads the record by offset.
  EXPECT_EQ(std::string(bytes + 316), "SE_ATK");
  EXPECT_EQ(std::string(bytes + 326), "SE_HIT");
  EXPECT_EQ(std::string(bytes + 336), "SE_LOOP");
}

TEST_F(Units, TextsLongerThanTheirFieldsAreCutAndAMissingRowIsRefused) {
  MakeMap(2, 2);
  const Unit* u = MakeUnit(kLongNamesRow, 0, 0);
  EXPECT_EQ(std::string(u->name), "一二三四五六七八九十一二三四五六七八九") << "no half character at the cut";
  EXPECT_STREQ(u->attackSound, "SE_ATTACK");  // 9 characters and the NUL
  EXPECT_STREQ(u->loopSound, "SE_LOOP_LON");  // 11
  EXPECT_STREQ(u->hitSound, "SE_HIT");        // from record 0, and not run into by the attack sound

  Unit fresh;
  const uint8_t ai[3] = {1, 0, 0};
  // Row 4 does not exist, so the call must fail without leaving the requested index 5 in the
  // record.
  EXPECT_FALSE(UnitInit(&fresh, &gMapObject, 5, 0, 0, 0, 2, 4, ai));
  EXPECT_EQ(fresh.index, 0) << "a unit without a type row is no unit";
}

TEST_F(Units, PlacementAiBytesChooseTheBehaviour) {
  MakeMap(2, 2);
  struct Case {
    uint8_t ai[3];
    int32_t mode, invulnerable, params[3], provokeTurns, provokeTarget;
  };
  // The first byte picks the mode, and 0, 4 and 9 all fall back to mode 1. What the other two mean
  // depends on it: {3, 4, 6} provokes for 4 turns with target 6, {7, 3, 8} stores 3 and 8 as the
  // first two parameters, and {5, 2, 1} puts 2 in the third and makes the unit invulnerable.
  const Case cases[] = {
      {{0, 7, 1}, 1, 1, {0, 0, 0}, 0, 0},  {{2, 7, 0}, 2, 0, {0, 0, 0}, 0, 0},
      {{3, 4, 6}, 3, 0, {0, 0, 0}, 4, 6},  {{4, 9, 9}, 1, 0, {0, 0, 0}, 0, 0},
      {{5, 2, 1}, 5, 1, {0, 0, 2}, 0, 0},  {{6, 3, 0}, 6, 0, {0, 0, 3}, 0, 0},
      {{7, 3, 8}, 7, 0, {3, 8, 0}, 0, 0},  {{8, 1, 2}, 8, 0, {1, 2, 0}, 0, 0},
      {{9, 1, 2}, 1, 0, {0, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    Unit* u = MakeUnit(kFighterRow, 0, 0, 2, {c.ai[0], c.ai[1], c.ai[2]});
    const std::string label = "ai " + std::to_string(c.ai[0]) + "," + std::to_string(c.ai[1]) + "," +
                              std::to_string(c.ai[2]);
    EXPECT_EQ(u->aiMode, c.mode) << label;
    EXPECT_EQ(u->invulnerable, c.invulnerable) << label;
    for (int i = 0; i < 3; i++) EXPECT_EQ(u->aiParams[i], c.params[i]) << label << " word " << 658 + i;
    EXPECT_EQ(*UnitStatusTurns(u, kStatusProvoke), c.provokeTurns) << label;
    EXPECT_EQ(*UnitStatusValue(u, kStatusProvoke), c.provokeTarget) << label;
  }
  EXPECT_EQ(gEffects.count, 0) << "a lock from the placement shows no effect";
}

TEST_F(Units, AnObjectKeepsItsContentsAndTrapInsteadOfABehaviour) {
  MakeMap(2, 2);
  const Unit* chest = MakeUnit(kChestRow, 1, 1, kSideObject, {3, 2, 1});
  // The same three bytes pack into one number here, 2259. On a fighter, a first byte of 3 would
  // have set mode 3 and a provoke lock.
  EXPECT_EQ(chest->objectCode, 2 * 1000 + 1 * 256 + 3);
  EXPECT_EQ(chest->aiMode, 1);
  EXPECT_EQ(chest->invulnerable, 0);
  EXPECT_EQ(*UnitStatusTurns(const_cast<Unit*>(chest), kStatusProvoke), 0);
  EXPECT_EQ(chest->propModel, 40);
}

TEST_F(Units, PlacementsBecomeUnitsInTheirOwnSlotsClampedToTheMap) {
  MakeMap(3, 2);
  gMapPlacements.Free();
  ASSERT_TRUE(gMapPlacements.Reserve(4, 10));
  gMapPlacements.count = 4;  // slot 0 counts too
  // The fields are present flag, x, z, direction, side, type row and AI bytes. Cell (9, 9) lies
  // off the 3 by 2 map and is pulled in to its last cell, (2, 1).
  gMapPlacements.data[1] = {1, 9, 9, 2, 1, kFighterRow, {1, 0, 0}};
  gMapPlacements.data[2] = {0, 1, 1, 0, 2, kFighterRow, {0, 0, 0}};  // not present
  gMapPlacements.data[3] = {1, 1, 0, 4, 5, kChestRow, {0, 0, 0}};
  // The absent placement must clear this slot, not merely skip it, or the old unit would join the
  // new battle.
  gUnits.data[2].index = 2;  // a left-over unit from an earlier battle
  ASSERT_TRUE(UnitsCreateFromPlacements());
  EXPECT_EQ(gUnits.count, 4);
  EXPECT_EQ(gUnits.growBy, 10);
  EXPECT_EQ(gUnits.data[0].index, 0);
  EXPECT_EQ(gUnits.data[1].index, 1);
  EXPECT_EQ(gUnits.data[1].cellX, 2);
  EXPECT_EQ(gUnits.data[1].cellZ, 1);
  EXPECT_EQ(gUnits.data[1].direction, 2);
  EXPECT_EQ(gUnits.data[1].side, 1);
  EXPECT_EQ(gUnits.data[2].index, 0);
  EXPECT_EQ(gUnits.data[3].index, 3);
  EXPECT_EQ(gUnits.data[3].side, kSideObject);
  gMapPlacements.Free();
}

TEST_F(Units, SetCellRefusesCellsOffTheMap) {
  MakeMap(3, 2);
  SetHeight(2, 1, 2.0f);
  Unit* u = MakeUnit(kFighterRow, 0, 0);
  struct Case {
    int32_t x, z, ok;
  };
  // The order matters: the valid move comes first, and each refusal after it must leave the unit
  // on (2, 1). 3 and 2 are the first x and z past the edges.
  for (const Case c : {Case{2, 1, 1}, Case{3, 0, 0}, Case{0, 2, 0}, Case{-1, 0, 0}}) {
    EXPECT_EQ(UnitSetCell(u, &gMapObject, c.x, c.z), c.ok) << c.x << "," << c.z;
    EXPECT_EQ(u->cellX, 2);
    EXPECT_EQ(u->cellZ, 1);
  }
  EXPECT_FLOAT_EQ(u->position[1], 2.0f);
}

}  // namespace
