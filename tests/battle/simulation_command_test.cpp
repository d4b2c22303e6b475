/*
 * Drives the "SIMULATION" script command through its numbered operations and checks what they
 * change in units, map cells, turn order and camera. A test makes a map, places units, puts
 * further arguments into the script variables V where the operation reads them there, and calls
 * Sim with the words. A return of 1 means the operation is finished, also after a refused
 * argument; 0 means the script has to call it again with the same words, so timed acts are run in
 * loops. Hooks stand in for traps, drawing and fades, and recorded message boxes show which error
 * was reported.
 */
#include <cmath>

#include "battle/battle_frame.h"
#include "battle/camera_orbit.h"
#include "battle/effect_instance.h"
#include "battle/move_range.h"
#include "battle/unit_action.h"
#include "battle/unit_status.h"
#include "sim_fixture.h"

namespace {

using SimCommand = SimFixture;

// V[15..30] of a unit: slot, side, typeRow, aiMode, level, hp, hpMax, sp, spMax, ap, apMax, x, z,
// direction, action, animation.
std::vector<int32_t> Block() { return std::vector<int32_t>(gScriptScene.V + 15, gScriptScene.V + 31); }

// Operation 20 takes the words of another operation from V[80] onwards and runs that one. If the
// stored operation is 20 again it finishes without running anything, as it would otherwise call
// itself without end. The second call amounts to SIMULATION 5 3 10.
TEST_F(SimCommand, StoredOperationRunsUnlessItIsItself) {
  V()[80] = 20;
  V()[81] = 3;
  EXPECT_EQ(Sim({20}), 1);
  EXPECT_EQ(gRoundLimits[3], 0);
  V()[80] = 5, V()[81] = 3, V()[82] = 10;
  EXPECT_EQ(Sim({20}), 1);
  EXPECT_EQ(gRoundLimits[3], 10);
  // Map numbers outside the table and unknown operations change nothing and finish.
  EXPECT_EQ(Sim({5, 128, 4}), 1);
  EXPECT_EQ(Sim({5, -1, 4}), 1);
  EXPECT_EQ(Sim({0}), 1);
  EXPECT_EQ(Sim({21}), 1);
  EXPECT_EQ(Sim({17}), 1);
}

TEST_F(SimCommand, ExportAndSearches) {
  MakeMap(6, 6);
  Unit* a = MakeUnit(kFighterRow, 1, 1, kSidePlayer);  // slot 1
  // An index of 0 marks a slot as free, although the slot stays inside the array and is counted.
  AddUnit(0, 0, 0)->index = 0;                          // slot 2 free
  Unit* b = MakeUnit(kImmuneRow, 3, 4, kSideEnemy);     // slot 3
  Unit* c = MakeUnit(kFighterRow, 5, 5, kSideEnemy);    // slot 4
  Cell(5, 5).eventNumber = 9;
  a->aiMode = 4, a->level = 7, a->direction = 3, a->animation = 2;

  V()[15] = 1;
  Sim({6, 1});
  const std::vector<int32_t> expect = {1, kSidePlayer, kFighterRow, 4, 7, a->hp, a->hpMax, a->sp, a->spMax,
                                       a->ap, a->apMax, 1, 1, 3, a->action, 2};
  EXPECT_EQ(Block(), expect);

  // A search begins behind slot "from", so 0 includes slot 1 and passing the last hit finds the
  // next one. The type search from slot 1 therefore gives slot 4 although slot 1 has the same
  // type.
  struct Case {
    const char* name;
    int32_t sub, from, side, type, x, z, event, expectSlot;
  } cases[] = {
      {"next in use skips a free slot", 4, 1, 0, 0, 0, 0, 0, b->index},
      {"next in use after the last is none", 4, c->index, 0, 0, 0, 0, 0, 0},
      {"by side", 5, 0, kSideEnemy, 0, 0, 0, 0, b->index},
      {"by side after the first", 5, b->index, kSideEnemy, 0, 0, 0, 0, c->index},
      {"by type", 6, 1, 0, kFighterRow, 0, 0, 0, c->index},
      {"by cell", 7, 0, 0, 0, 3, 4, 0, b->index},
      {"by cell, nobody there", 7, 0, 0, 0, 2, 2, 0, 0},
      {"by event area", 8, 0, 0, 0, 0, 0, 9, c->index},
  };
  for (const Case& k : cases) {
    // The filler 77 makes any word that the search fails to write or clear stand out.
    for (int i = 15; i <= 30; ++i) V()[i] = 77;
    // The search terms sit in the same V words that the result is written to, so they are gone
    // after the call and must be set again for the next one.
    V()[15] = k.from, V()[16] = k.side, V()[17] = k.type, V()[26] = k.x, V()[27] = k.z;
    Sim({6, k.sub, k.event});
    if (k.expectSlot == 0) {
      EXPECT_EQ(Block(), std::vector<int32_t>(16, 0)) << k.name;
    } else {
      EXPECT_EQ(V()[15], k.expectSlot) << k.name;
      EXPECT_EQ(V()[26], gUnits.data[k.expectSlot].cellX) << k.name;
    }
  }
  // Exporting slot 0 or a free slot clears the block.
  for (int32_t slot : {0, 2, 99}) {
    V()[15] = slot, V()[16] = 5;
    Sim({6, 1});
    EXPECT_EQ(Block(), std::vector<int32_t>(16, 0)) << slot;
  }
}

TEST_F(SimCommand, DataSetChecksInOrderAndChangesNothingOnError) {
  MakeMap(6, 5);
  Unit* u = MakeUnit(kFighterRow, 1, 1, kSideEnemy);
  // A copy of the whole record, so that a partial write before an error is found in any field.
  const Unit before = *u;
  // Each row still has mistakes in what is checked later, so its message shows the order: slot,
  // type, direction, side, cell. The number in brackets is the limit, which is itself out of
  // range: there are 4 types, and type 4 is refused.
  struct Case {
    int32_t slot, side, type, dir, x, z;
    const char* text;
  } cases[] = {
      {2, 9, 9, 9, 9, 9, "無いキャラクター番号が指定されています。\n2 / 2"},
      {1, 9, 4, 9, 9, 9, "異常なタイプが指定されています。\nType = 4 ( 4 )"},
      {1, 9, 1, 8, 9, 9, "異常な角度が指定されています。\nDir = 8 ( 8 )"},
      {1, 6, 1, 2, 9, 9, "異常な所属番号が指定されています。\nKind = 6 ( 6 )"},
      {1, 3, 1, 2, 6, 0, "マップ外が指定されています。\nX = 6 ( 6 )/ Y = 0 ( 5 )"},
  };
  for (const Case& c : cases) {
    MessageBoxRecorderClear();
    V()[15] = c.slot, V()[16] = c.side, V()[17] = c.type, V()[28] = c.dir, V()[26] = c.x, V()[27] = c.z;
    EXPECT_EQ(Sim({6, 2}), 1);
    ASSERT_EQ(MessageBoxRecorded().size(), 1u) << c.text;
    EXPECT_EQ(MessageBoxRecorded()[0].title, "SIMULATION_DATA_SET");
    EXPECT_EQ(MessageBoxRecorded()[0].text, c.text);
    EXPECT_EQ(std::memcmp(u, &before, sizeof before), 0) << c.text;
  }
  MessageBoxRecorderClear();
  V()[15] = 1, V()[16] = kSideAlly, V()[17] = kImmuneRow, V()[28] = 6, V()[26] = 4, V()[27] = 3;
  // 999 is more AP than the unit can have; it ends up at apMax.
  V()[18] = 5, V()[24] = 999;
  Sim({6, 2});
  EXPECT_TRUE(MessageBoxRecorded().empty());
  EXPECT_EQ(u->side, kSideAlly);
  EXPECT_EQ(u->typeRow, kImmuneRow);
  EXPECT_EQ(u->direction, 6);
  EXPECT_EQ(u->aiMode, 5);
  EXPECT_EQ(u->ap, u->apMax);
  EXPECT_EQ(u->cellX, 4);
  EXPECT_EQ(u->cellZ, 3);
  // The class is not among the V words but follows from the new type row.
  EXPECT_EQ(u->unitClass, gUnitTypes.data[kImmuneRow].word[kTypeClass]);
}

TEST_F(SimCommand, WriteBackCutsApAndSpKeepsDrawnPosition) {
  MakeMap(6, 6);
  Unit* u = MakeUnit(kFighterRow, 1, 1, kSideEnemy);
  const float drawnX = u->position[0];
  V()[15] = 1;
  // The export fills the block with the unit's present values, so the words not changed below are
  // written back as they were.
  Sim({6, 1});
  // SP 40 and AP 9 are above the maxima of 20 and 5 given beside them in V[23] and V[25], and are
  // cut to those.
  V()[19] = 12, V()[20] = 50, V()[22] = 40, V()[23] = 20, V()[24] = 9, V()[25] = 5, V()[26] = 4, V()[27] = 2;
  Sim({6, 21});
  EXPECT_EQ(u->level, 12);
  EXPECT_EQ(u->hp, 50);
  EXPECT_EQ(u->sp, 20);
  EXPECT_EQ(u->ap, 5);
  EXPECT_EQ(u->cellX, 4);
  EXPECT_EQ(u->cellZ, 2);
  // Only the cell changes; the place where the unit is drawn is left as it was.
  EXPECT_EQ(u->position[0], drawnX);
}

TEST_F(SimCommand, TrapAndStatusReportBadArguments) {
  MakeMap(5, 5);
  MakeUnit(kFighterRow, 1, 1);
  // The hook's lambda captures nothing, so the list has to be static for it to be reached. A
  // static keeps its contents if the test runs again, hence the clear.
  static std::vector<std::vector<int32_t>> traps;
  traps.clear();
  gSimHooks.trapSet = [](int32_t x, int32_t z, int32_t kind, int32_t turns, int32_t owner, int32_t p1, int32_t p2,
                         int32_t p3) {
    traps.push_back({x, z, kind, turns, owner, p1, p2, p3});
    return 1;
  };
  Cell(0, 2).eventNumber = Cell(3, 2).eventNumber = 4;
  // After 6 and 9 come the event area, x, z, kind, turns and three parameters, the last of which
  // is the level. Kinds go up to 3 and levels up to 4, so 4 and 5 are the first values refused.
  struct Case {
    std::vector<int32_t> args;
    const char* title;
    const char* text;
  } cases[] = {
      {{6, 9, 0, 1, 1, 4, 2, 0, 0, 1}, "SIMULATION_TRAP_SET", "異常な値が指定されています。\nType=4(3) / Level=1(4)"},
      {{6, 9, 0, 1, 1, 1, 2, 0, 0, 5}, "SIMULATION_TRAP_SET", "異常な値が指定されています。\nType=1(3) / Level=5(4)"},
      {{6, 9, 0, 5, 1, 1, 2}, "SIMULATION_TRAP_SET", "異常な値が指定されています。\nX=5(5) / Y= 1(5)"},
      {{6, 10, 0, 1, 3}, "SIMULATION_STATUS_SET", "存在しない者を指定されています。\nIndex=0(2)"},
      {{6, 10, 2, 1, 3}, "SIMULATION_STATUS_SET", "存在しない者を指定されています。\nIndex=2(2)"},
  };
  for (const Case& c : cases) {
    MessageBoxRecorderClear();
    // Words that a case does not give must be 0, as Sim would make them.
    int32_t args[kSimCommandArgs] = {};
    for (size_t i = 0; i < c.args.size(); ++i) args[i] = c.args[i];
    EXPECT_EQ(SimulationCommand(args), 1);
    ASSERT_EQ(MessageBoxRecorded().size(), 1u) << c.text;
    EXPECT_EQ(MessageBoxRecorded()[0].title, c.title);
    EXPECT_EQ(MessageBoxRecorded()[0].text, c.text);
  }
  // None of the refused calls may have reached the hook.
  EXPECT_TRUE(traps.empty());
  // An event area sets a trap on each of its cells, in row order; else the one cell.
  Sim({6, 9, 4, 0, 0, 2, 3, 7, 8, 4});
  Sim({6, 9, 0, 2, 1, 1, 1, 1, 1, 1});
  // Both cells of area 4 get the trap although the call named cell (0, 0), which counts only when
  // the area is 0.
  const std::vector<std::vector<int32_t>> expect = {
      {0, 2, 2, 3, 0, 7, 8, 4}, {3, 2, 2, 3, 0, 7, 8, 4}, {2, 1, 1, 1, 0, 1, 1, 1}};
  EXPECT_EQ(traps, expect);

  Sim({6, 10, 1, kStatusPoison, 3, 15, 1});
  EXPECT_NE(*UnitStatusTurns(&gUnits.data[1], kStatusPoison), 0);
}

TEST_F(SimCommand, ParameterBoxNamesTheArray) {
  gScriptScene.V[3] = 11, gScriptScene.W[4] = -2, gScriptScene.F[255] = 6;
  // Index 255 is the last one read from F; 256 is shown as 0 without reading past the array. An
  // unknown array number is shown as ERROR, also with 0.
  struct Case {
    int32_t array, index;
    const char* text;
  } cases[] = {{0, 3, "V[3] = 11"}, {1, 4, "W[4] = -2"}, {2, 255, "F[255] = 6"}, {3, 3, "ERROR[3] = 0"},
               {2, 256, "F[256] = 0"}};
  for (const Case& c : cases) {
    MessageBoxRecorderClear();
    Sim({6, 20, c.array, c.index});
    ASSERT_EQ(MessageBoxRecorded().size(), 1u);
    EXPECT_EQ(MessageBoxRecorded()[0].title, "PARAMETER");
    EXPECT_EQ(MessageBoxRecorded()[0].text, c.text);
  }
}

TEST_F(SimCommand, CellAttributes) {
  MakeMap(4, 4);
  Cell(1, 1).eventNumber = Cell(2, 3).eventNumber = 5;
  // One corner is lowered to check the base height that the building gets on this slope.
  Cell(2, 3).heights[2] = -1.0f;
  Sim({7, 0, 5, 1, 0, 3, 3});  // no entry on (3, 3)
  EXPECT_EQ(Cell(3, 3).noEntry, 1);
  EXPECT_EQ(Cell(3, 3).blocked, 1) << "derived data rebuilt";
  Sim({7, 5, 2, 7, 6, 0, 0});  // buildings on event area 5
  for (auto [x, z] : {std::pair{1, 1}, std::pair{2, 3}}) {
    EXPECT_EQ(Cell(x, z).propKind, 2);
    EXPECT_EQ(Cell(x, z).propId, 7);
    EXPECT_FLOAT_EQ(Cell(x, z).propRotation, 0.5f * 3.14159265f);
  }
  EXPECT_EQ(Cell(2, 3).propBaseHeight, -1.0f);
  // Area 0 means the single cell named by the last two words, here (0, 2).
  Sim({7, 0, 6, 8, 0, 0, 2});
  EXPECT_EQ(Cell(0, 2).eventNumber, 8);
  // Out-of-range values and cells outside the map change nothing.
  for (std::vector<int32_t> bad : {std::vector<int32_t>{7, 0, 5, 256, 0, 0, 0}, {7, 0, 5, 1, 8, 0, 0},
                                   {7, 0, 5, 1, 0, 4, 0}, {7, 256, 5, 1, 0, 0, 0}, {7, 0, 5, 1, 0, 0, -1}}) {
    // Each set breaks one word: the value 256, facing 8, x = 4 on a map four cells wide, area 256
    // and row -1.
    int32_t args[kSimCommandArgs] = {};
    for (size_t i = 0; i < bad.size(); ++i) args[i] = bad[i];
    SimulationCommand(args);
    EXPECT_EQ(Cell(0, 0).noEntry, 0);
  }
}

TEST_F(SimCommand, SpawnIntoFreeOrFixedSlots) {
  MakeMap(5, 5);
  Cell(0, 4).eventNumber = Cell(4, 4).eventNumber = 3;
  MakeUnit(kFighterRow, 2, 2, kSidePlayer);  // slot 1
  Sim({8, 3, kSideEnemy, kFighterRow, 5, 0, 0, 1, 2, 3});
  // Without a fixed slot, spawned units start at slot 10 even though slot 2 would be next. The
  // area has two cells, so slots 10 and 11 are filled and the count becomes 12, slot 0 included.
  ASSERT_EQ(gUnits.count, 12);
  for (int32_t slot : {10, 11}) {
    const Unit* u = UnitInUse(slot);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->side, kSideEnemy);
    EXPECT_EQ(u->cellZ, 4);
  }
  EXPECT_EQ(gUnits.data[10].cellX, 0);
  EXPECT_EQ(gUnits.data[11].cellX, 4);
  EXPECT_EQ(gTurnOrder.count, 2) << "spawned enemies act this round";
  Sim({8, 0, kSideNeutral, kFighterRow, 0, 1, 1});
  EXPECT_EQ(gUnits.data[12].cellX, 1);
  EXPECT_EQ(gTurnOrder.count, 2) << "neutrals do not join the order";

  // A fixed slot already in use: V[0] = 0 and nothing changes.
  const Unit before = gUnits.data[1];
  // V[0] is set to 5 beforehand so that the 0 written by a refused spawn can be seen.
  V()[0] = 5;
  Sim({8, 0, kSideEnemy, kImmuneRow, 0, 3, 3, 0, 0, 0, 1});
  EXPECT_EQ(V()[0], 0);
  EXPECT_EQ(std::memcmp(&gUnits.data[1], &before, sizeof before), 0);
  // A fixed free slot beyond the array grows it; a taken cell moves the unit to the event area's
  // one free cell.
  Cell(1, 3).eventNumber = 3;
  // Cell (2, 2) is taken by slot 1, and two cells of area 3 by the units spawned above, which
  // leaves only (1, 3). Slot 20 needs an array of 21.
  Sim({8, 3, kSideAlly, kImmuneRow, 0, 2, 2, 0, 0, 0, 20});
  EXPECT_EQ(V()[0], 1);
  ASSERT_EQ(gUnits.count, 21);
  EXPECT_EQ(gUnits.data[20].side, kSideAlly);
  EXPECT_EQ(gUnits.data[20].cellX, 1);
  EXPECT_EQ(gUnits.data[20].cellZ, 3);
  // An ally does not join the running round either.
  EXPECT_EQ(gTurnOrder.count, 2);
  // Taken cell and no event area: nothing.
  V()[0] = 5;
  // Slot 15 lies inside the array and is free, so it is the taken cell alone that prevents the
  // spawn.
  Sim({8, 0, kSideAlly, kImmuneRow, 0, 2, 2, 0, 0, 0, 15});
  EXPECT_EQ(V()[0], 0);
  EXPECT_EQ(UnitInUse(15), nullptr);
}

TEST_F(SimCommand, PlaceRemoveMoveAndAiMode) {
  MakeMap(5, 5);
  Unit* a = MakeUnit(kFighterRow, 1, 1);
  Unit* b = MakeUnit(kFighterRow, 3, 3);
  Unit* c = MakeUnit(kFighterRow, 3, 3);
  Sim({9, 1, 5, 4, 0});
  EXPECT_EQ(a->cellX, 4);
  EXPECT_EQ(a->direction, 5);
  Sim({9, 1, 8, 0, 0});  // bad facing
  Sim({9, 1, 2, 5, 0});  // outside
  EXPECT_EQ(a->cellX, 4);
  // With slot 0 and the last word set, the cell decides, and both units standing on (3, 3) are
  // removed.
  Sim({9, 0, 0, 3, 3, 1});
  EXPECT_EQ(b->index, 0);
  EXPECT_EQ(c->index, 0);
  // With a slot given, that unit is removed wherever it stands: it is on (4, 0), not on the named
  // (0, 0).
  Sim({9, 1, 0, 0, 0, 1});
  EXPECT_EQ(a->index, 0);

  Unit* d = MakeUnit(kFighterRow, 0, 0);
  Cell(2, 0).eventNumber = 6;
  // Facing 10 is brought into the range 0 to 7 and becomes 2.
  Sim({11, d->index, 6, 10});
  EXPECT_EQ(d->cellX, 2);
  EXPECT_EQ(d->direction, 2);
  Sim({11, d->index, 7, 1});  // area without cells
  EXPECT_EQ(d->cellX, 2);

  // Mode 3 also sets the provoke status, with 4 as its turns and 1 as its value. The other modes
  // below keep their words in aiParams, and which entries they use depends on the mode.
  Sim({14, d->index, 3, 4, 1});
  EXPECT_EQ(d->aiMode, 3);
  EXPECT_EQ(*UnitStatusTurns(d, kStatusProvoke), 4);
  EXPECT_EQ(*UnitStatusValue(d, kStatusProvoke), 1);
  Sim({14, d->index, 6, 9});
  EXPECT_EQ(d->aiParams[2], 9);
  Sim({14, d->index, 8, 2, 3});
  EXPECT_EQ(d->aiParams[0], 2);
  EXPECT_EQ(d->aiParams[1], 3);
  d->side = kSideObject;
  Sim({14, d->index, 12, 2});
  // For an object the two words are packed into one number, 2 * 1000 + 12.
  EXPECT_EQ(d->objectCode, 2012);
}

TEST_F(SimCommand, UndoMoveGivesBackItsPoints) {
  MakeMap(5, 5);
  Unit* u = MakeUnit(kFighterRow, 2, 2);
  // The operation takes no slot; it undoes the move of the current unit.
  gCurrentUnit = u->index;
  u->action = kUnitActionMove;
  u->prevX = 1, u->prevZ = 2, u->cellX = 2;
  u->routeCount = 2, u->ap = 1;
  Sim({6, 0});
  EXPECT_EQ(u->cellX, 1);
  EXPECT_EQ(u->ap, 4);
  EXPECT_EQ(u->action, kUnitActionStand);
  // The first undo left the unit standing, and only a unit in its move action can be undone, so
  // the points are not given back twice.
  Sim({6, 0});  // standing: nothing
  EXPECT_EQ(u->ap, 4);
}

TEST_F(SimCommand, CameraStoreAndActs) {
  MakeMap(4, 4);
  for (float& h : Cell(3, 0).heights) h = 2.0f;
  gCameraYaw = 1.0f, gCameraDistance = 20.0f, gCameraTarget = {1, 2, 3};
  Sim({13, 0});
  gCameraYaw = 2.0f, gCameraTarget = {0, 0, 0};
  // Restoring uses up the stored view, so the next call finds nothing held.
  Sim({13, 1});
  EXPECT_EQ(gCameraYaw, 1.0f);
  EXPECT_EQ(gCameraTarget.z, 3.0f);
  gCameraYaw = 2.0f;
  Sim({13, 1});  // nothing stored any more: stores
  EXPECT_EQ(gCameraYaw, 2.0f);

  // Act 2 at once, clamped into the map.
  EXPECT_EQ(Sim({10, 2, 0, 9, -4}), 1);
  // Cell (9, -4) is clamped to (3, 0), and the camera looks at its centre, (3.5, 0.5), at the
  // cell's height of 2.
  EXPECT_EQ(gCameraTarget.x, 3.5f);
  EXPECT_EQ(gCameraTarget.y, 2.0f);
  EXPECT_EQ(gCameraTarget.z, 0.5f);
  // Over 4 frames: 0 until the counter passes 4, moving linearly.
  gCameraTarget = {0.5f, 0, 0.5f};
  int calls = 0;
  // The first call shows the starting point, so after the second a quarter of the way from 0.5 to
  // 2.5 is done and x is 1.0. The fifth reaches the target and still returns 0; the sixth ends the
  // act.
  while (!Sim({10, 2, 4, 2, 0})) {
    ++calls;
    if (calls == 2) { EXPECT_FLOAT_EQ(gCameraTarget.x, 0.5f + 2.0f * 0.25f); }
  }
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(gCameraTarget.x, 2.5f);

  // Act 1 waits p1 frames; act 3 turns a quarter at a full turn of 8 frames: 2 steps.
  calls = 0;
  while (!Sim({10, 1, 3})) ++calls;
  EXPECT_EQ(calls, 4);
  gCameraYaw = 0.0f;
  calls = 0;
  while (!Sim({10, 3, 8, 90, 1})) ++calls;
  // The calls returning 0 are the start and the two steps of 45 degrees; the fourth call finishes.
  EXPECT_EQ(calls, 3);
  EXPECT_NEAR(gCameraYaw, 3.14159265 / 2, 1e-5);
  // With 0 frames for a full turn the yaw is set at once.
  EXPECT_EQ(Sim({10, 3, 0, 0, 0}), 1);
  EXPECT_EQ(gCameraYaw, 0.0f);
  for (int32_t act : {0, 9, -1}) EXPECT_EQ(Sim({10, act}), 1) << "act " << act << " is unknown: it ends at once";
}

TEST_F(SimCommand, AnEffectEndingWhileAnActWaitsCountsAsOneOfItsFrames) {
  MakeMap(4, 4);
  gEffects.Free();
  // Act 1 waiting 3 frames takes five calls; a flying effect whose picture played to its end in the
  // first of them (word 7) adds a frame to the act's count and so takes one call off.
  EXPECT_EQ(Sim({10, 1, 3}), 0);
  const CellPoint from = {0, 0}, to = {3, 0};
  ASSERT_TRUE(EffectAdd(6, 31, &from, 1.0f, 0, 0, &to, 10, 0, 0, 0, 0));
  gEffects.data[0].words6[1] = 1;
  // The effects have to run between two calls of the act, because that is when the finished effect
  // is noticed and adds its frame.
  ASSERT_TRUE(EffectsRun());
  int calls = 1;
  while (!Sim({10, 1, 3})) ++calls;
  // Undisturbed, the same counting would end at 4: four calls returning 0 before the fifth returns
  // 1.
  EXPECT_EQ(calls, 3);
  gEffects.Free();
}

TEST_F(SimCommand, ScriptedMoveWalksTheRoute) {
  MakeMap(6, 3);
  Unit* u = MakeUnit(kFighterRow, 0, 1, kSidePlayer);
  EXPECT_EQ(Sim({10, 5, u->index, 3, 1, 2}), 0);
  // V[31] tells the script whether the move was started; it is 0 for the target outside the map
  // below.
  EXPECT_EQ(V()[31], 1);
  EXPECT_EQ(u->action, kUnitActionMove);
  EXPECT_EQ(u->pendingFacing, 12);
  EXPECT_TRUE(ScriptedMoveRunning());
  EXPECT_EQ(u->route[0][0], 3) << "destination first";
  EXPECT_EQ(Sim({10, 5, u->index, 3, 1, 2}), 0) << "still walking";
  // Ends the walk by hand. The act watches the unit's action and does not count frames, so
  // standing is what finishes it.
  u->action = kUnitActionStand;
  EXPECT_EQ(Sim({10, 5, u->index, 3, 1, 2}), 1);
  EXPECT_FALSE(ScriptedMoveRunning());
  // Outside the map the act ends at once with V[31] = 0.
  EXPECT_EQ(Sim({10, 5, u->index, 9, 1, 2}), 1);
  EXPECT_EQ(V()[31], 0);
}

TEST_F(SimCommand, ScriptedAnimationsAndFadesEndOnTheirOwnTerms) {
  MakeMap(4, 4);
  Unit* u = MakeUnit(kFighterRow, 1, 1);
  // Act 6 without p4 waits for the animation to play through; the unit then stands.
  EXPECT_EQ(Sim({10, 6, u->index, 5, 3, 0}), 0);
  EXPECT_EQ(u->direction, 3);
  EXPECT_EQ(u->animation, 5);
  EXPECT_EQ(Sim({10, 6, u->index, 5, 3, 0}), 0);
  int finished = 0;
  // Does what playing the animation to its end would do, since no frames are drawn here. Until
  // then the act keeps returning 0, however often it is called.
  UnitAnimationEnd(u, &finished);
  EXPECT_EQ(u->action, kUnitActionStand);
  EXPECT_EQ(Sim({10, 6, u->index, 5, 3, 0}), 1);

  // Act 8 starts one fade and ends when the colour quad has finished it.
  static int fadeDone, fadesStarted;
  // No fade is running at first. Starting one clears fadeDone, and the test sets it again in place
  // of the colour quad.
  fadeDone = 1, fadesStarted = 0;
  gSimHooks.fadeFinished = [] { return fadeDone; };
  gSimHooks.fadeStart = [](int32_t, int32_t) { fadesStarted++, fadeDone = 0; };
  gSimHooks.drawFrame = [](int32_t, int32_t) { return 1; };
  EXPECT_EQ(Sim({10, 8, 1, 16}), 0);
  // A call while the fade is running must not start another one; the count of 1 below confirms it.
  EXPECT_EQ(Sim({10, 8, 1, 16}), 0);
  fadeDone = 1;
  EXPECT_EQ(Sim({10, 8, 1, 16}), 1);
  EXPECT_EQ(fadesStarted, 1);
  EXPECT_EQ(Sim({10, 8, 0, 16}), 0) << "the next act 8 starts a fade of its own";
  EXPECT_EQ(fadesStarted, 2);
}

}  // namespace
