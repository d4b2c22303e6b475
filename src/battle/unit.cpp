#include "battle/unit.h"

#include <cstring>

GrowArray<Unit> gUnits;

const uint8_t gSideRelation[7][6] = {
    {0, 0, 0, 0, 0, 0}, {0, 2, 3, 4, 2, 1}, {0, 3, 2, 4, 3, 1}, {0, 4, 4, 4, 4, 1},
    {0, 2, 3, 4, 2, 1}, {0, 1, 1, 1, 1, 1}, {0, 3, 3, 4, 3, 1},
};

int SideRelation(int32_t from, int32_t to) {
  if (static_cast<uint32_t>(from) > 6 || static_cast<uint32_t>(to) > 5) return 0;
  return gSideRelation[from][to];
}

int UnitSetRoute(Unit* unit, const uint32_t* cells, int32_t n) {
  if (!unit || n >= kUnitRouteCells - 1 || n < 0) return 0;
  std::memset(unit->route, 0, sizeof unit->route);
  unit->routeCount = n;
  for (int32_t i = 0; i <= n; i++) {
    unit->route[i][0] = static_cast<int32_t>(cells[2 * i]);
    unit->route[i][1] = static_cast<int32_t>(cells[2 * i + 1]);
  }
  return 1;
}
