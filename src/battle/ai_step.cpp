/*
 * Drives a computer-controlled unit through its turn, one short step per AiStep call. gAiState
 * says what comes next: Decide chooses a skill, an attack, a walk or a rest, and for a skill or an
 * attack the next call starts the action from the target already chosen or marked in the range
 * overlay. Later calls wait for it to finish before deciding again, and a normal attack passes
 * through CounterAttack first. The searches share one flood fill, one overlay and the unit's
 * route, so a result must be used before the next search replaces it.
 */
#include "battle/ai_step.h"

#include <vector>

#include "base/game_rand.h"
#include "battle/ai_search.h"
#include "battle/command_screens.h"
#include "battle/damage.h"
#include "battle/grid_search.h"
#include "battle/move_range.h"
#include "battle/range_overlay.h"
#include "battle/sim_events.h"
#include "battle/sim_state.h"
#include "battle/skill_table.h"
#include "battle/target_range.h"
#include "battle/turn_order.h"
#include "battle/unit_action.h"
#include "battle/unit_move.h"
#include "battle/unit_status.h"
#include "strategy/battle_arithmetic.h"

namespace {

enum AiState : int32_t {
  kDecide = 1,
  kAttack = 2,
  kAfterAttack = 3,
  kCounter = 4,
  kAfterMove = 5,
  kSkillAreaState = 6,
  kSkillState = 7,
};

constexpr int32_t kTarget = 9;
constexpr int32_t kConfusedSide = 6;  // the relation row of confused units
constexpr int32_t kWaitEffect = 6008;

struct Counter {
  int32_t defender = 0, attacker = 0, step = 0;
};
Counter gCounter;

int Stands(const Unit* unit) { return unit->action == kUnitActionStand; }

// The script hears of what happened once the action has played out.
void ActionStarts() {
  gActionRunning = 1;
  gSimEventsHeld = 1;
}
// Both the flag and the unit's pose must have settled; the held events are released only then.
int ActionOver(const Unit* unit) {
  if (gActionRunning || !Stands(unit)) return 0;
  gSimEventsHeld = 0;
  return 1;
}

int CanMove(const Unit* unit) { return !UnitStatusActive(unit, kStatusBind) && !unit->immobile; }

int32_t LockedTarget(Unit* unit) {
  return UnitStatusActive(unit, kStatusProvoke) ? UnitStatusValueOf(unit, kStatusProvoke) : 0;
}

// Under provocation only the locked unit's cell stays a target; the count follows.
void KeepOnlyLocked(Unit* unit, int32_t* count) {
  const int32_t locked = LockedTarget(unit);
  if (!locked) return;
  // If the locked unit is gone, every target mark is replaced and the count ends at 0.
  const Unit* target = UnitInUse(locked);
  *count = 0;
  for (int32_t z = 0; z < static_cast<int32_t>(gRangeOverlay.height); z++)
    for (int32_t x = 0; x < static_cast<int32_t>(gRangeOverlay.width); x++) {
      if (OverlayMarkAt(x, z) != kTarget) continue;
      if (target && target->cellX == x && target->cellZ == z)
        *count += 1;
      else
        OverlaySetMark(x, z, 14);
    }
}

// The route must already be set. AP is paid in full at the start, and AiStep then waits in
// kAfterMove until the unit stands again.
void Walk(Unit* unit, int32_t cost) {
  UnitNextRouteNode(unit, &gMapObject);
  unit->ap -= cost;
  UnitSetAction(unit, kUnitActionMove, nullptr);
  UnitVoice(unit);
  gFocusUnit = unit->index;
  gAiState = kAfterMove;
}

// The wait decision: a unit short of HP and SP with its AP untouched may rest when no hostile
// unit is close; otherwise its action ends.
int WaitDecision(Unit* unit) {
  if (unit->ap != unit->apMax || unit->hp >= unit->hpMax || unit->sp >= unit->spMax) return EndOfAction();
  int32_t target, steps;
  CellPoint cell;
  int32_t n = 0, m = 100;
  for (int32_t slot = 1; slot < gUnits.count; slot++) {
    Unit* other = UnitInUse(slot);
    if (!other || other->action == kUnitActionDown || SideRelation(unit->side, other->side) != 3 || other->apMax <= 0)
      continue;
    // A search can replace the unit's route, so no walk may rely on the old one afterwards.
    if (!AiFindNearestHostile(unit, &target, &steps, &cell, slot, 0) || target != slot) continue;
    if (steps > other->apMax) continue;
    // The share of its full AP that the hostile would need for the distance: 6 steps with apMax 8
    // gives 75.
    const int32_t value = steps * 100 / other->apMax;
    n += 1;
    if (value < m) m = value;
  }
  const int held = UnitStatusActive(unit, kStatusCharm) || UnitStatusActive(unit, kStatusConfusion) ||
                   UnitStatusActive(unit, kStatusParalysis) || UnitStatusActive(unit, kStatusSleep) ||
                   UnitStatusActive(unit, kStatusProvoke);
  // With no hostile in reach the unit rests even when held. With one or two, the closest must need
  // at least 66 percent, and m is also the chance: at 75, GameChance(75) decides.
  if (!(n == 0 || (n < 3 && m >= 66 && GameChance(m) && !held))) return EndOfAction();
  // AiStep ends the action on this flag once the pose has finished; CounterAttack also refuses a
  // defender that has it.
  unit->waited = 1;
  UnitSetAction(unit, kUnitActionWait, nullptr);
  UnitVoice(unit);
  EffectAtCell(unit->cellX, unit->cellZ, kWaitEffect, 2.0f);
  gAiState = kAfterMove;
  gFocusUnit = unit->index;
  return 1;
}

int RandomWalk(Unit* unit) {
  if (!MoveFill(unit->cellX, unit->cellZ, unit->ap + 1, unit->side) ||
      !OverlayReset(gMapObject.width, gMapObject.height) || !MarkMoveRange(unit->cellX, unit->cellZ, 0, nullptr))
    return 0;
  std::vector<CellPoint> cells;
  for (int32_t z = 0; z < static_cast<int32_t>(gMapObject.height); z++)
    for (int32_t x = 0; x < static_cast<int32_t>(gMapObject.width); x++)
      if (OverlayMarkAt(x, z) == 10) cells.push_back({x, z});
  OverlayClear();
  if (cells.empty()) return WaitDecision(unit);
  const CellPoint to = cells[static_cast<size_t>(GameRand(0)) % cells.size()];
  if (!FloodPath(to.x, to.z) || !UnitSetRoute(unit, gFloodWork.path, static_cast<int32_t>(gFloodWork.pathLength)))
    return 0;
  Walk(unit, unit->routeCount);
  return 1;
}

// The route from the unit to the cell (x, z) by the movement rule; 0 when there is none.
int RouteTo(Unit* unit, int32_t x, int32_t z, int32_t skipFromEnd) {
  if (!MoveFill(unit->cellX, unit->cellZ, 255, unit->side) || !FloodPath(x, z)) return 0;
  const int32_t length = static_cast<int32_t>(gFloodWork.pathLength);
  if (FloodValueAt(x, z) == 0 || length <= skipFromEnd) return 0;
  // The path starts at the far end and stores x and z as separate words, so skipping 2 cells moves
  // the pointer by 4.
  return UnitSetRoute(unit, gFloodWork.path + 2 * skipFromEnd, length - skipFromEnd);
}

int Follow(Unit* unit) {
  const Unit* leader = UnitInUse(unit->aiParams[2]);
  // Fewer than three cells from the leader is close enough.
  if (!leader || !RouteTo(unit, leader->cellX, leader->cellZ, 2)) return WaitDecision(unit);
  return MoveAlongRoute(unit, unit->ap) ? 1 : WaitDecision(unit);
}

int RangedApproach(Unit* unit, int32_t d) {
  const int32_t r = unit->attackRange;
  // Aims to stop at two less than the full range: with range 5 and d 7 it asks for 7 - 3 = 4
  // steps, capped at ap + 1.
  if (r - 2 >= 0 && d > r - 2) {
    const int32_t steps = d - (r - 2) < unit->ap + 1 ? d - (r - 2) : unit->ap + 1;
    return MoveAlongRoute(unit, steps);
  }
  // Already close enough, or the range is below 2: looks for the free route cell farthest along.
  // If that is the far end itself, the result is 0 and Approach falls back to WaitDecision.
  for (int32_t i = 0; i <= unit->routeCount; i++)
    if (CellHasNoUnit(unit->route[i][0], unit->route[i][1]))
      return i > 0 ? MoveAlongRoute(unit, unit->routeCount + 1 - i) : 0;
  return 0;
}

int Approach(Unit* unit, int32_t d) {
  const int ranged = unit->targetShape == 2 || unit->targetShape == 4 || unit->targetShape == 10;
  const int moved = ranged ? RangedApproach(unit, d) : MoveAlongRoute(unit, unit->ap);
  return moved ? 1 : WaitDecision(unit);
}

struct SkillCandidate {
  int32_t skill, hits;
  CellPoint target;
};

// The skill a computer unit uses this step, if any: the one that reaches most units (two at
// least), else one of the usable ones by chance.
int ChooseSkill(Unit* unit) {
  std::vector<int32_t> listed;
  for (int32_t entry : unit->skills) {
    // The last three digits pick the table row: entry 3012 reads row 12.
    const SkillData* skill = gSkillTable.At(entry % 1000);
    if (entry > 0 && skill && (skill->word[kSkillKind] == 1 || skill->word[kSkillKind] == 2)) listed.push_back(entry);
  }
  std::vector<SkillCandidate> candidates;
  for (int32_t entry : listed) {
    const int32_t* k = gSkillTable.At(entry % 1000)->word;
    // One listed skill that costs too much rules out skills for this step, even if others are
    // affordable.
    if (k[kSkillApCost] > unit->ap || k[kSkillSpCost] > unit->sp) return 0;
  }
  for (int32_t entry : listed) {
    const int32_t* k = gSkillTable.At(entry % 1000)->word;
    // Set for the trial only, because SkillInUseBlock finds the level data through the unit;
    // cleared again after the loop.
    unit->skillInUse = entry;
    const int32_t* b = SkillInUseBlock(unit);
    const int32_t shape = k[kSkillTargetShape];
    CellPoint target = {unit->cellX, unit->cellZ};
    // These shapes need a target in range, shape 0 is aimed at the unit's own cell, and other
    // shapes are passed over.
    if (shape == 1 || shape == 2 || shape == 4 || shape == 10) {
      int32_t count = 0;
      if (!TargetRangeShow(unit->cellX, unit->cellZ, unit->side, shape, b[kLevelRange], &count, 0)) continue;
      KeepOnlyLocked(unit, &count);
      const Unit* best = count > 0 ? AiBestTarget(unit) : nullptr;
      if (!best) continue;
      target = {best->cellX, best->cellZ};
    } else if (shape != 0) {
      continue;
    }
    unit->targetCell[0] = target.x;
    unit->targetCell[1] = target.z;
    int32_t hits = 0;
    if (!SkillAreaShow(unit, k[kSkillArea], b[kLevelAreaSize], &hits, 0)) hits = 0;
    candidates.push_back({entry, hits, target});
  }
  unit->skillInUse = 0;
  OverlayClear();
  if (candidates.empty()) return 0;
  const SkillCandidate* chosen = nullptr;
  // The first candidate wins a tie: hits of 1, 3 and 3 choose the second. With 1, 0 and 1 the
  // random pick below decides, so a skill that reaches nobody can be used.
  for (const SkillCandidate& c : candidates)
    if (c.hits >= 2 && (!chosen || c.hits > chosen->hits)) chosen = &c;
  if (!chosen) chosen = &candidates[static_cast<size_t>(GameRand(0)) % candidates.size()];
  unit->skillInUse = chosen->skill;
  unit->targetCell[0] = chosen->target.x;
  unit->targetCell[1] = chosen->target.z;
  const int32_t* k = SkillInUseRecord(unit);
  int32_t count = 0;
  if (k[kSkillTargetShape] != 0)
    TargetRangeShow(unit->cellX, unit->cellZ, unit->side, k[kSkillTargetShape], SkillInUseBlock(unit)[kLevelRange],
                    &count, 0);
  gAiState = kSkillAreaState;
  return 1;
}

int Movement(Unit* unit, int32_t mode) {
  if (!CanMove(unit)) return WaitDecision(unit);
  int32_t target = 0, d = 0;
  CellPoint cell;
  if (!AiFindNearestHostile(unit, &target, &d, &cell, 0, 0)) return 0;
  if (!target && (mode == 1 || mode == 2)) return unit->side == kSideAlly ? Follow(unit) : WaitDecision(unit);
  // Already beside the nearest hostile: the search gave no route to walk.
  if (target && d == 0 && mode <= 2) return WaitDecision(unit);
  switch (mode) {
    case 1:
      // A unit in mode 1 stays put until a hostile is nearer than its AP: with 6 AP, distance 5
      // wakes it and 6 does not. The switch to mode 2 is stored in the unit and stays.
      if (d >= unit->ap) return WaitDecision(unit);
      unit->aiMode = 2;
      return Approach(unit, d);
    case 2: return Approach(unit, d);
    case 3: {
      // Searches again for the locked unit, because the route from the first search may lead to
      // another one.
      if (!AiFindNearestHostile(unit, &target, &d, &cell, LockedTarget(unit), 0)) return 0;
      if (!target || d == 0) return WaitDecision(unit);
      return MoveAlongRoute(unit, unit->ap) ? 1 : WaitDecision(unit);
    }
    case 5:
    case 6: return Follow(unit);
    case 7:
    case 8:
      if (!RouteTo(unit, unit->aiParams[0], unit->aiParams[1], 0)) return WaitDecision(unit);
      return MoveAlongRoute(unit, unit->ap) ? 1 : WaitDecision(unit);
    default: return WaitDecision(unit);
  }
}

// Clears leftovers first, then tries in order: the confused behaviour, a skill, an attack, a move.
// Modes 5 and 7 go straight to the move.
int Decide(Unit* unit) {
  OverlayClear();
  gActionRunning = 0;
  unit->skillInUse = 0;
  if (unit->ap <= 0) return EndOfAction();
  int32_t mode = unit->aiMode;
  const int confused = UnitStatusActive(unit, kStatusConfusion);
  if (confused) mode = 4;
  if (UnitStatusActive(unit, kStatusProvoke)) mode = 3;
  if (confused) {
    if (CanMove(unit) && GameChance(20)) return RandomWalk(unit);
    int32_t target = 0, d = 0;
    CellPoint cell;
    if (!AiFindNearestHostile(unit, &target, &d, &cell, 0, 1)) return 0;
    if (target && d > 0 && CanMove(unit)) {
      if (MoveAlongRoute(unit, unit->ap)) return 1;
    } else if (target && d == 0 && unit->ap >= unit->attackCost) {
      int32_t count = 0;
      if (!TargetRangeShow(unit->cellX, unit->cellZ, kConfusedSide, 1, 1, &count, 0)) return 0;
      gAiState = kAttack;
      return 1;
    }
    // With AP at 0 and apMax above it, WaitDecision ends the action instead of letting the unit
    // rest.
    unit->ap = 0;
    return WaitDecision(unit);
  }
  switch (mode) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 8: {
      if (ChooseSkill(unit)) {
        if (unit->aiMode == 1) unit->aiMode = 2;
        return 1;
      }
      int32_t count = 0;
      if (!TargetRangeShow(unit->cellX, unit->cellZ, unit->side, unit->targetShape, unit->attackRange, &count, 0))
        count = 0;
      KeepOnlyLocked(unit, &count);
      if (count > 0) {
        if (unit->aiMode == 1) unit->aiMode = 2;
        // A target in range but too little AP for the attack ends the action; the unit does not
        // walk on instead.
        if (unit->ap < unit->attackCost) return EndOfAction();
        gAiState = kAttack;
        return 1;
      }
      break;
    }
    case 5:
    case 7: break;
    default: return EndOfAction();
  }
  return Movement(unit, mode);
}

int Attack(Unit* unit) {
  // Depends on the target marks that Decide left in the overlay on the previous step.
  Unit* target = AiBestTarget(unit);
  if (!target) return EndOfAction();
  unit->ap -= unit->attackCost;
  const CellPoint cell = {target->cellX, target->cellZ};
  UnitSetAction(unit, kUnitActionAttack, &cell);
  UnitVoice(unit);
  ActionStarts();
  gAiState = kAfterAttack;
  return 1;
}

int BeginSkill(Unit* unit) {
  const int32_t* k = SkillInUseRecord(unit);
  int32_t count = 0;
  // Without a usable area the unit goes to kAfterMove, which leads back to Decide; StartSkill has
  // not run yet, so nothing has been paid.
  if (!k || !SkillAreaShow(unit, k[kSkillArea], SkillInUseBlock(unit)[kLevelAreaSize], &count, 1)) {
    gAiState = kAfterMove;
    return 1;
  }
  // The skill starts as the player's do: the same costs, facing and animations.
  ActionStarts();
  if (!::StartSkill(unit)) return 0;
  if (!k[kSkillWord10]) UnitVoice(unit);
  gAiState = kSkillState;
  return 1;
}

}  // namespace

// Picks the marked unit with the highest fill value, that is the shortest walk. A value of 0 still
// beats the initial -1, so a unit that cannot be walked to remains a choice; on a tie the higher
// slot wins.
Unit* AiBestTarget(Unit* unit) {
  if (!MoveFill(unit->cellX, unit->cellZ, 255, unit->side)) return nullptr;
  Unit* best = nullptr;
  int32_t bestValue = -1;
  for (int32_t slot = 1; slot < gUnits.count; slot++) {
    Unit* u = UnitInUse(slot);
    if (!u || u == unit || OverlayMarkAt(u->cellX, u->cellZ) != kTarget) continue;
    const int32_t value = FloodValueAt(u->cellX, u->cellZ);
    if (value >= bestValue) {
      bestValue = value;
      best = u;
    }
  }
  return best;
}

// Shortens the stored route to at most steps nodes and sets off. Node 0 is the far end, so low
// indices are the farthest cells. When no node in reach is free it returns 0 and leaves the route
// as it was.
int MoveAlongRoute(Unit* unit, int32_t steps) {
  const int32_t n = unit->routeCount;
  if (steps < 1 || n < 1) return 0;
  // With n 6 and steps 4 the search starts at node 3. If that cell is free, nodes 3 to 6 are kept,
  // the count is 3 and the cost 4; if not, it tries 4 and 5.
  const int32_t first = n - steps + 1 < 0 ? 0 : n - steps + 1;
  int32_t destination = -1;
  for (int32_t i = first; i < n && destination < 0; i++)
    if (CellHasNoUnit(unit->route[i][0], unit->route[i][1])) destination = i;
  if (destination < 0) return 0;
  std::vector<uint32_t> cells;
  for (int32_t i = destination; i <= n; i++) {
    cells.push_back(static_cast<uint32_t>(unit->route[i][0]));
    cells.push_back(static_cast<uint32_t>(unit->route[i][1]));
  }
  if (!UnitSetRoute(unit, cells.data(), n - destination)) return 0;
  Walk(unit, unit->routeCount + 1);
  return 1;
}

int AiStep(Unit* unit) {
  switch (gAiState) {
    case kAttack: return Attack(unit);
    case kAfterAttack: {
      if (!ActionOver(unit)) return 1;
      // CounterAttack accepts a null defender and turns down units that are down or have no HP.
      Unit* target = UnitAtCell(unit->targetCell[0], unit->targetCell[1]);
      int32_t running = 0;
      if (!CounterAttack(target, unit, &running, 1)) return 0;
      gAiState = running ? kCounter : kDecide;
      return 1;
    }
    case kCounter: {
      int32_t running = 0;
      if (!CounterAttack(nullptr, nullptr, &running, 0)) return 0;
      if (!running) gAiState = kDecide;
      return 1;
    }
    case kAfterMove:
      if (!ActionOver(unit)) return 1;
      gAiState = kDecide;
      return unit->waited ? EndOfAction() : 1;
    case kSkillAreaState: return BeginSkill(unit);
    case kSkillState:
      if (!ActionOver(unit)) return 1;
      OverlayClear();
      gAiState = kAfterMove;
      return 1;
    default: return Decide(unit);
  }
}

// Runs the counter-attack over several calls. The first passes start 1 with both units; later ones
// pass 0 and nulls, and the units come from gCounter. A running of 0 with a return of 1 means
// there is no counter or it has finished.
int CounterAttack(Unit* defender, Unit* attacker, int32_t* running, int32_t start) {
  *running = 0;
  if (start) {
    if (!defender || !attacker || defender->hp <= 0 || defender->action == kUnitActionDown || defender->waited ||
        UnitStatusActive(defender, kStatusSleep) || UnitStatusActive(defender, kStatusParalysis) ||
        UnitStatusActive(defender, kStatusConfusion) || UnitStatusActive(defender, kStatusCharm))
      return 1;
    gCounter = {defender->index, attacker->index, 0};
  }
  // Looked up again on each call, so the counter simply ends if either unit is no longer in use.
  Unit* d = UnitInUse(gCounter.defender);
  Unit* a = UnitInUse(gCounter.attacker);
  if (!d || !a) return 1;
  switch (gCounter.step) {
    case 0: {
      int32_t count = 0;
      if (d->ap < d->attackCost ||
          !TargetRangeShow(d->cellX, d->cellZ, d->side, d->targetShape, d->attackRange, &count, 0) ||
          OverlayMarkAt(a->cellX, a->cellZ) != kTarget) {
        OverlayClear();
        return 1;
      }
      d->targetCell[0] = a->cellX;
      d->targetCell[1] = a->cellZ;
      // Leaves only the attacker's cell marked as a target.
      for (int32_t z = 0; z < static_cast<int32_t>(gRangeOverlay.height); z++)
        for (int32_t x = 0; x < static_cast<int32_t>(gRangeOverlay.width); x++)
          if (OverlayMarkAt(x, z) == kTarget && (x != a->cellX || z != a->cellZ)) OverlaySetMark(x, z, 14);
      ActionStarts();
      gCounter.step = 1;
      *running = 1;
      return 1;
    }
    case 1: {
      const CellPoint cell = {a->cellX, a->cellZ};
      UnitSetAction(d, kUnitActionAttack, &cell);
      UnitVoice(d);
      d->ap -= d->attackCost;
      gCounter.step = 2;
      *running = 1;
      return 1;
    }
    default:
      *running = !ActionOver(d);
      return 1;
  }
}
