/*
 * Finds the hostile unit that takes the fewest steps to reach and stores the route to a cell
 * beside it. AiFindNearestHostile floods the map from the searcher, copies the values to
 * gAiDistance, and rates the candidates by the best cell in the ring around them. The fill starts
 * at 255 and falls with distance, so a higher value is nearer. AiBestNeighbour reads both the
 * current fill and that copy, so it depends on an earlier search.
 */
#include "battle/ai_search.h"

#include <cstring>

#include "battle/grid_search.h"
#include "battle/move_range.h"

Grid2D<uint8_t> gAiDistance;

namespace {

constexpr int32_t kRingDx[8] = {0, 0, -1, 1, -1, -1, 1, 1};
constexpr int32_t kRingDz[8] = {1, -1, 0, 0, 1, -1, 1, -1};
constexpr uint8_t kConfusedRow[6] = {0, 3, 3, 4, 3, 1};

uint8_t* DistanceCell(int32_t x, int32_t z) {
  // The unsigned casts turn negative coordinates into huge ones, so one comparison covers both
  // ends.
  if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(gAiDistance.width) ||
      static_cast<uint32_t>(z) >= static_cast<uint32_t>(gAiDistance.height))
    return nullptr;
  return &gAiDistance.rows[z][x];
}

}  // namespace

int AiFindNearestHostile(Unit* unit, int32_t* targetIndex, int32_t* steps, CellPoint* approachCell,
                         int32_t onlyTarget, int32_t confused) {
  *targetIndex = 0;
  *steps = 0x7FFFFFFF;
  const int32_t w = static_cast<int32_t>(gMapObject.width), h = static_cast<int32_t>(gMapObject.height);
  if (gAiDistance.width != w || gAiDistance.height != h || !gAiDistance.data) {
    if (!gAiDistance.Create(w, h)) return 0;
  }
  if (!OccupancyBuild(unit->side) ||
      !FloodFill(gMapObject.width, gMapObject.height, MoveStepRule, unit->cellX, unit->cellZ, 255))
    return 0;
  std::memcpy(gAiDistance.data, gFloodWork.values, gAiDistance.bytes);

  for (int32_t i = 1; i < gUnits.count; i++) {
    const Unit* u = UnitInUse(i);
    if (!u || u->action == kUnitActionDown || SideRelation(unit->side, u->side) != 2) continue;
    // A friendly unit's cell drops to 0 and cannot be chosen as the cell to stop on.
    if (uint8_t* d = DistanceCell(u->cellX, u->cellZ)) *d = 0;
  }
  // Comes after the loop so that it overrides a 0 there; a hostile next to the searcher then gets
  // 255, that is 0 steps.
  if (uint8_t* d = DistanceCell(unit->cellX, unit->cellZ)) *d = 255;

  int32_t best = 0, bestSlot = 0;
  for (int32_t i = 1; i < gUnits.count; i++) {
    Unit& u = gUnits.data[i];
    // Reset before the skips, since the later scan reads this field in the same slots and a stale
    // value could win.
    u.stepTimer = 0;
    if (!u.index || u.action == kUnitActionDown) continue;
    const int relation = confused ? (static_cast<uint32_t>(u.side) < 6 ? kConfusedRow[u.side] : 0)
                                  : SideRelation(unit->side, u.side);
    if (relation != 3 || (onlyTarget != 0 && onlyTarget != i)) continue;
    const MapCell* cell = MapCellAt(u.cellX, u.cellZ);
    if (!cell || cell->blocked) continue;
    for (int k = 0; k < 8; k++) {
      const int32_t nx = u.cellX + kRingDx[k], nz = u.cellZ + kRingDz[k];
      if (!MapCanStep(u.cellX, u.cellZ, nx, nz)) continue;
      const uint8_t d = *DistanceCell(nx, nz);
      if (d > u.stepTimer) {
        u.stepTimer = d;
        u.targetCell[0] = nx;
        u.targetCell[1] = nz;
      }
    }
  }
  // A confused searcher may have rated itself as a target.
  if (confused) unit->stepTimer = 0;
  for (int32_t i = 1; i < gUnits.count; i++)
    if (gUnits.data[i].stepTimer > best) {
      best = gUnits.data[i].stepTimer;
      bestSlot = i;
    }
  if (!bestSlot) return 1;
  // A best of 250 means 5 steps.
  const Unit& target = gUnits.data[bestSlot];
  *targetIndex = bestSlot;
  *steps = 255 - best;
  *approachCell = {target.targetCell[0], target.targetCell[1]};
  if (*steps == 0) return 1;
  if (!FloodPath(approachCell->x, approachCell->z)) return 0;
  return UnitSetRoute(unit, gFloodWork.path, static_cast<int32_t>(gFloodWork.pathLength));
}

int AiBestNeighbour(int32_t unitIndex, int32_t* score, CellPoint* cell) {
  *score = 0;
  const Unit* unit = gUnits.At(unitIndex);
  if (!unit) return 1;
  for (int d = 0; d < 8; d++) {
    const int32_t nx = unit->cellX + kDirectionDx[d], nz = unit->cellZ + kDirectionDz[d];
    if (!MapCanStep(unit->cellX, unit->cellZ, nx, nz)) continue;
    const uint8_t* distance = DistanceCell(nx, nz);
    const int32_t s = FloodValueAt(nx, nz) + (distance && *distance ? 10 : 0);
    // When no neighbour scores above 0, cell is left unwritten.
    if (s > *score) {
      *score = s;
      *cell = {nx, nz};
    }
  }
  return 1;
}
