/*
 * Drives units on small maps through their actions, animations and walks, and checks the fields
 * this leaves in them. UnitSetAction starts an action, UnitAnimationEnd decides what follows a
 * finished animation, and a walk goes from UnitSetRoute through UnitSetAction and
 * UnitNextRouteNode to repeated UnitMoveStep calls. The steps of a walk keep that order, because
 * the route must be stored before its first node is taken. The event, trap and script hooks are
 * global, so the test that installs them also clears them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/map_height.h"
#include "battle/unit_action.h"
#include "battle/unit_move.h"
#include "platform/crt_rand.h"
#include "unit_fixture.h"

namespace {

using UnitActions = UnitFixture;

TEST_F(UnitActions, EachActionStartsItsAnimationFromTheFirstFrame) {
  MakeMap(3, 3);
  Unit* u = MakeUnit(kFighterRow, 1, 1);
  // Indexed by action, with entry 0 unused. Actions 5 and 6 share animation 5, so the animation
  // alone does not tell which action runs.
  const int32_t animation[9] = {-1, 0, 2, 3, 4, 5, 5, 6, 7};
  for (int32_t a = 1; a <= 8; a++) {
    // Stale values, so that the zeros checked below can only come from UnitSetAction.
    u->frame = 9;
    u->stepTimer = 9;
    ASSERT_TRUE(UnitSetAction(u, a, nullptr));
    EXPECT_EQ(u->action, a);
    EXPECT_EQ(u->animation, animation[a]) << a;
    EXPECT_EQ(u->frame, 0);
    EXPECT_EQ(u->stepTimer, 0);
  }
  // The loop above ended on action 8, which is kUnitActionDown. A refused number must leave it in
  // place.
  for (int32_t bad : {0, 9, -1}) {
    EXPECT_FALSE(UnitSetAction(u, bad, nullptr));
    EXPECT_EQ(u->action, kUnitActionDown);
  }
}

TEST_F(UnitActions, StandingTakesThePendingFacingAndAttackingFacesTheTarget) {
  MakeMap(5, 5);
  Unit* u = MakeUnit(kFighterRow, 2, 2);
  // A pending facing of 13 turns the unit to direction 3, ten less, and is used up: the field is 0
  // afterwards.
  u->pendingFacing = 13;
  ASSERT_TRUE(UnitSetAction(u, kUnitActionStand, nullptr));
  EXPECT_EQ(u->direction, 3);
  EXPECT_EQ(u->pendingFacing, 0);

  // Directions run clockwise from 0 for north (greater z), so a target at lower x in the same row
  // gives 6.
  const CellPoint west = {0, 2};
  ASSERT_TRUE(UnitSetAction(u, kUnitActionAttack, &west));
  EXPECT_EQ(u->direction, 6);
  EXPECT_EQ(u->targetCell[0], 0);
  EXPECT_EQ(u->targetCell[1], 2);

  // Only the turning is suppressed: north would give direction 0, yet the new target cell is still
  // stored.
  u->fixedFacing = 1;
  const CellPoint north = {2, 4};
  ASSERT_TRUE(UnitSetAction(u, kUnitActionAttack, &north));
  EXPECT_EQ(u->direction, 6) << "a fixed unit keeps its facing";
  EXPECT_EQ(u->targetCell[1], 4);
}

TEST_F(UnitActions, APropUnitShowsItsAnimationAsThePropOfItsCell) {
  MakeMap(3, 3);
  ASSERT_TRUE(MapCellRandomInit(3, 3));
  // Rows are picked by z and then indexed by x, so this is cell (1, 2). The 77 makes the reset to
  // 0 visible.
  gMapCellRandom.Row(2)[1] = 77;
  Unit* chest = MakeUnit(kChestRow, 1, 2, kSideObject);
  UnitSetAnimation(chest, 3);
  EXPECT_EQ(Cell(1, 2).propKind, 4);
  // The prop number is the chest's model, 40 from its type row, plus animation 3.
  EXPECT_EQ(Cell(1, 2).propId, 43);
  EXPECT_EQ(gMapCellRandom.Row(2)[1], 0u);
  chest->propModel = 254;
  UnitSetAnimation(chest, 3);
  EXPECT_EQ(Cell(1, 2).propId, 1) << "the prop number wraps in 8 bits";

  Unit* plain = MakeUnit(kFighterRow, 0, 0);
  UnitSetAnimation(plain, 3);
  EXPECT_EQ(Cell(0, 0).propKind, 0);
}

TEST_F(UnitActions, AnimationEndsReturnToStandingOrFinishTheFall) {
  MakeMap(2, 2);
  struct Case {
    int32_t action, animation, afterAction, afterAnimation, finished;
  };
  // An action may end on one animation and continue on another: skill stays on 4 but returns to
  // standing from 9. Falling goes from 7 to 8 and reports finished just once, at that change;
  // ending 8 again reports 0.
  const Case cases[] = {
      {kUnitActionAttack, 3, kUnitActionStand, 0, 0}, {kUnitActionItem, 5, kUnitActionStand, 0, 0},
      {kUnitActionWait, 5, kUnitActionStand, 0, 0},   {kUnitActionDamaged, 6, kUnitActionStand, 0, 0},
      {kUnitActionSkill, 4, kUnitActionSkill, 4, 0},  {kUnitActionSkill, 9, kUnitActionStand, 0, 0},
      {kUnitActionMove, 2, kUnitActionMove, 2, 0},    {kUnitActionDown, 7, kUnitActionDown, 8, 1},
      {kUnitActionDown, 8, kUnitActionDown, 8, 0},
  };
  for (const Case& c : cases) {
    Unit* u = MakeUnit(kFighterRow, 0, 0);
    u->action = c.action;
    u->animation = c.animation;
    // Neither expected result is -1, so the flag must be written even when it is 0.
    int finished = -1;
    EXPECT_EQ(UnitAnimationEnd(u, &finished), 1);
    EXPECT_EQ(u->action, c.afterAction) << c.action << "/" << c.animation;
    EXPECT_EQ(u->animation, c.afterAnimation) << c.action << "/" << c.animation;
    EXPECT_EQ(finished, c.finished) << c.action << "/" << c.animation;
  }
}

TEST_F(UnitActions, AStandingUnitSometimesSwitchesBetweenItsTwoIdleAnimations) {
  MakeMap(2, 2);
  Unit* u = MakeUnit(kFighterRow, 0, 0);
  // A fixed seed makes the switch counts the same on each run.
  CrtSrand(7);
  int toOne = 0, toZero = 0;
  for (int i = 0; i < 200; i++) {
    const int32_t before = u->animation;
    u->frame = 5;
    int finished = -1;
    UnitAnimationEnd(u, &finished);
    ASSERT_TRUE(u->animation == 0 || u->animation == 1);
    EXPECT_EQ(u->frame, 5) << "the frame counter runs on";
    EXPECT_EQ(finished, 0);
    toOne += before == 0 && u->animation == 1;
    toZero += before == 1 && u->animation == 0;
  }
  EXPECT_GT(toOne, 10);
  EXPECT_GT(toZero, 10);
  // Switches alternate, so changing on every one of the 200 calls would give exactly 100 of each
  // kind. Fewer than 100 shows that the unit sometimes keeps its animation.
  EXPECT_LT(toOne, 100);
}

// Frames a unit takes to walk the route (destination first, own cell last) and where it ends.
struct Walk {
  int frames;
  Unit* unit;
};
Walk WalkRoute(UnitFixture* f, const std::vector<uint32_t>& cells, int32_t fixedFacing = 0) {
  // Cells are x, z pairs and the last pair is the start, so it is not counted as a step. Six
  // numbers {2, 1, 1, 0, 0, 0} give n = 2 and a unit placed at (0, 0).
  const int32_t n = static_cast<int32_t>(cells.size() / 2) - 1;
  Unit* u = f->MakeUnit(kFighterRow, static_cast<int32_t>(cells[2 * n]), static_cast<int32_t>(cells[2 * n + 1]));
  // None of the routes walked here ends facing 7, so a turn shows, and so does a facing that was
  // kept.
  u->direction = 7;
  u->fixedFacing = fixedFacing;
  EXPECT_TRUE(UnitSetRoute(u, cells.data(), n));
  UnitSetAction(u, kUnitActionMove, nullptr);
  EXPECT_EQ(UnitNextRouteNode(u, &gMapObject), 1);
  int frames = 0;
  // The step is tried before the timer advances, so frames counts the calls that left the walk
  // unfinished. The limit of 100 keeps a walk that never arrives from hanging the test.
  while (!UnitMoveStep(u, &gMapObject) && frames < 100) {
    u->stepTimer++;
    frames++;
  }
  return {frames, u};
}

TEST_F(UnitActions, StraightStepsTakeThreeFramesAndDiagonalOnesFour) {
  MakeMap(4, 4);
  SetHeight(2, 1, 0.5f);
  struct Case {
    std::vector<uint32_t> cells;
    int frames, direction;
  };
  // Frames add up over the steps: east then north-east is 3 + 4 = 7, and three diagonals are 3 x 4
  // = 12. The direction expected is that of the last step.
  const Case cases[] = {
      {{1, 0, 0, 0}, 3, 2},              // east
      {{0, 1, 0, 0}, 3, 0},              // north
      {{1, 1, 0, 0}, 4, 1},              // north-east
      {{2, 1, 1, 0, 0, 0}, 7, 1},        // east, then north-east
      {{0, 0, 1, 1, 2, 2, 3, 3}, 12, 5},  // three diagonals south-west
  };
  for (const Case& c : cases) {
    const Walk w = WalkRoute(this, c.cells);
    EXPECT_EQ(w.frames, c.frames) << c.cells.size() / 2 - 1 << " steps";
    EXPECT_EQ(w.unit->action, kUnitActionStand);
    EXPECT_EQ(w.unit->cellX, static_cast<int32_t>(c.cells[0]));
    EXPECT_EQ(w.unit->cellZ, static_cast<int32_t>(c.cells[1]));
    EXPECT_EQ(w.unit->routeCount, 0);
    EXPECT_EQ(w.unit->direction, c.direction);
    EXPECT_FLOAT_EQ(w.unit->position[0], c.cells[0] + 0.5f);
    EXPECT_FLOAT_EQ(w.unit->position[2], c.cells[1] + 0.5f);
  }
  EXPECT_FLOAT_EQ(WalkRoute(this, {2, 1, 1, 1}).unit->position[1], 0.5f) << "the height of the cell reached";
  EXPECT_EQ(WalkRoute(this, {1, 0, 0, 0}, 1).unit->direction, 7) << "a fixed unit keeps its facing";
}

TEST_F(UnitActions, TheUnitGlidesBetweenCellsAtTheTerrainHeight) {
  MakeMap(3, 1);
  SetHeight(1, 0, 3.0f);
  Unit* u = MakeUnit(kFighterRow, 0, 0);
  const uint32_t cells[] = {1, 0, 0, 0};
  ASSERT_TRUE(UnitSetRoute(u, cells, 1));
  UnitSetAction(u, kUnitActionMove, nullptr);
  ASSERT_EQ(UnitNextRouteNode(u, &gMapObject), 1);
  // The unit belongs to the new cell as soon as the node is taken, while its position still has to
  // travel there from the previous one.
  EXPECT_EQ(u->prevX, 0);
  EXPECT_EQ(u->cellX, 1);
  // One of the three frames of a straight step has passed, so x is a third of the way from 0.5 to
  // 1.5. The height is sampled at that point of the terrain.
  u->stepTimer = 1;
  ASSERT_EQ(UnitMoveStep(u, &gMapObject), 0);
  EXPECT_FLOAT_EQ(u->position[0], 0.5f + 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(u->position[1], MapHeightAt(&gMapObject, u->position[0], 0.5f));
  EXPECT_FLOAT_EQ(u->position[2], 0.5f);
}

TEST_F(UnitActions, RoutesUpTo254CellsAreTaken) {
  MakeMap(2, 2);
  Unit* u = MakeUnit(kFighterRow, 0, 0);
  // Room for 255 steps and the unit's own cell, so even the refused call is given a full array.
  std::vector<uint32_t> cells(2 * 256, 0);
  EXPECT_TRUE(UnitSetRoute(u, cells.data(), 254));
  EXPECT_EQ(u->routeCount, 254);
  EXPECT_FALSE(UnitSetRoute(u, cells.data(), 255));
  EXPECT_EQ(u->routeCount, 254);
}

// What the event and trap modules were asked when cells were reached.
struct ReachLog {
  static inline std::vector<int32_t> events;
  static inline int traps = 0, stopAtTrap = 0, scripted = 0;
  static void Queue(Unit*, int32_t number) { events.push_back(number); }
  // Counts the call first, then returns the answer; nonzero ends the walk at this cell.
  static int Trap(Unit*) { return ++traps, stopAtTrap; }
  static int Scripted() { return scripted; }
};

TEST_F(UnitActions, ReachedCellsRaiseTheirEventsAndTrapsUnlessAScriptMoves) {
  MakeMap(4, 1);
  Cell(1, 0).eventNumber = 5;
  Cell(2, 0).eventNumber = 6;
  gUnitMoveHooks = {ReachLog::Scripted, ReachLog::Queue, ReachLog::Trap};
  struct Case {
    int scripted, stopAtTrap;
    std::vector<int32_t> events;
    int traps, endX;
  };
  // Unhindered, the unit raises 5 and 6 and ends at x = 2. A stopping trap at x = 1 ends the walk
  // there, but event 5 is still queued. Under a script neither hook is called, so the trap cannot
  // stop the unit.
  const Case cases[] = {{0, 0, {5, 6}, 2, 2}, {0, 1, {5}, 1, 1}, {1, 1, {}, 0, 2}};
  for (const Case& c : cases) {
    // The log is static and would otherwise carry over from the previous case.
    ReachLog::events.clear();
    ReachLog::traps = 0;
    ReachLog::stopAtTrap = c.stopAtTrap;
    ReachLog::scripted = c.scripted;
    const Walk w = WalkRoute(this, {2, 0, 1, 0, 0, 0});
    EXPECT_EQ(ReachLog::events, c.events) << "scripted " << c.scripted << " trap " << c.stopAtTrap;
    EXPECT_EQ(ReachLog::traps, c.traps);
    EXPECT_EQ(w.unit->cellX, c.endX);
  }
  // The hooks outlive the test, and later walks would still call into the log.
  gUnitMoveHooks = {};
}

}  // namespace
