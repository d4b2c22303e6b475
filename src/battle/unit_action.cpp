/*
 * Moves a unit between its action states and keeps animation, pose, facing and map prop in step.
 * UnitSetAction settles the facing, stores the state, restarts the animation from a table and then
 * derives the pose. UnitAnimationEnd follows up when an animation has played through: brief
 * actions go back to standing, skills and items wait for their effects, and a fall passes into
 * lying.
 */
#include "battle/unit_action.h"

#include "base/game_rand.h"
#include "battle/effect_instance.h"
#include "battle/unit_status.h"
#include "sound/sound_channel.h"
#include "sound/sound_play.h"

namespace {

// By action state 1..8: the animation entered and the pose shown.
constexpr int32_t kActionAnimation[9] = {0, 0, 2, 3, 4, 5, 5, 6, 7};
constexpr int32_t kActionPose[9] = {0, 0, 0, 1, 1, 3, 3, 2, 4};

// Falling is the table's entry for state 8; lying is in no table and is entered from
// UnitAnimationEnd.
constexpr int32_t kAnimationFall = 7, kAnimationFallen = 8;

void Stand(Unit* unit) { UnitSetAction(unit, kUnitActionStand, nullptr); }

}  // namespace

int UnitSetAction(Unit* unit, int32_t action, const CellPoint* target) {
  // Done before the range check, so even a rejected action silences the loop.
  if (unit->loopChannel) {
    SoundChannelStop(unit->loopChannel);
    unit->loopChannel = 0;
  }
  if (action < kUnitActionStand || action > kUnitActionDown) return 0;
  // 0 means nothing is pending, so direction 0 has to arrive as 10: 10 % 10 = 0, and 3 or 13 gives
  // 3.
  if (action == kUnitActionStand && unit->pendingFacing) {
    unit->direction = unit->pendingFacing % 10;
    unit->pendingFacing = 0;
  } else if (action == kUnitActionAttack && target) {
    if (!unit->fixedFacing) unit->direction = CellDirection({unit->cellX, unit->cellZ}, *target);
    unit->targetCell[0] = target->x;
    unit->targetCell[1] = target->z;
  }
  unit->action = action;
  UnitSetAnimation(unit, kActionAnimation[action]);
  UnitUpdatePose(unit);
  return 1;
}

void UnitSetAnimation(Unit* unit, int32_t n) {
  unit->stepTimer = 0;
  unit->animation = n;
  unit->frame = 0;
  if (!unit->propModel) return;
  if (MapCell* cell = MapCellAt(unit->cellX, unit->cellZ)) {
    cell->propKind = 4;
    cell->propId = static_cast<uint8_t>(unit->propModel + n);
  }
  // The unsigned compare also rejects a negative cellX.
  if (static_cast<uint32_t>(unit->cellX) < static_cast<uint32_t>(gMapCellRandom.width))
    if (uint32_t* row = gMapCellRandom.Row(unit->cellZ)) row[unit->cellX] = 0;
}

void UnitUpdatePose(Unit* unit) {
  const uint32_t action = static_cast<uint32_t>(unit->action);
  unit->pose = action <= kUnitActionDown ? kActionPose[action] : 0;
  for (int32_t kind : {kStatusPoison, kStatusCharm, kStatusConfusion, kStatusParalysis})
    if (UnitStatusActive(unit, kind)) unit->pose = 4;
  // Runs second so that its pose wins: a unit both poisoned and asleep shows 2, not 4.
  for (int32_t kind : {kStatusBind, kStatusSleep, kStatusBlind, kStatusProvoke, kStatusCurse})
    if (UnitStatusActive(unit, kind)) unit->pose = 2;
}

void UnitGetUp(Unit* unit) {
  if (unit->animation != kAnimationFallen || unit->action == kUnitActionDown) return;
  unit->animation = kActionAnimation[kUnitActionDamaged];
  unit->action = kUnitActionDamaged;
}

int UnitAnimationEnd(Unit* unit, int* finished) {
  *finished = 0;
  switch (unit->action) {
    case kUnitActionStand:
      // The second test sees the result of the first, so one call can switch 0 to 1 and back to 0.
      if (unit->animation == 0 && PercentChance(30)) unit->animation = 1;
      if (unit->animation == 1 && PercentChance(30)) unit->animation = 0;
      break;
    case kUnitActionMove:
      break;
    // A skill or an item whose effects are still to land or end holds its user's last picture:
    // standing again would end the action, and the turn would go on without its hits.
    case kUnitActionSkill:
      if (unit->animation != kActionAnimation[kUnitActionSkill] && !EffectsStillToAct(unit->index)) Stand(unit);
      break;
    case kUnitActionItem:
      if (!EffectsStillToAct(unit->index)) Stand(unit);
      break;
    case kUnitActionDown:
      // Only the end of the fall reports finished; when the lying animation ends, nothing changes
      // and finished stays 0.
      if (unit->animation == kAnimationFall) {
        SoundBattleSePlay("SE_100", nullptr);
        UnitSetAnimation(unit, kAnimationFallen);
        *finished = 1;
      }
      break;
    case kUnitActionScripted:
    case kUnitActionAttack:
    case kUnitActionWait:
    case kUnitActionDamaged:
      Stand(unit);
      break;
    default:
      break;
  }
  return 1;
}
