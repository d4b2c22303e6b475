/*
 * Works out which map cells an attack or a skill covers and leaves the answer as marks in the
 * shared gRangeOverlay, so each call replaces the picture of the one before. TargetRangeShow and
 * SkillAreaShow take the same path: reset the overlay, spread 14 over the cells in reach, turn the
 * 14s that hold a fitting target into 9, then build the mesh if asked. The order matters, because
 * the passes that look for units accept only cells already marked 14. A few areas need no unit and
 * write 9 directly.
 */
#include "battle/target_range.h"

#include "battle/grid_search.h"
#include "battle/map_data.h"
#include "battle/move_range.h"
#include "battle/range_overlay.h"

namespace {

// The two arrays are read as pairs: the four straight neighbours come first, then the four
// diagonals, so k = 4 is the step (-1, 1).
constexpr int32_t kRingDx[8] = {0, 0, -1, 1, -1, -1, 1, 1};
constexpr int32_t kRingDz[8] = {1, -1, 0, 0, 1, -1, 1, -1};

int MapStepRule(int32_t x0, int32_t z0, int32_t x1, int32_t z1) { return MapCanStep(x0, z0, x1, z1); }

// Fills from (x, z) and marks what the fill reached with 14.
int MarkFill(StepRule rule, int32_t x, int32_t z, int32_t range) {
  // The marks are copied out of the shared gFloodWork only when the fill succeeded.
  return FloodFill(gMapObject.width, gMapObject.height, rule, x, z, range) &&
         OverlayMarkFromBytes(gFloodWork.values, gFloodWork.bytes, 14);
}

// Each cell of the 3 x 3 block around (x, z) that a step from (x, z) may reach gets value.
void MarkBlock(int32_t x, int32_t z, uint8_t value) {
  // The centre is tried too (dx = dz = 0), so it gets the value only if MapCanStep accepts a step
  // onto the same cell.
  for (int32_t dz = -1; dz <= 1; dz++)
    for (int32_t dx = -1; dx <= 1; dx++)
      if (MapCanStep(x, z, x + dx, z + dz)) OverlaySetMark(x + dx, z + dz, value);
}

void MarkFreeCells(uint8_t value) {
  for (int32_t z = 0; z < static_cast<int32_t>(gMapObject.height); z++)
    for (int32_t x = 0; x < static_cast<int32_t>(gMapObject.width); x++)
      if (MapCellIsFree(x, z)) OverlaySetMark(x, z, value);
}

int32_t CountMarks(uint8_t value) {
  int32_t n = 0;
  for (uint32_t i = 0; i < gRangeOverlay.bytes; i++) n += gRangeOverlay.marks[i] == value;
  return n;
}

// wantDown is compared with a truth value, so it must be exactly 0 or 1. Writing 9 over the 14
// also keeps a second unit on the same cell from being counted again.
void MarkTargets(int32_t side, int32_t relation, int wantDown, int32_t* count) {
  for (int32_t i = 1; i < gUnits.count; i++) {
    const Unit* u = UnitInUse(i);
    if (!u || (u->action == kUnitActionDown) != wantDown) continue;
    if (OverlayMarkAt(u->cellX, u->cellZ) != 14 || SideRelation(side, u->side) != relation) continue;
    OverlaySetMark(u->cellX, u->cellZ, 9);
    ++*count;
  }
}

}  // namespace

// With value 0 this takes blocked ground out of the range. It has to run before the targets are
// marked, since a cell already turned to 9 is no longer matched.
void MarkBlockedInRange(uint8_t value) {
  for (int32_t z = 0; z < static_cast<int32_t>(gRangeOverlay.height); z++)
    for (int32_t x = 0; x < static_cast<int32_t>(gRangeOverlay.width); x++) {
      const MapCell* c = MapCellAt(x, z);
      if (c && c->blocked && OverlayMarkAt(x, z) == 14) OverlaySetMark(x, z, value);
    }
}

void MarkUnitsOfRelation(const Unit* unit, int32_t relation, int32_t* count) {
  MarkTargets(unit->side, relation, 0, count);
}

// No relation is tested, so friend and foe alike are counted, and so is the acting unit if its own
// cell is marked 14.
void MarkCombatants(int32_t* count) {
  for (int32_t i = 1; i < gUnits.count; i++) {
    const Unit* u = UnitInUse(i);
    if (!u || u->action == kUnitActionDown || u->side == 0 || u->side == 3 || u->side == 5) continue;
    if (OverlayMarkAt(u->cellX, u->cellZ) != 14) continue;
    OverlaySetMark(u->cellX, u->cellZ, 9);
    ++*count;
  }
}

int TargetRangeShow(int32_t x, int32_t z, int32_t side, int32_t shape, int32_t range, int32_t* count,
                    int32_t build) {
  int32_t uncounted = 0;
  if (!count) count = &uncounted;
  *count = 0;
  // This check also keeps shape inside the 12 entries of kWanted below.
  if (shape <= 0 || shape > 11) return 0;
  if (!OverlayReset(gMapObject.width, gMapObject.height) || !OccupancyBuild(side)) return 0;
  switch (shape) {
    // These shapes cover only the neighbouring cells that can be stepped on; range plays no part.
    case 1: case 3: case 6: case 8:
      for (int k = 0; k < 8; k++)
        if (MapCanStep(x, z, x + kRingDx[k], z + kRingDz[k])) OverlaySetMark(x + kRingDx[k], z + kRingDz[k], 14);
      break;
    case 2: case 11:
      if (!MarkFill(MapStepRule, x, z, range)) return 0;
      break;
    // LineOfFire marks the range itself here. Cells it sets to 11 drop out of the target search,
    // which looks for 14.
    case 4:
      if (!LineOfFire(x, z, range, 1)) return 0;
      break;
    // Every friendly unit's cell is marked wherever it stands, down or not; MarkTargets then keeps
    // the ones that are not down.
    case 5:
      for (int32_t i = 1; i < gUnits.count; i++)
        if (const Unit* u = UnitInUse(i); u && SideRelation(side, u->side) == 2) OverlaySetMark(u->cellX, u->cellZ, 14);
      break;
    case 7:
      MarkBlock(x, z, 14);
      break;
    case 9:
      MarkFreeCells(14);
      break;
    case 10:
      if (!MarkFill(nullptr, x, z, range)) return 0;
      MarkBlockedInRange(0);
      break;
  }
  // Relation a target must have, by shape: 3 hostile, 2 friendly, 1 object, 0 no unit needed.
  // Shape 7, for example, looks for objects around the cell. The entry of shape 8 is not used, as
  // that shape has its own branch.
  static constexpr int32_t kWanted[12] = {0, 3, 3, 0, 3, 2, 2, 1, 3, 3, 3, 2};
  const int32_t wanted = kWanted[shape];
  int32_t n = 0;
  if (shape == 8) {
    for (int32_t cz = 0; cz < static_cast<int32_t>(gMapObject.height); cz++)
      for (int32_t cx = 0; cx < static_cast<int32_t>(gMapObject.width); cx++)
        if (OverlayMarkAt(cx, cz) == 14 && OccupancyAt(cx, cz) < 2) OverlaySetMark(cx, cz, 9);
  } else if (wanted == 0) {
    // Without a wanted relation each cell in reach is itself a target.
    for (uint32_t i = 0; i < gRangeOverlay.bytes; i++)
      if (gRangeOverlay.marks[i] == 14) gRangeOverlay.marks[i] = 9;
  } else {
    // Shape 6 alone passes 1 and so finds friendly units that are down.
    MarkTargets(side, wanted, shape == 6, &n);
  }
  if (build && !OverlayBuildMesh()) return 0;
  *count = CountMarks(9);
  return 1;
}

int SkillAreaShow(const Unit* unit, int32_t area, int32_t size, int32_t* count, int32_t build) {
  int32_t uncounted = 0;
  if (!count) count = &uncounted;
  *count = 0;
  if (!unit || !unit->index || unit->action == kUnitActionDown || area <= 0 || area > 15) return 0;
  if (!OverlayReset(gMapObject.width, gMapObject.height)) return 0;
  const int32_t ux = unit->cellX, uz = unit->cellZ;
  const int32_t tx = unit->targetCell[0], tz = unit->targetCell[1];
  // The offset to the target cell serves as the step of areas 2 and 3, so its length sets the
  // spacing of the marked cells. From (4, 4) aimed at (5, 4) the step is (1, 0).
  const int32_t dx = tx - ux, dz = tz - uz;
  int32_t n = 0;
  switch (area) {
    case 1:
      OverlaySetMark(tx, tz, 9);
      n = 1;
      break;
    case 2: {
      int32_t x = ux, z = uz;
      // Takes at most size - 1 steps and ends at the first one that cannot be walked: size 3 from
      // (4, 4) with step (1, 0) marks (5, 4) and (6, 4).
      for (int32_t s = 0; s < size - 1 && MapCanStep(x, z, x + dx, z + dz); s++) {
        x += dx;
        z += dz;
        OverlaySetMark(x, z, 14);
      }
      MarkUnitsOfRelation(unit, 3, &n);
      break;
    }
    case 3: {
      int32_t x = ux, z = uz;
      // Takes up to size steps and ends only at the map's edge; obstacles are left to LineOfFire,
      // which must sort out the hidden cells before targets are marked.
      for (int32_t s = 0; s < size && MapCellAt(x + dx, z + dz); s++) {
        x += dx;
        z += dz;
        OverlaySetMark(x, z, 14);
      }
      if (!LineOfFire(ux, uz, 0, 0)) return 0;
      MarkUnitsOfRelation(unit, 3, &n);
      break;
    }
    case 4: {
      const int d = CellDirection({ux, uz}, {tx, tz});
      // The direction and its two neighbours, wrapped by the mask: d = 0 gives 7, 8, 9 and so
      // directions 7, 0 and 1.
      for (int k = d + 7; k <= d + 9; k++) {
        const int32_t nx = ux + kDirectionDx[k & 7], nz = uz + kDirectionDz[k & 7];
        if (MapCanStep(ux, uz, nx, nz)) OverlaySetMark(nx, nz, 14);
      }
      MarkUnitsOfRelation(unit, 3, &n);
      break;
    }
    case 5:
      for (int k = 0; k < 8; k++) {
        int32_t x = ux, z = uz;
        // Each of the eight rays ends on its own at the first step that cannot be taken.
        for (int32_t s = 0; s < size && MapCanStep(x, z, x + kRingDx[k], z + kRingDz[k]); s++) {
          x += kRingDx[k];
          z += kRingDz[k];
          OverlaySetMark(x, z, 14);
        }
      }
      MarkUnitsOfRelation(unit, 3, &n);
      break;
    case 6: case 10: case 11:
      // Area 11 has a fixed reach of 2 and ignores size; areas 10 and 11 look for friends, area 6
      // for foes.
      if (!MarkFill(MapStepRule, tx, tz, area == 11 ? 2 : size)) return 0;
      MarkUnitsOfRelation(unit, area == 6 ? 3 : 2, &n);
      break;
    case 7:
      if (!MarkFill(nullptr, ux, uz, size)) return 0;
      MarkCombatants(&n);
      // The user is not its own target; it was counted only when it was marked.
      if (OverlayMarkAt(ux, uz) == 9) n--;
      OverlaySetMark(ux, uz, 0);
      break;
    case 8:
      if (!MarkFill(MapStepRule, ux, uz, size)) return 0;
      MarkCombatants(&n);
      break;
    case 9:
      OverlaySetMark(ux, uz, 9);
      n = 1;
      break;
    case 12:
      // Areas 12 and 13 count cells, not units.
      MarkBlock(ux, uz, 9);
      n = CountMarks(9);
      break;
    case 13:
      MarkFreeCells(9);
      n = CountMarks(9);
      break;
    case 14: case 15:
      if (!MarkFill(nullptr, area == 14 ? ux : tx, area == 14 ? uz : tz, size)) return 0;
      MarkBlockedInRange(0);
      MarkUnitsOfRelation(unit, area == 14 ? 2 : 3, &n);
      break;
  }
  if (build && !OverlayBuildMesh()) return 0;
  *count = n;
  return 1;
}
