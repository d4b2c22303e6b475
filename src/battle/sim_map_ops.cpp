// The script's changes to cells and units between battle frames.
#include <cstring>

#include "base/game_rand.h"
#include "battle/move_range.h"
#include "battle/sim_hooks.h"
#include "battle/sim_ops.h"
#include "battle/sim_state.h"
#include "battle/turn_order.h"
#include "battle/unit_export.h"
#include "battle/unit_status.h"
#include "scenario/script_scene.h"
#include "strategy/battle_arithmetic.h"

namespace {

// The facing table below starts at kPi and adds a quarter of it per step, returning to 0 at facing
// 4; facing 6 gives 0.5 kPi.
constexpr float kPi = 3.14159265358979323846f;
// Prop rotation of each facing.
constexpr float kFacingAngle[8] = {kPi, 1.25f * kPi, 1.5f * kPi, 1.75f * kPi, 0.0f, 0.25f * kPi, 0.5f * kPi, 0.75f * kPi};

// Cells keep no record of their unit here, so every slot from 1 up is searched.
int UnitStandsOn(int32_t x, int32_t z) {
  for (int32_t slot = 1; slot < gUnits.count; ++slot) {
    const Unit* unit = UnitInUse(slot);
    if (unit && unit->cellX == x && unit->cellZ == z) return 1;
  }
  return 0;
}

int CellIsFreeForUnit(int32_t x, int32_t z) { return MapCellIsFree(x, z) && !UnitStandsOn(x, z); }

// a[2] chooses the change: up to 4 sets the prop, 5 the entry bar, 6 the event number, and higher
// values do nothing. SimOpCells has already checked that a[4] fits the facing table.
void ChangeCell(MapCell* cell, int32_t x, int32_t z, const int32_t* a) {
  if (a[2] <= 4) {
    cell->propKind = static_cast<uint8_t>(a[2]);
    cell->propId = static_cast<uint8_t>(a[3]);
    cell->propRotation = kFacingAngle[a[4]];
    // The prop's base is the smallest of the cell's heights, so on uneven ground it starts from
    // the lowest one.
    float lowest = cell->heights[0];
    for (float h : cell->heights) lowest = h < lowest ? h : lowest;
    cell->propBaseHeight = lowest;
    if (a[2] == 2 || a[2] == 4) {
      uint32_t* row = gMapCellRandom.Row(z);
      if (row && static_cast<uint32_t>(x) < static_cast<uint32_t>(gMapCellRandom.width)) row[x] = 0;
    }
  } else if (a[2] == 5) {
    cell->noEntry = static_cast<uint8_t>(a[3]);
  } else if (a[2] == 6) {
    cell->eventNumber = static_cast<uint8_t>(a[3]);
  }
}

void Call(void (*hook)()) {
  if (hook) hook();
}

void LoadSpriteSetOf(int32_t slot) {
  const Unit* unit = gUnits.At(slot);
  if (unit && gSimHooks.spriteSetLoad) gSimHooks.spriteSetLoad(unit->unitClass);
}

}  // namespace

// The unsigned casts turn a negative coordinate into a huge one, so one comparison covers both
// ends.
int CellInsideMap(int32_t x, int32_t z) {
  return static_cast<uint32_t>(x) < gMapObject.width && static_cast<uint32_t>(z) < gMapObject.height;
}

int EventAreaFirstCell(int32_t n, CellPoint* cell) {
  int found = 0;
  ForEachEventCell(n, [&](int32_t x, int32_t z, MapCell*) {
    if (!found) *cell = {x, z};
    found = 1;
  });
  return found;
}

// Counts the free cells, then walks the area again to the picked one. The units and cells must
// stay the same between the two walks.
int EventAreaRandomFreeCell(int32_t n, CellPoint* cell) {
  int32_t count = 0;
  ForEachEventCell(n, [&](int32_t x, int32_t z, MapCell*) { count += CellIsFreeForUnit(x, z); });
  if (count == 0) return 0;
  // Scales a random value of 0..32767 to 0..count - 1: 16384 with 5 cells gives 2, the third free
  // cell. The 64-bit product cannot overflow.
  const int32_t pick = static_cast<int32_t>(static_cast<int64_t>(GameRand(0)) * count / 32768);
  int32_t seen = 0;
  ForEachEventCell(n, [&](int32_t x, int32_t z, MapCell*) {
    if (CellIsFreeForUnit(x, z) && seen++ == pick) *cell = {x, z};
  });
  return 1;
}

int SimOpCells(const int32_t* a) {
  // Rejected arguments also return 1. The cell in a[5] and a[6] must lie inside the map even when
  // a[1] names an area.
  if (static_cast<uint32_t>(a[1]) > 255 || static_cast<uint32_t>(a[2]) > 255 || static_cast<uint32_t>(a[3]) > 255 ||
      static_cast<uint32_t>(a[4]) >= 8 || !CellInsideMap(a[5], a[6]))
    return 1;
  if (a[1] != 0) {
    // Changing event numbers during the walk is harmless to it: each cell is tested before its own
    // change and visited once.
    ForEachEventCell(a[1], [&](int32_t x, int32_t z, MapCell* cell) { ChangeCell(cell, x, z, a); });
  } else {
    ChangeCell(MapCellAt(a[5], a[6]), a[5], a[6], a);
  }
  if (a[2] <= 4) Call(gSimHooks.radarRebuild);
  if (a[2] == 6) Call(gSimHooks.eventMarksRebuild);
  // Runs after the cells have changed and before the hindrance marks are rebuilt.
  MapDeriveCells();
  Call(gSimHooks.hindranceMarksRebuild);
  return 1;
}

// With a[10] at 0, each cell of the area, or the single given cell, gets a unit in a slot UnitAdd
// reports, which also joins the turn order. Otherwise a[10] is the wanted slot, V[0] tells the
// script whether it worked, and the turn order is left alone.
int SimOpSpawn(const int32_t* a) {
  const uint8_t ai[3] = {static_cast<uint8_t>(a[7]), static_cast<uint8_t>(a[8]), static_cast<uint8_t>(a[9])};
  int32_t slot = 0;
  if (a[10] == 0) {
    auto spawn = [&](int32_t x, int32_t z) {
      if (!UnitAdd(&slot, a[2], a[3], a[4], x, z, ai)) return;
      SetBattleCharaData(slot, a[3]);
      TurnOrderAppend(slot);
    };
    if (a[1] != 0) {
      ForEachEventCell(a[1], [&](int32_t x, int32_t z, MapCell*) { spawn(x, z); });
    } else {
      spawn(a[5], a[6]);
    }
  } else {
    slot = a[10];
    gScriptScene.V[0] = 0;
    if (slot < 1 || UnitInUse(slot)) return 1;
    CellPoint cell = {a[5], a[6]};
    // An occupied target cell falls back to a random free cell of area a[1]; with no area or no
    // free cell, V[0] stays 0.
    if (UnitStandsOn(a[5], a[6]) && !(a[1] != 0 && EventAreaRandomFreeCell(a[1], &cell))) return 1;
    if (!UnitMakeAt(slot, a[2], a[3], a[4], cell.x, cell.z, ai)) return 1;
    SetBattleCharaData(slot, a[3]);
    gScriptScene.V[0] = 1;
  }
  LoadSpriteSetOf(slot);
  return 1;
}

// a[5] at 0 turns and places a unit; any other value removes units by clearing their whole record,
// either slot a[1] or, when that is 0, whoever stands on the given cell. No defeat event is pushed
// here. The frame is drawn even if nothing changed.
int SimOpPlace(const int32_t* a) {
  if (a[5] == 0) {
    Unit* unit = a[1] >= 1 ? gUnits.At(a[1]) : nullptr;
    if (unit && static_cast<uint32_t>(a[2]) < 8 && CellInsideMap(a[3], a[4])) {
      unit->direction = a[2];
      UnitSetCell(unit, &gMapObject, a[3], a[4]);
    }
  } else if (a[1] != 0) {
    if (Unit* unit = a[1] >= 1 ? gUnits.At(a[1]) : nullptr) std::memset(unit, 0, sizeof *unit);
  } else {
    for (int32_t slot = 1; slot < gUnits.count; ++slot) {
      Unit* unit = UnitInUse(slot);
      if (unit && unit->cellX == a[3] && unit->cellZ == a[4]) std::memset(unit, 0, sizeof *unit);
    }
  }
  SimDrawFrame();
  return 1;
}

int SimOpMoveToArea(const int32_t* a) {
  if (a[1] == 0 || a[2] == 0) return 1;
  Unit* unit = UnitInUse(a[1]);
  CellPoint cell;
  // The unit still stands on its old cell during the pick, so that cell is not free and it ends up
  // on another one.
  if (!unit || !EventAreaRandomFreeCell(a[2], &cell)) return 1;
  UnitSetCell(unit, &gMapObject, cell.x, cell.z);
  // The mask keeps the facing in 0..7, so 9 becomes 1.
  unit->direction = a[3] & 7;
  return 1;
}

// Sides 0 to 4 get an AI mode, and some modes also store parameters, leaving the others as they
// were.
int SimOpAiMode(const int32_t* a) {
  Unit* unit = a[1] >= 1 ? gUnits.At(a[1]) : nullptr;
  if (!unit) return 1;
  if (unit->side >= 0 && unit->side <= 4) {
    unit->aiMode = a[2];
    if (a[2] == 3) {
      *UnitStatusTurns(unit, kStatusProvoke) = a[3];
      *UnitStatusValue(unit, kStatusProvoke) = a[4];
    } else if (a[2] == 5 || a[2] == 6) {
      unit->aiParams[2] = a[3];
    } else if (a[2] == 7 || a[2] == 8) {
      unit->aiParams[0] = a[3];
      unit->aiParams[1] = a[4];
    }
  } else if (unit->side == kSideObject) {
    // Packs two numbers into one code: a[2] = 5 and a[3] = 12 give 12005.
    unit->objectCode = a[2] + a[3] * 1000;
  }
  return 1;
}
