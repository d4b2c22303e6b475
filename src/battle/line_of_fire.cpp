/*
 * Finds the cells of the marked range that the ground or a prop hides from a given cell.
 * LineOfFire runs a straight line from a point above that cell to each marked one, and
 * CrossingsBlocked compares it with LineHeight at the cell boundaries, once for columns and once
 * for rows. Positions and heights are fixed point, 256 to a unit. The result goes back into the
 * shared range overlay as mark 11.
 */
#include <cstdint>

#include "battle/grid_search.h"
#include "battle/map_data.h"
#include "battle/map_height.h"
#include "battle/range_overlay.h"
#include "battle/target_range.h"

namespace {

struct LinePoint {
  int64_t x, z, y;
};

// Whether the line from s to t passes at or under the ground where it crosses the boundaries of
// one axis: `along` picks the axis the boundaries cross (0 columns, 1 rows).
int CrossingsBlocked(const LinePoint& s, const LinePoint& t, int along) {
  const int64_t s0 = along ? s.z : s.x, t0 = along ? t.z : t.x;
  const int64_t s1 = along ? s.x : s.z, t1 = along ? t.x : t.z;
  // Ends in the same column or row cross no boundary; this also keeps span from being 0 in the
  // divisions below.
  if (s0 / 256 == t0 / 256) return 0;
  const int64_t span = t0 - s0;
  const int64_t step = span > 0 ? 1 : -1;
  // Both directions visit the same boundaries: from 640 to 1408 (cells 2 to 5) c runs 3, 4, 5, and
  // on the way back 5, 4, 3.
  for (int64_t c = s0 / 256 + (step > 0 ? 1 : 0); step > 0 ? c <= t0 / 256 : c > t0 / 256; c += step) {
    const int64_t boundary = 256 * c;
    int64_t p0[2], p1[2], y[2];
    for (int i = 0; i < 2; i++) {
      // One sample on either side, 767 and 768 for c = 3, since neighbouring cells may differ in
      // height along their shared edge.
      p0[i] = boundary - 1 + i;
      p1[i] = s1 + (t1 - s1) * (p0[i] - s0) / span;
      y[i] = s.y + (t.y - s.y) * (p0[i] - s0) / span;
    }
    auto ground = [&](int64_t a, int64_t b) {
      return along ? LineHeight(static_cast<int32_t>(b), static_cast<int32_t>(a))
                   : LineHeight(static_cast<int32_t>(a), static_cast<int32_t>(b));
    };
    for (int i = 0; i < 2; i++)
      if (y[i] <= ground(p0[i], p1[i])) return 1;
    // The line changes cells on the other axis too, so it passes a corner; the two cells it would
    // slip between are tested at its mean height.
    if (p1[0] / 256 != p1[1] / 256) {
      const int64_t mean = (y[0] + y[1]) / 2;
      if (mean < ground(p0[0], p1[1]) || mean < ground(p0[1], p1[0])) return 1;
    }
  }
  return 0;
}

}  // namespace

int32_t LineHeight(int32_t xf, int32_t zf) {
  const MapCell* c = MapCellAt(xf / 256, zf / 256);
  if (!c) return INT32_MIN;  // off the map nothing stands in the way
  const int32_t fx = xf & 255, fz = zf & 255;
  const float* h = c->heights;
  // A prop raises the cell to two units above its mean corner height: with corners at 1.0 this
  // gives 512 + 256 = 768.
  if (c->blocked == 2) return 512 - MapTrunc(-256.0 * (h[0] + h[1] + h[2] + h[3])) / 4;
  // On an edge the height runs between its two corners. Dividing by 255 makes the last position,
  // 255, reach the far corner exactly.
  if (fx == 0) return MapTrunc(256.0 * ((255 - fz) * h[0] + fz * h[1])) / 255;
  if (fx == 255) return MapTrunc(256.0 * ((255 - fz) * h[3] + fz * h[2])) / 255;
  if (fz == 0) return MapTrunc(256.0 * ((255 - fx) * h[0] + fx * h[3])) / 255;
  if (fz == 255) return MapTrunc(256.0 * ((255 - fx) * h[1] + fx * h[2])) / 255;
  return MapTrunc(256.0 * MapHeightAt(&gMapObject, xf / 256 + fx / 256.0f, zf / 256 + fz / 256.0f));
}

// With fill set the range is flooded from the cell first; otherwise the marks already in the
// overlay are tested.
int LineOfFire(int32_t x0, int32_t z0, int32_t range, int32_t fill) {
  if (fill) {
    if (!FloodFill(gMapObject.width, gMapObject.height, nullptr, x0, z0, range) ||
        !OverlayMarkFromBytes(gFloodWork.values, gFloodWork.bytes, 14))
      return 0;
  }
  MarkBlockedInRange(11);
  if (!MapCellAt(x0, z0)) return 1;
  // The line starts one unit above the ground at the cell's centre and ends half a unit (128)
  // above the target's.
  const LinePoint s = {256 * x0 + 128, 256 * z0 + 128,
                       MapTrunc(256.0 * (MapHeightAt(&gMapObject, x0 + 0.5f, z0 + 0.5f) + 1.0))};
  for (int32_t z = 0; z < static_cast<int32_t>(gRangeOverlay.height); z++)
    for (int32_t x = 0; x < static_cast<int32_t>(gRangeOverlay.width); x++) {
      if (!OverlayMarkAt(x, z) || !MapCellAt(x, z)) continue;
      const LinePoint t = {256 * x + 128, 256 * z + 128,
                           static_cast<int64_t>(MapTrunc(256.0 * MapHeightAt(&gMapObject, x + 0.5f, z + 0.5f))) + 128};
      if (CrossingsBlocked(s, t, 0) || CrossingsBlocked(s, t, 1)) OverlaySetMark(x, z, 11);
    }
  return 1;
}
