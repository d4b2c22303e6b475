/*
 * Works out which cells a unit can reach and turns the result into overlay marks. OccupancyBuild
 * stores how one side sees the units, MoveStepRule reads that grid while FloodFill spreads, and
 * MarkMoveRange copies the flood's work grid into the overlay before the mesh is built. The
 * occupancy and flood grids are shared globals, so each step relies on the one before it.
 */
#include "battle/move_range.h"

#include <cstring>

#include "battle/grid_search.h"
#include "battle/map_data.h"
#include "battle/range_overlay.h"

Grid2D<uint8_t> gOccupancy;

Unit* UnitInUse(int32_t i) {
  Unit* u = gUnits.At(i);
  return u && u->index ? u : nullptr;
}

Unit* UnitAtCell(int32_t x, int32_t z) {
  for (int32_t slot = 1; slot < gUnits.count; slot++) {
    Unit* u = UnitInUse(slot);
    if (u && u->action != kUnitActionDown && u->cellX == x && u->cellZ == z) return u;
  }
  return nullptr;
}

uint8_t OccupancyAt(int32_t x, int32_t z) {
  const uint8_t* row = gOccupancy.Row(z);
  if (!row || static_cast<uint32_t>(x) >= static_cast<uint32_t>(gOccupancy.width)) return 0;
  return row[x];
}

int OccupancyBuild(int32_t side) {
  const int32_t w = static_cast<int32_t>(gMapObject.width), h = static_cast<int32_t>(gMapObject.height);
  if (gOccupancy.width != w || gOccupancy.height != h || !gOccupancy.data) {
    if (!gOccupancy.Create(w, h)) return 0;
  } else {
    std::memset(gOccupancy.data, 0, gOccupancy.bytes);
  }
  for (int32_t i = 1; i < gUnits.count; i++) {
    const Unit* u = UnitInUse(i);
    if (!u) continue;
    uint8_t* row = gOccupancy.Row(u->cellZ);
    if (static_cast<uint32_t>(u->cellX) >= static_cast<uint32_t>(w)) continue;  // off the map
    const int r = SideRelation(side, u->side);
    // Relation 1 is not entered, and the first unit entered on a cell keeps it: a later 3 does not
    // replace a 2.
    if (row[u->cellX] == 0 && r != 1) row[u->cellX] = static_cast<uint8_t>(r);
  }
  return 1;
}

int MoveStepRule(int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
  if (OccupancyAt(x1, z1) >= 3) return 0;
  return MapCanStep(x0, z0, x1, z1);
}

int MoveFill(int32_t x, int32_t z, int32_t range, int32_t side) {
  if (!OccupancyBuild(side)) return 0;
  return FloodFill(gMapObject.width, gMapObject.height, MoveStepRule, x, z, range);
}

int MarkMoveRange(int32_t x, int32_t z, int32_t showBlocked, int32_t* count) {
  int32_t n = 0;
  for (uint32_t i = 0; i < gRangeOverlay.bytes && i < gFloodWork.bytes; i++)
    if (gFloodWork.values[i]) {
      gRangeOverlay.marks[i] = 10;
      n++;
    }
  for (int32_t i = 1; i < gUnits.count; i++) {
    const Unit* u = UnitInUse(i);
    // Units of side 5 leave the mark of their cell alone; the others on a reached cell turn it to
    // 11 and lower the count.
    if (!u || u->side == 5 || !OverlayMarkAt(u->cellX, u->cellZ)) continue;
    OverlaySetMark(u->cellX, u->cellZ, 11);
    n--;
  }
  if (showBlocked)
    for (int32_t cz = 0; cz < static_cast<int32_t>(gMapObject.height); cz++)
      for (int32_t cx = 0; cx < static_cast<int32_t>(gMapObject.width); cx++)
        if (const MapCell* c = MapCellAt(cx, cz); c && c->blocked) OverlaySetMark(cx, cz, 9);
  // Set last, so that the starting cell shows 8 even where an earlier pass wrote 10, 11 or 9.
  OverlaySetMark(x, z, 8);
  if (count) *count = n;
  return 1;
}

int32_t MarkUnitRoute(const Unit* unit) {
  // The count comes from a snapshot too; the list holds 256 pairs.
  const int32_t last = unit->routeCount < kUnitRouteCells ? unit->routeCount : kUnitRouteCells - 1;
  // The last index is included: a count of 3 marks entries 0 to 3, and a count of 256 or more is
  // cut to 255, the end of the list.
  OverlayMarkList(unit->route, last, 13);
  OverlaySetMark(unit->cellX, unit->cellZ, 14);
  return unit->routeCount;
}

int MoveRangeShow(int32_t x, int32_t z, int32_t range, int32_t side, int32_t showBlocked, int32_t* count) {
  // An empty range is a success that leaves the overlay untouched, old marks and mesh included.
  if (range <= 0) {
    if (count) *count = 0;
    return 1;
  }
  if (!MoveFill(x, z, range, side) || !OverlayReset(gMapObject.width, gMapObject.height)) return 0;
  MarkMoveRange(x, z, showBlocked, count);
  return OverlayBuildMesh();
}

// The occupancy grid is used as it stands, so OccupancyBuild must have run for the right side
// beforehand. The route is marked after the range because its 13 and 14 have to replace the
// range's marks.
int UnitMoveRangeShow(const Unit* unit, int32_t showBlocked) {
  if (!FloodFill(gMapObject.width, gMapObject.height, MoveStepRule, unit->cellX, unit->cellZ, unit->ap + 1) ||
      !OverlayReset(gMapObject.width, gMapObject.height))
    return 0;
  MarkMoveRange(unit->cellX, unit->cellZ, showBlocked, nullptr);
  MarkUnitRoute(unit);
  return OverlayBuildMesh();
}

int CellHasNoUnit(int32_t x, int32_t z) { return OccupancyAt(x, z) == 0; }
