/*
 * Interpolates the ground height inside one cell from its four corners. For a set diagonal the
 * cell is mirrored in x, so the same two triangle formulas serve both splits, with corner 3 as the
 * origin.
 */
#include "battle/map_height.h"

float MapHeightAt(const MapObject* map, float x, float z) {
  const int32_t cx = static_cast<int32_t>(x), cz = static_cast<int32_t>(z);
  const MapCell* row = map->cells.Row(cz);
  if (!row || static_cast<uint32_t>(cx) >= static_cast<uint32_t>(map->cells.width)) return 0.0f;
  const MapCell& c = row[cx];
  float fx = x - cx;
  const float fz = z - cz;
  float a, b, cc, d;
  if (c.diagonal) {
    fx = 1.0f - fx;
    a = c.heights[3], b = c.heights[1], cc = c.heights[0], d = c.heights[2];
  } else {
    a = c.heights[0], b = c.heights[2], cc = c.heights[3], d = c.heights[1];
  }
  if (fx > fz) return a - fx * (a - cc) - (cc - b) * fz;
  return a - fx * (d - b) - (a - d) * fz;
}
