/*
 * Queues what happens in a battle and hands it to the script through gScriptScene.V. SimEventPush
 * copies the unit, cell and round values at the moment of the push, so later changes to a unit do
 * not alter an event already waiting. SimEventPop takes the first event that may go out, so a
 * defeat still waiting for its animation can be overtaken by later events of other kinds.
 */
#include "battle/sim_events.h"

#include "battle/map_data.h"
#include "battle/move_range.h"
#include "battle/sim_hooks.h"
#include "battle/sim_state.h"
#include "scenario/script_scene.h"

GrowArray<SimEvent> gSimEvents;
uint32_t gSimEventsHeld = 0;

namespace {

constexpr int32_t kAnimationFallen = 8;  // the pose a fall ends in

// Covers every action code from stand to damaged; null gives 0, so a UnitInUse result can be
// passed straight in.
int Acting(const Unit* unit) {
  return unit && unit->action >= kUnitActionStand && unit->action <= kUnitActionDamaged;
}

// A null unit leaves its four words at the zeros the event started with.
void PutUnit(int32_t* words, const Unit* unit) {
  if (!unit) return;
  words[0] = unit->index;
  words[1] = unit->typeRow;
  words[2] = unit->cellX;
  words[3] = unit->cellZ;
}

// A defeat may reach the script once the damage numbers are gone and the unit has been removed or
// lies fallen. Its after-defeat copy waits the same way, so that it never runs ahead of it.
int Deliverable(const SimEvent& event) {
  if (event.word[1] != kSimEventDefeated && event.word[1] != kSimEventAfterDefeat) return 1;
  if (gSimHooks.damageNumbersShowing && gSimHooks.damageNumbersShowing()) return 0;
  const Unit* unit = UnitInUse(event.word[2]);
  return !unit || (unit->action == kUnitActionDown && unit->animation == kAnimationFallen);
}

}  // namespace

// The loss tests come first, so a battle with nobody left acting on either side counts as lost.
// Slot 1 going down with typeRow 1 loses at once, even while slots 2 to 6 still act.
int BattleOutcome() {
  const Unit* leader = UnitInUse(1);
  if (leader && leader->typeRow == 1 && leader->action == kUnitActionDown) return 2;
  int party = 0;
  for (int32_t slot = 1; slot <= 6; ++slot) party |= Acting(UnitInUse(slot));
  if (!party) return 2;
  for (int32_t slot = 10; slot < gUnits.count; ++slot) {
    const Unit* unit = UnitInUse(slot);
    if (Acting(unit) && unit->side == kSideEnemy) return 0;
  }
  return 1;
}

int SimEventPush(int32_t kind, const Unit* unit, int32_t outcome) {
  SimEvent event = {};
  event.word[1] = kind;
  const Unit* current = UnitInUse(gCurrentUnit);
  switch (kind) {
    case kSimEventRoundStart:
      event.word[6] = gRound;
      event.word[7] = gRoundLimit == 0 || gRound > gRoundLimit;
      // With a limit of 10, round 10 gives 0 and round 11 gives 1; a limit of 0 sets the flag in
      // every round.
      break;
    case kSimEventTurnStart:
      PutUnit(&event.word[2], current);
      break;
    case kSimEventMoved:
      PutUnit(&event.word[2], current);
      if (current) {
        const MapCell* cell = MapCellAt(current->cellX, current->cellZ);
        event.word[8] = cell ? cell->eventNumber : 0;
        event.word[9] = current->routeCount > 0;
      }
      break;
    case kSimEventDefeated:
      PutUnit(&event.word[2], unit);
      if (unit) {
        PutUnit(&event.word[10], UnitInUse(unit->lastAttacker));
        // An outcome of 102 stores 2 and 100 stores 0. Without one, a defeated object leaves the
        // word at 0.
        if (outcome) event.word[14] = outcome - 100;
        else if (unit->side != kSideObject) event.word[14] = BattleOutcome();
      }
      break;
    case kSimEventTurnEnd:
      PutUnit(&event.word[2], unit ? unit : current);
      break;
    default:
      PutUnit(&event.word[2], unit);
      break;
  }
  if (!gSimEvents.Append(event)) return 0;
  if (kind != kSimEventDefeated) return 1;
  if (event.word[14] == 2) gSimEventsHeld = 0;
  // The copy reuses the filled event, so it names the same unit and attacker; only its kind and
  // outcome differ.
  event.word[1] = kSimEventAfterDefeat;
  event.word[14] = 0;
  return gSimEvents.Append(event);
}

int SimEventPop() {
  for (int32_t i = 0; i < gSimEvents.count; ++i) {
    if (!Deliverable(gSimEvents.data[i])) continue;
    int32_t* v = gScriptScene.V;
    for (int w = 0; w < kSimEventWords; ++w) v[w] = gSimEvents.data[i].word[w];
    // Closing the gap one by one keeps the remaining events in push order.
    for (int32_t j = i + 1; j < gSimEvents.count; ++j) gSimEvents.data[j - 1] = gSimEvents.data[j];
    gSimEvents.count -= 1;
    return 1;
  }
  return 0;
}
