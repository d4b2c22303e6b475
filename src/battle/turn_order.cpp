/*
 * Drives the battle from turn to turn. TurnController does one frame for the unit in gCurrentUnit,
 * EndOfAction closes its turn, and NextTurn takes the next slot from gTurnOrder, rebuilding that
 * list by speed when the round is used up. gTurnBusy holds the controller off while a turn is
 * changing. A turn that cannot take place clears the flag without starting anything, and the
 * controller moves on in a later frame.
 */
#include "battle/turn_order.h"

#include <algorithm>
#include <vector>

#include "battle/ai_step.h"
#include "battle/battle_setup.h"
#include "battle/command_menu.h"
#include "battle/command_screens.h"
#include "battle/damage.h"
#include "battle/move_range.h"
#include "battle/sim_events.h"
#include "battle/sim_hooks.h"
#include "battle/sim_state.h"
#include "battle/trap_grid.h"
#include "battle/unit_export.h"
#include "battle/unit_status.h"
#include "scenario/script_scene.h"
#include "strategy/battle_arithmetic.h"

namespace {

constexpr int32_t kTurnStartEffect = 6060, kPoisonEffect = 6018, kRemovedEffect = 6009;
constexpr int32_t kDisplayFrames = 32;  // the display requests of a turn start and a removal

int Acts(int32_t side) { return side == kSidePlayer || side == kSideEnemy || side == kSideAlly; }

void ClearMenuFlags() {
  gScriptScene.V[253] = 0;
  gScriptScene.V[254] = 0;
}

// A turn that does not take place: the controller asks for the next one.
int NoTurn() {
  // When the slot just picked is empty or its unit is down, gCurrentUnit still names it, and that
  // is what makes TurnController call NextTurn again.
  gTurnBusy = 0;
  return 1;
}

void TurnStart(Unit* unit, int32_t newRound, int32_t previous) {
  gFocusUnit = unit->index;
  CameraMoveTo(unit->position[0], unit->position[1], unit->position[2]);
  EffectAtCell(unit->cellX, unit->cellZ, kTurnStartEffect, 2.0f);
  UnitDisplayRequestAdd(1, unit->index, nullptr, nullptr, kDisplayFrames);
  // Having waited pays once: 10% HP and 20% SP instead of 10% SP alone.
  if (unit->waited) {
    unit->waited = 0;
    RegenerateHp(unit, 10);
    RegenerateSp(unit, 20);
  } else {
    RegenerateSp(unit, 10);
  }
  UpdateOutfitEffect(unit->index);
  unit->ap = unit->apMax;
  MarkCurrentUnit(unit->index);
  // A forced new round sends no turn-end event; a round that begins because the list ran out still
  // does.
  if (!newRound) SimEventPush(kSimEventTurnEnd, gUnits.At(previous), 0);
  // gRound and gTurnPosition already stand at the new turn here, so the traps are measured against
  // it.
  TrapsExpire();
  SimEventPush(kSimEventTurnStart, nullptr, 0);
  ExportCurrentUnit(unit);
  gAiState = 0;
  // No command screen until the player's own unit opens its menu: a computer unit's turn shows none.
  gCommandState = kCommandNone;
  gSkillPage = 0;
  gSimEventsHeld = 0;
  gScriptScene.V[253] = 0;
  // Comes last so that the resets above do not undo the opened menu.
  if (unit->side == kSidePlayer) OpenActionList();
}

// Confusion is not listed, since a confused unit still acts, under the computer's control.
int HeldByStatus(const Unit* unit) {
  return UnitStatusActive(unit, kStatusSleep) || UnitStatusActive(unit, kStatusParalysis) ||
         UnitStatusActive(unit, kStatusCharm);
}

// The computer decides for the unit. A command screen the player had open for it (the script
// handed the unit over, or confused it, in the middle of its turn) is no longer shown.
int ComputerStep(Unit* unit) {
  gCommandState = kCommandNone;
  return AiStep(unit);
}

}  // namespace

// DEX 40 with a song value of 25 gives 50; the product is formed in 64 bits so that it cannot
// overflow.
int32_t UnitSpeed(Unit* unit) {
  return static_cast<int32_t>(static_cast<int64_t>(unit->dex) * (100 + UnitStatusValueOf(unit, kStatusSongSpeed)) / 100);
}

int TurnOrderBuild() {
  const int32_t count = gUnits.count;
  std::vector<int64_t> keys;
  for (int32_t slot = 1; slot < count; slot++) {
    Unit* unit = UnitInUse(slot);
    // Speed and slot are packed into one sortable number. With 30 slots, a unit of speed 50 in
    // slot 4 gets 500026; at equal speed a lower slot has the larger key and comes first.
    if (unit && Acts(unit->side)) keys.push_back(static_cast<int64_t>(UnitSpeed(unit)) * 10000 + (count - slot));
  }
  std::sort(keys.begin(), keys.end(), [](int64_t a, int64_t b) { return a > b; });
  gTurnOrder.count = 0;
  gTurnPosition = 0;
  if (!gTurnOrder.data && !gTurnOrder.Reserve(10, 10)) return 0;
  // Takes the slot back out of the key: 500026 % 1000 = 26, and 30 - 26 = 4. This needs count -
  // slot to stay below 1000.
  for (int64_t key : keys)
    if (!gTurnOrder.Append(count - static_cast<int32_t>(key % 1000))) return 0;
  return 1;
}

// The newcomer goes to the end of the list whatever its speed, until the next TurnOrderBuild sorts
// it in. A unit of a side that takes no turns is skipped and counts as success.
int TurnOrderAppend(int32_t slot) {
  const Unit* unit = UnitInUse(slot);
  if (!unit || !Acts(unit->side)) return 1;
  if (!gTurnOrder.data && !gTurnOrder.Reserve(10, 10)) return 0;
  return gTurnOrder.Append(slot);
}

int NextTurn(int32_t newRound) {
  gTurnBusy = 1;
  ClearMenuFlags();
  const int32_t previous = gCurrentUnit;
  if (newRound || gTurnPosition >= gTurnOrder.count) {
    gRound += 1;
    SimEventPush(kSimEventRoundStart, nullptr, 0);
    if (!TurnOrderBuild()) {
      gTurnBusy = 0;
      return 0;
    }
  }
  if (gTurnPosition >= gTurnOrder.count) return NoTurn();  // nobody left who can act
  gCurrentUnit = gTurnOrder.data[gTurnPosition];
  // Advanced before the checks below, so that a skipped slot is not picked again in this round.
  gTurnPosition += 1;
  Unit* unit = UnitInUse(gCurrentUnit);
  if (!unit) return NoTurn();
  if (unit->action == kUnitActionDown) {
    // A defeated unit uses its turns to count down: with countdown 2 it stays for two of them and
    // is removed on the third.
    if (unit->countdown == 0)
      UnitRemove(unit);
    else
      unit->countdown -= 1;
    return NoTurn();
  }
  // Allies in slots up to 9 stay for a limited time: with countdown 3 the unit acts in three turns
  // and leaves at the start of the fourth.
  if (unit->side == kSideAlly && unit->index <= 9) {
    if (unit->countdown == 0) {
      UnitRemove(unit);
      return NoTurn();
    }
    unit->countdown -= 1;
  }
  TurnStart(unit, newRound, previous);
  gTurnBusy = 0;
  return 1;
}

int TurnController() {
  if (gTurnBusy) return 1;
  Unit* unit = UnitInUse(gCurrentUnit);
  if (!unit || unit->action == kUnitActionDown) {
    // Waits for a running action to finish before the turn passes on.
    if (!gActionRunning) return NextTurn(0);
    return 1;
  }
  // Ending the turn this way still lets poison bite and the statuses count down.
  if (HeldByStatus(unit)) return EndOfAction();
  const MapCell* cell = MapCellAt(unit->cellX, unit->cellZ);
  if (cell && cell->blocked) return ApplyDamage(unit, 0, nullptr, 0, 1);
  // The change of side is permanent: from here on the computer plays the unit.
  if (unit->side == kSidePlayer && unit->index >= 7) unit->side = kSideAlly;
  switch (unit->side) {
    case kSideEnemy:
    case kSideAlly: return ComputerStep(unit);
    case kSidePlayer:
      if (UnitStatusActive(unit, kStatusConfusion)) return ComputerStep(unit);
      return gSimHooks.playerCommand ? gSimHooks.playerCommand() : EndOfAction();
    default: return EndOfAction();
  }
}

int EndOfAction() {
  // In the poison branch the flag stays set on return, which keeps the controller from acting on
  // the unit meanwhile.
  gTurnBusy = 1;
  Unit* unit = UnitInUse(gCurrentUnit);
  if (!unit || !UnitStatusActive(unit, kStatusPoison)) {
    // NextTurn changes gCurrentUnit, so the count-down uses the pointer fetched before it.
    const int next = NextTurn(0);
    if (unit) StatusCountDown(unit);
    return next;
  }
  // The poison bites; the next turn starts when the unit's damage animation has played through.
  int ok = EffectAtCell(unit->cellX, unit->cellZ, kPoisonEffect, 2.0f);
  Unit* causer = UnitInUse(*UnitPoisonCauser(unit));
  ok &= ApplyDamage(unit, UnitStatusValueOf(unit, kStatusPoison), causer, 0, 1);
  StatusCountDown(unit);
  return ok;
}

void StatusCountDown(Unit* unit) { UnitStatusCountDown(unit); }

void AddHp(Unit* unit, int32_t n) {
  // Added in 64 bits so that a large n cannot wrap; only the upper limit is enforced.
  const int64_t hp = static_cast<int64_t>(unit->hp) + n;
  unit->hp = static_cast<int32_t>(hp > unit->hpMax ? unit->hpMax : hp);
}

void AddSp(Unit* unit, int32_t n) {
  const int64_t sp = static_cast<int64_t>(unit->sp) + n;
  unit->sp = static_cast<int32_t>(sp > unit->spMax ? unit->spMax : sp);
}

void RegenerateHp(Unit* unit, int32_t percent) {
  // Rounds down: 10% of 87 is 8, while 10% of 5 is 0 and becomes 1 below.
  const int32_t n = static_cast<int32_t>(static_cast<int64_t>(unit->hpMax) * percent / 100);
  AddHp(unit, n < 1 ? 1 : n);
}

void RegenerateSp(Unit* unit, int32_t percent) {
  const int32_t n = static_cast<int32_t>(static_cast<int64_t>(unit->spMax) * percent / 100);
  AddSp(unit, n < 1 ? 1 : n);
}

// The effect and the display request need the cell and the slot number, so index is zeroed last.
int UnitRemove(Unit* unit) {
  const int ok = EffectAtCell(unit->cellX, unit->cellZ, kRemovedEffect, 1.0f);
  UnitDisplayRequestAdd(3, unit->index, nullptr, nullptr, kDisplayFrames);
  unit->index = 0;
  return ok;
}
