/*
 * Keeps one trap record per map cell and follows it from laying to expiry, disarming or springing.
 * TrapSet stamps a trap with a time built from round and turn position, and TrapsExpire compares
 * that stamp with the present one. An all-zero record means no trap, so clearing the record is all
 * it takes to remove one. The grid takes its size from the map, so the map must be loaded before
 * TrapGridCreate.
 */
#include "battle/trap_grid.h"

#include <cstring>

#include "battle/damage.h"
#include "battle/effect_instance.h"
#include "battle/map_height.h"
#include "battle/move_range.h"
#include "battle/sim_state.h"
#include "battle/unit_action.h"
#include "battle/unit_status.h"
#include "scenario/script_scene.h"
#include "sound/sound_play.h"

Grid2D<TrapCell> gTrapGrid;

namespace {

constexpr int32_t kTrapRemovedEffect = 6025;
constexpr int32_t kTrapSprungEffect[4] = {0, 6062, 6065, 6068};

// The unsigned casts turn negative coordinates into huge values, so one comparison covers both
// ends.
TrapCell* TrapAt(int32_t x, int32_t z) {
  if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(gTrapGrid.width) ||
      static_cast<uint32_t>(z) >= static_cast<uint32_t>(gTrapGrid.height) || !gTrapGrid.rows)
    return nullptr;
  return &gTrapGrid.rows[z][x];
}

// Round 3, position 5 gives 30005; stamps compare in time order as long as a round has fewer than
// 10000 positions.
int32_t Now() { return gRound * 10000 + gTurnPosition; }

}  // namespace

int TrapGridCreate() {
  return gTrapGrid.Create(static_cast<int32_t>(gMapObject.width), static_cast<int32_t>(gMapObject.height));
}

// A new trap replaces whatever lay in the cell. Laid for 2 turns in round 3 at position 5, it
// expires at 50005.
int TrapSet(int32_t x, int32_t z, int32_t kind, int32_t turns, int32_t owner, int32_t p1, int32_t p2, int32_t p3) {
  TrapCell* trap = TrapAt(x, z);
  if (!trap || kind < 0 || kind > 3) return 0;
  const Unit* owned = owner ? UnitInUse(owner) : nullptr;
  const int32_t side = owned ? owned->side : kSideEnemy;
  if (kind == 0) {
    // Nothing to disarm, or a trap of the same side, counts as success and changes nothing.
    if (trap->kind == 0 || trap->ownerSide == side) return 1;
    return TrapRemove(trap);
  }
  *trap = {(gRound + turns) * 10000 + gTurnPosition, kind, owned ? owner : 0, side, {p1, p2, p3}};
  return 1;
}

int TrapsExpire() {
  int ok = 1;
  const int32_t now = Now();
  for (int32_t z = 0; z < gTrapGrid.height; z++)
    for (int32_t x = 0; x < gTrapGrid.width; x++) {
      TrapCell& trap = gTrapGrid.rows[z][x];
      // One failed removal is remembered but does not stop the sweep.
      if (trap.expiry != 0 && trap.expiry <= now && !TrapRemove(&trap)) ok = 0;
    }
  return ok;
}

void TrapCellPosition(const TrapCell* trap, int32_t* x, int32_t* z) {
  // Relies on the cells lying row after row: with width 20, index 45 is x 5, z 2.
  const ptrdiff_t i = trap - gTrapGrid.data;
  *x = static_cast<int32_t>(i % gTrapGrid.width);
  *z = static_cast<int32_t>(i / gTrapGrid.width);
}

int TrapRemove(TrapCell* trap) {
  int32_t x, z;
  TrapCellPosition(trap, &x, &z);
  std::memset(trap, 0, sizeof *trap);
  return EffectAtCell(x, z, kTrapRemovedEffect, 2.0f);
}

int TrapCheck(Unit* unit, int* stopped) {
  *stopped = 0;
  TrapCell* trap = TrapAt(unit->cellX, unit->cellZ);
  if (!trap || trap->kind <= 0 || SideRelation(unit->side, trap->ownerSide) != 3) return 1;
  const TrapCell sprung = *trap;
  const int32_t code = kTrapSprungEffect[sprung.kind];
  const CellPoint cell = {unit->cellX, unit->cellZ};
  // On failure the trap stays laid and the unit walks on unhurt, as nothing has been changed yet.
  if (!EffectAdd(EffectCodeGroup(code), EffectCodeNumber(code), &cell, 1.0f, 0, 0, nullptr, 0, 0, 0, 0, 0)) return 0;
  // The spring shows on the ground, at the height of the cell's corner point.
  if (gEffects.count > 0)
    gEffects.data[gEffects.count - 1].position[1] =
        MapHeightAt(&gMapObject, static_cast<float>(cell.x), static_cast<float>(cell.z));
  *stopped = 1;
  // With 3 cells still to enter the unit gets 4 AP back; routeCount must be read before it is
  // cleared.
  unit->ap += unit->routeCount + 1;
  unit->routeCount = 0;
  UnitSetAction(unit, kUnitActionStand, nullptr);
  UnitSetCell(unit, &gMapObject, cell.x, cell.z);
  Unit* owner = sprung.owner ? UnitInUse(sprung.owner) : nullptr;
  int ok = 1;
  if (sprung.kind == 1 || sprung.kind == 2) {
    ok = UnitStatusSet(owner, unit, sprung.kind == 1 ? kStatusPoison : kStatusBind, sprung.params[0], sprung.params[1],
                       sprung.params[2]);
  } else {
    // The second parameter is a percentage of maximum HP: 20 on 250 HP gives 50.
    ok = ApplyDamage(unit, static_cast<int32_t>(static_cast<int64_t>(unit->hpMax) * sprung.params[1] / 100), owner, 2,
                     1);
    SoundBattleSePlay("SE_011", nullptr);
  }
  UnitVoice(unit);
  // Cleared directly and not through TrapRemove, so the removal effect does not play as well.
  std::memset(trap, 0, sizeof *trap);
  gScriptScene.V[253] = 0;
  return ok;
}
