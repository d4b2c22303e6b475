/*
 * Builds battle units from the type table and places them on the map. UnitsCreateFromPlacements
 * walks the placement list and calls UnitInit for each one present, which copies the type's
 * values, sets the position and then reads the placement's three extra bytes according to the
 * side. Slot numbers equal placement numbers, and a record whose index is 0 is a free slot.
 * SideRelation gives the rest of the battle one table for who is friend or foe.
 */
#include "battle/unit.h"

#include <cstring>

#include "battle/map_data.h"
#include "battle/map_height.h"
#include "battle/unit_status.h"
#include "battle/unit_type_table.h"
#include "platform/sjis.h"

GrowArray<Unit> gUnits;

// The row is the viewer, the column the unit looked at: [1][2] is 3, hostile, and [1][4] is 2,
// friendly. Row 6 sees sides 1, 2 and 4 all as hostile.
const uint8_t gSideRelation[7][6] = {
    {0, 0, 0, 0, 0, 0}, {0, 2, 3, 4, 2, 1}, {0, 3, 2, 4, 3, 1}, {0, 4, 4, 4, 4, 1},
    {0, 2, 3, 4, 2, 1}, {0, 1, 1, 1, 1, 1}, {0, 3, 3, 4, 3, 1},
};

int SideRelation(int32_t from, int32_t to) {
  // Row 6 exists only for the viewer, hence the different limits; the casts also reject negative
  // sides.
  if (static_cast<uint32_t>(from) > 6 || static_cast<uint32_t>(to) > 5) return 0;
  return gSideRelation[from][to];
}

namespace {

// Copies a table text into a fixed field, cut to leave room for the NUL; a double-byte character
// that does not fit whole is left out rather than split.
void CopyText(char* field, int32_t bytes, const char* text) {
  // The zero fill supplies the terminator and leaves no stale bytes in a record that is stored as
  // it is.
  std::memset(field, 0, static_cast<size_t>(bytes));
  if (!text) return;
  for (int32_t i = 0; text[i] && i < bytes - 1;) {
    // A lead byte at the very end of the text counts as one byte, so the copy does not run past
    // the NUL.
    const int32_t width = SjisIsLeadByte(static_cast<unsigned char>(text[i])) && text[i + 1] ? 2 : 1;
    // In a 10-byte field a double-byte character at offset 8 would need the byte kept for the NUL,
    // so it is dropped.
    if (i + width > bytes - 1) break;
    std::memcpy(field + i, text + i, static_cast<size_t>(width));
    i += width;
  }
}

void CopyTypeRow(Unit* unit, const UnitType* type) {
  const int32_t* w = type->word;
  CopyText(unit->name, kUnitNameBytes, UnitTypeText(type, kTypeName));
  CopyText(unit->subName, kUnitNameBytes, UnitTypeText(type, kTypeSecondName));
  unit->unitClass = w[kTypeClass];
  // The pointers stand in the order of the table's consecutive words; changing their order would
  // put values into the wrong fields.
  int32_t* const traits[5] = {&unit->typeWord26, &unit->immobile, &unit->fixedFacing, &unit->typeWord29,
                              &unit->propModel};
  for (int i = 0; i < 5; i++) *traits[i] = w[kTypeUnitWords + i];
  unit->hp = unit->hpMax = w[kTypeHp];
  // Only the maximum is set: sp keeps the 0 from UnitInit's clearing, while HP and AP start full.
  unit->spMax = w[kTypeMaxSp];
  unit->ap = unit->apMax = w[kTypeAp];
  unit->dex = w[kTypeDex];
  unit->strength = w[kTypeStrength];
  unit->defence = w[kTypeDefence];
  unit->magic = w[kTypeMagic];
  unit->element = w[kTypeElement];
  unit->typeWord120 = w[kTypeWord13];
  unit->armourDefence = w[kTypeArmourDefence];
  unit->targetShape = w[kTypeTargetShape];
  unit->attackRange = w[kTypeAttackRange];
  unit->attackKind = w[kTypeAttackKind];
  unit->attackElement = w[kTypeAttackElement];
  int32_t* const attack[6] = {&unit->attackCost, &unit->weaponAttack, &unit->hitBonus,
                              &unit->typeWord76, &unit->projectile,   &unit->typeWord78};
  for (int i = 0; i < 6; i++) *attack[i] = w[kTypeAttackWords + i];
  CopyText(unit->attackSound, kUnitSoundBytes, UnitTypeText(type, kTypeAttackSound));
  CopyText(unit->hitSound, kUnitSoundBytes, UnitTypeText(type, kTypeHitSound));
  CopyText(unit->loopSound, kUnitLoopSoundBytes, UnitTypeText(type, kTypeLoopSound));
  for (int i = 0; i < 4; i++) unit->special[i] = w[kTypeSpecialWords + i];
}

// The first byte picks the behaviour and decides what the other two mean. Values without a case
// leave the mode at the 1 set by UnitInit.
void ApplyAi(Unit* unit, const uint8_t ai[3]) {
  switch (ai[0]) {
    case 1:
    case 2:
      unit->aiMode = ai[0];
      break;
    case 3:
      unit->aiMode = 3;
      *UnitStatusTurns(unit, kStatusProvoke) = ai[1];
      *UnitStatusValue(unit, kStatusProvoke) = ai[2];
      break;
    case 5:
    case 6:
      unit->aiMode = ai[0];
      unit->aiParams[2] = ai[1];
      break;
    case 7:
    case 8:
      unit->aiMode = ai[0];
      unit->aiParams[0] = ai[1];
      unit->aiParams[1] = ai[2];
      break;
    default:
      break;
  }
  // Only where the behaviour does not use the third byte for itself does it set invulnerable;
  // modes 3, 7 and 8 need it as a parameter.
  if (ai[0] <= 2 || ai[0] == 5 || ai[0] == 6) unit->invulnerable = ai[2];
}

}  // namespace

void UnitPlaceAtCellCentre(Unit* unit, const MapObject* map) {
  const float x = static_cast<float>(unit->cellX) + 0.5f, z = static_cast<float>(unit->cellZ) + 0.5f;
  unit->position[0] = x;
  unit->position[1] = MapHeightAt(map, x, z);
  unit->position[2] = z;
}

int UnitInit(Unit* unit, const MapObject* map, int32_t slot, int32_t x, int32_t z, int32_t facing, int32_t side,
             int32_t typeRow, const uint8_t ai[3]) {
  // Cleared before the row is looked up, so a missing row leaves index 0, a free slot.
  std::memset(unit, 0, sizeof *unit);
  const UnitType* type = gUnitTypes.At(typeRow);
  if (!type) return 0;
  unit->index = slot;
  unit->cellX = x;
  unit->cellZ = z;
  unit->direction = facing;
  unit->action = kUnitActionStand;
  unit->side = side;
  unit->typeRow = typeRow;
  unit->aiMode = 1;
  CopyTypeRow(unit, type);
  UnitPlaceAtCellCentre(unit, map);
  // Objects have no behaviour; their bytes form one code instead, so {7, 1, 0} becomes 1007.
  if (side == kSideObject) {
    unit->objectCode = ai[1] * 1000 + ai[2] * 256 + ai[0];
    return 1;
  }
  ApplyAi(unit, ai);
  return 1;
}

int UnitsCreateFromPlacements() {
  const int32_t n = gMapPlacements.count;
  if (!gUnits.Reserve(n + 1, 10)) return 0;
  // The whole capacity is cleared, not just the first n records, so gaps and spare slots read as
  // free.
  std::memset(gUnits.data, 0, sizeof(Unit) * static_cast<size_t>(gUnits.capacity));
  gUnits.count = n;
  int ok = 1;
  for (int32_t slot = 1; slot < n; slot++) {
    const MapPlacement& p = gMapPlacements.data[slot];
    if (!p.present) continue;
    const int32_t lastX = static_cast<int32_t>(gMapObject.width) - 1;
    const int32_t lastZ = static_cast<int32_t>(gMapObject.height) - 1;
    // Placements beyond the right or far edge are pulled back to the last column or row.
    const int32_t x = p.x > lastX ? lastX : p.x, z = p.z > lastZ ? lastZ : p.z;
    if (!UnitInit(&gUnits.data[slot], &gMapObject, slot, x, z, p.facing, p.side, p.typeRow, p.ai)) ok = 0;
  }
  return ok;
}

int UnitSetRoute(Unit* unit, const uint32_t* cells, int32_t n) {
  if (!unit || n >= kUnitRouteCells - 1 || n < 0) return 0;
  std::memset(unit->route, 0, sizeof unit->route);
  unit->routeCount = n;
  // Runs to n inclusive, as a route has n + 1 cells: n = 2 reads six values from cells, the last
  // pair being the unit's own cell.
  for (int32_t i = 0; i <= n; i++) {
    unit->route[i][0] = static_cast<int32_t>(cells[2 * i]);
    unit->route[i][1] = static_cast<int32_t>(cells[2 * i + 1]);
  }
  return 1;
}

int UnitSetCell(Unit* unit, const MapObject* map, int32_t x, int32_t z) {
  // Outside the map the unit keeps its old cell and position.
  if (static_cast<uint32_t>(x) >= map->width || static_cast<uint32_t>(z) >= map->height) return 0;
  unit->cellX = x;
  unit->cellZ = z;
  UnitPlaceAtCellCentre(unit, map);
  return 1;
}
