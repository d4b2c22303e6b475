/*
 * Copies units into the script's variables and creates units on its behalf. V[15] is both result
 * and cursor: ExportNextUnit resumes after the slot found there, and a failed search clears it, so
 * the next one begins again at slot 1.
 */
#include "battle/unit_export.h"

#include "battle/map_data.h"
#include "battle/move_range.h"
#include "battle/sim_state.h"
#include "scenario/script_scene.h"

namespace {

// Both ends are included: 16 words, the number PutUnitWords writes.
constexpr int32_t kParamsFirst = 15, kParamsLast = 30;
constexpr int32_t kCurrentFirst = 50;

// slot, side, typeRow, aiMode, level, hp, hpMax, sp, spMax, ap, apMax, cellX, cellZ, direction,
// action, animation: 16 words.
void PutUnitWords(int32_t* v, const Unit& u) {
  const int32_t words[16] = {u.index, u.side,  u.typeRow, u.aiMode, u.level,     u.hp,     u.hpMax,    u.sp,
                             u.spMax, u.ap,    u.apMax,   u.cellX,  u.cellZ,     u.direction, u.action, u.animation};
  for (int i = 0; i < 16; ++i) v[i] = words[i];
}

// The criteria lie where PutUnitWords stores the same fields (cellX is word 11, so 15 + 11 = 26).
// An exported match therefore leaves its own criterion intact for the next search, while a failed
// search zeroes it.
int Matches(const Unit& unit, int32_t search, int32_t eventNumber) {
  const int32_t* v = gScriptScene.V;
  switch (search) {
    case kSearchInUse: return 1;
    case kSearchSide: return unit.side == v[16];
    case kSearchType: return unit.typeRow == v[17];
    case kSearchCell: return unit.cellX == v[26] && unit.cellZ == v[27];
    case kSearchEvent: {
      const MapCell* cell = MapCellAt(unit.cellX, unit.cellZ);
      return cell && cell->eventNumber == eventNumber;
    }
    default: return 0;
  }
}

}  // namespace

void ExportUnitParams(int32_t slot) {
  int32_t* v = gScriptScene.V;
  const Unit* unit = slot != 0 ? UnitInUse(slot) : nullptr;
  if (!unit) {
    for (int32_t i = kParamsFirst; i <= kParamsLast; ++i) v[i] = 0;
    return;
  }
  PutUnitWords(&v[kParamsFirst], *unit);
}

void ExportCurrentUnit(const Unit* unit) {
  int32_t* v = gScriptScene.V;
  v[kCurrentFirst] = gRound;
  v[kCurrentFirst + 1] = gTurnPosition;
  // Without a unit, V[52..67] keep their earlier values.
  if (unit) PutUnitWords(&v[kCurrentFirst + 2], *unit);
}

void ExportNextUnit(int32_t search, int32_t eventNumber) {
  // 64 bits, so that adding 1 to the largest V[15] cannot overflow.
  const int64_t from = static_cast<int64_t>(gScriptScene.V[kParamsFirst]) + 1;
  for (int64_t slot = from < 1 ? 1 : from; slot < gUnits.count; ++slot) {
    const Unit* unit = UnitInUse(static_cast<int32_t>(slot));
    if (unit && Matches(*unit, search, eventNumber)) return ExportUnitParams(static_cast<int32_t>(slot));
  }
  ExportUnitParams(0);
}

int UnitMakeAt(int32_t slot, int32_t side, int32_t typeRow, int32_t facing, int32_t x, int32_t z,
               const uint8_t ai[3]) {
  if (slot < 1) return 0;
  if (!gUnits.data && !gUnits.Reserve(slot + 1, 10)) return 0;
  if (!gUnits.Ensure(slot)) return 0;
  if (gUnits.count <= slot) gUnits.count = slot + 1;
  return UnitInit(&gUnits.data[slot], &gMapObject, slot, x, z, facing, side, typeRow, ai);
}

int UnitAdd(int32_t* slot, int32_t side, int32_t typeRow, int32_t facing, int32_t x, int32_t z,
            const uint8_t ai[3]) {
  // With a count of 6 the loop does not run: slot 10 is taken and UnitMakeAt raises the count to
  // 11. The slot is reported even when making the unit fails.
  int32_t free = 10;
  while (free < gUnits.count && gUnits.data[free].index != 0) ++free;
  *slot = free;
  return UnitMakeAt(free, side, typeRow, facing, x, z, ai);
}
