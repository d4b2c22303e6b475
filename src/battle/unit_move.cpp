/*
 * Walks a unit along its stored route. UnitMoveStep turns stepTimer into a position between the
 * previous and current cell; once the step is complete it runs the hooks for the reached cell,
 * then takes the next node or stands the unit.
 */
#include "battle/unit_move.h"

#include <cmath>

#include "battle/map_height.h"
#include "battle/unit_action.h"

UnitMoveHooks gUnitMoveHooks;

namespace {

// A cell reached: its event and its trap, unless a script moves the unit. 1 when a trap stopped it.
int CellReached(Unit* unit) {
  if (gUnitMoveHooks.scriptedMoveRunning && gUnitMoveHooks.scriptedMoveRunning()) return 0;
  const MapCell* cell = MapCellAt(unit->cellX, unit->cellZ);
  // Queued before the trap check, so a unit stopped by a trap still raises the cell's event.
  if (cell && cell->eventNumber && gUnitMoveHooks.queueMovedEvent)
    gUnitMoveHooks.queueMovedEvent(unit, cell->eventNumber);
  return gUnitMoveHooks.trapCheck ? gUnitMoveHooks.trapCheck(unit) : 0;
}

}  // namespace

int UnitNextRouteNode(Unit* unit, const MapObject* map) {
  if (unit->routeCount <= 0) {
    UnitPlaceAtCellCentre(unit, map);
    return 0;
  }
  unit->routeCount -= 1;
  unit->prevX = unit->cellX;
  unit->prevZ = unit->cellZ;
  // The route is stored backwards: with 3 cells left, route[2] is entered first and route[0] last.
  unit->cellX = unit->route[unit->routeCount][0];
  unit->cellZ = unit->route[unit->routeCount][1];
  if (!unit->fixedFacing) unit->direction = CellDirection({unit->prevX, unit->prevZ}, {unit->cellX, unit->cellZ});
  return 1;
}

int UnitMoveStep(Unit* unit, const MapObject* map) {
  const int32_t dx = unit->cellX - unit->prevX, dz = unit->cellZ - unit->prevZ;
  // Truncated: a diagonal gives sqrt(18) = 4.24, so 4.
  const int32_t length = static_cast<int32_t>(std::sqrt(static_cast<double>(9 * dx * dx + 9 * dz * dz)));
  if (unit->stepTimer >= length) {
    unit->stepTimer = 0;
    if (CellReached(unit)) return 1;
    if (!UnitNextRouteNode(unit, map)) {
      UnitSetAction(unit, kUnitActionStand, nullptr);
      return 1;
    }
  }
  // After a new node, length still belongs to the old step, but stepTimer is 0, so t is 0 and the
  // unit starts at the previous cell's centre.
  const float t = length > 0 ? static_cast<float>(unit->stepTimer) / static_cast<float>(length) : 0.0f;
  const float x = static_cast<float>(unit->prevX) + static_cast<float>(unit->cellX - unit->prevX) * t + 0.5f;
  const float z = static_cast<float>(unit->prevZ) + static_cast<float>(unit->cellZ - unit->prevZ) * t + 0.5f;
  unit->position[0] = x;
  unit->position[1] = MapHeightAt(map, x, z);
  unit->position[2] = z;
  return 0;
}
