// The battle unit record: 672 signed 32-bit words, stored byte for byte in the battle snapshot.
// Only the words that the searches and ranges read are named so far; the rest are kept as
// reserved runs so the layout stays fixed while the unit module grows into them.
#pragma once
#include <cstdint>
#include <type_traits>

#include "battle/grow_array.h"

constexpr int32_t kUnitRouteCells = 256;
constexpr int32_t kUnitActionDown = 8;  // defeated

struct Unit {
  int32_t index;                     // 0: own slot number; 0 = free slot
  int32_t words1[20];                // 1..20
  int32_t side;                      // 21: 1 player, 2 enemy, 3 neutral, 4 ally, 5 object
  int32_t words22[13];               // 22..34
  int32_t ap;                        // 35: action points
  int32_t words36[86];               // 36..121
  int32_t targetCell[2];             // 122, 123: x, z the current action aims at
  int32_t words124[5];               // 124..128
  int32_t cellX, cellZ;              // 129, 130
  int32_t direction;                 // 131: facing 0..7
  int32_t action;                    // 132: action state 1..8
  int32_t words133[6];               // 133..138
  int32_t route[kUnitRouteCells][2]; // 139..650: destination at 0, own cell at routeCount
  int32_t routeCount;                // 651
  int32_t words652[5];               // 652..656
  int32_t stepTimer;                 // 657
  int32_t words658[14];              // 658..671
};
static_assert(sizeof(Unit) == 2688 && std::is_trivially_copyable_v<Unit>, "the stored unit record");

extern GrowArray<Unit> gUnits;

// Relation of a unit of side b as seen from side a: [a][b], 2 friendly, 3 hostile, 4 neutral,
// 1 object; row 6 is used for confused units.
extern const uint8_t gSideRelation[7][6];

// Relation from side `from` to side `to`; 0 for a side outside the table.
int SideRelation(int32_t from, int32_t to);

// Gives the unit a route of n + 1 cells (destination first); n >= 255 fails.
int UnitSetRoute(Unit* unit, const uint32_t* cells, int32_t n);
