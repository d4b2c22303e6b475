// The battle operations behind "SIMULATION", one function a group; a is a1..a10 at a[1..10].
#pragma once
#include <cstdint>

#include "battle/map_data.h"

// Calls visit(x, z, cell) for every cell of event area n, in row order.
template <class Visit>
void ForEachEventCell(int32_t n, Visit&& visit) {
  for (int32_t z = 0; static_cast<uint32_t>(z) < gMapObject.height; ++z)
    for (int32_t x = 0; static_cast<uint32_t>(x) < gMapObject.width; ++x)
      if (MapCell* cell = MapCellAt(x, z); cell && cell->eventNumber == n) visit(x, z, cell);
}
// The first cell of event area n in row order; 0 when it has none.
int EventAreaFirstCell(int32_t n, CellPoint* cell);
// A random free cell (inside the map, not blocked, no unit) of event area n; 0 when it has none.
int EventAreaRandomFreeCell(int32_t n, CellPoint* cell);
int CellInsideMap(int32_t x, int32_t z);

int SimOpCells(const int32_t* a);       // 7
int SimOpSpawn(const int32_t* a);       // 8
int SimOpPlace(const int32_t* a);       // 9
int SimOpMoveToArea(const int32_t* a);  // 11
int SimOpAiMode(const int32_t* a);      // 14
int SimOpSubcommand(const int32_t* a);  // 6
int SimOpAct(const int32_t* a);         // 10
int SimOpCameraToArea(const int32_t* a);  // 12
int SimOpCameraStore(const int32_t* a);   // 13
int SimOpMapTitle(const int32_t* a);    // 2
int SimOpResult(const int32_t* a);      // 4, a1 = 0

// Draws one battle frame without running it; 0 when there is no drawing.
int SimDrawFrame();
