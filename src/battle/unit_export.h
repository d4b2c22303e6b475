// Units as the script sees them: the parameter block V[15..30], the current-unit block V[50..67],
// the searches that step through the units, and units the script adds.
#pragma once
#include <cstdint>

#include "battle/unit.h"

// V[15..30] from slot; cleared for slot 0, a slot not below the count or a free slot.
void ExportUnitParams(int32_t slot);
// V[50..67]: the round, the turn position, then the unit's words.
void ExportCurrentUnit(const Unit* unit);

enum UnitSearch : int32_t {
  kSearchInUse = 4,
  kSearchSide = 5,     // side V[16]
  kSearchType = 6,     // typeRow V[17]
  kSearchCell = 7,     // standing on (V[26], V[27])
  kSearchEvent = 8,    // standing on a cell of event area `eventNumber`
};
// Exports the next unit after slot V[15] that matches; clears the export when none does.
void ExportNextUnit(int32_t search, int32_t eventNumber);

// Makes a unit in the first free slot from 10 upward (the array grows to hold it) and sets *slot.
// 0 when the array cannot grow or the type row does not exist.
int UnitAdd(int32_t* slot, int32_t side, int32_t typeRow, int32_t facing, int32_t x, int32_t z,
            const uint8_t ai[3]);
// Makes a unit in slot (the array grows to hold it); 0 as UnitAdd.
int UnitMakeAt(int32_t slot, int32_t side, int32_t typeRow, int32_t facing, int32_t x, int32_t z,
               const uint8_t ai[3]);
