/*
 * Finds which cells can be reached within a range and the route back from one of them. FloodFill
 * spreads outward in rounds and leaves falling values in gFloodWork; FloodValueAt reads them, and
 * FloodPath climbs them toward the start. Both share the grid, rule and start of the last fill, so
 * a path must be taken before another fill replaces them. The direction functions turn two
 * positions into a heading.
 */
#include "battle/grid_search.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "battle/grow_array.h"

FloodWork gFloodWork;

namespace {

struct FloodEntry {
  int32_t x, z;
  int32_t from;  // fill direction not to go back along; -1 for the start
};

// Opposite directions are two apart. These numbers differ from the walk's headings, where 1 and 3
// are the other way round.
constexpr int32_t kFillDx[4] = {0, -1, 0, 1};
constexpr int32_t kFillDz[4] = {-1, 0, 1, 0};

// Candidates of the walk per heading: (dx, dz, new heading).
constexpr int32_t kWalk[4][4][3] = {
    {{0, -1, 0}, {-1, 0, 3}, {1, 0, 1}, {0, 1, 2}},
    {{1, 0, 1}, {0, -1, 0}, {0, 1, 2}, {-1, 0, 3}},
    {{0, 1, 2}, {1, 0, 1}, {-1, 0, 3}, {0, -1, 0}},
    {{-1, 0, 3}, {0, -1, 0}, {0, 1, 2}, {1, 0, 1}},
};

// The two lists grow as needed, so a rule that lets many cells lie at one distance cannot
// overflow them.
GrowArray<FloodEntry> gCurrent, gNext;

int Inside(int32_t x, int32_t z) {
  // The unsigned casts turn negative coordinates into huge ones, so one comparison covers both
  // edges.
  return static_cast<uint32_t>(x) < gFloodWork.width && static_cast<uint32_t>(z) < gFloodWork.height;
}

}  // namespace

int ByteGridMake(uint8_t** data, uint32_t* width, uint32_t* height, uint32_t* bytes, uint32_t w, uint32_t h) {
  // A block of the right size is kept with its old bytes, so the caller has to clear it.
  if (*data && *width == w && *height == h) return 1;
  std::free(*data);
  *data = nullptr;
  *width = *height = *bytes = 0;
  const uint64_t size = static_cast<uint64_t>(w) * h;
  if (size == 0 || size > UINT32_MAX) return 0;
  *data = static_cast<uint8_t*>(std::malloc(size));
  if (!*data) return 0;
  *width = w;
  *height = h;
  *bytes = static_cast<uint32_t>(size);
  return 1;
}

FloodWork::~FloodWork() {
  std::free(values);
  std::free(path);
}

int FloodFill(uint32_t width, uint32_t height, StepRule callback, int32_t x0, int32_t z0, int32_t range) {
  FloodWork& f = gFloodWork;
  if (!ByteGridMake(&f.values, &f.width, &f.height, &f.bytes, width, height)) return 0;
  std::memset(f.values, 0, f.bytes);
  if (range < 0) range = 0;
  if (range > 255) range = 255;
  f.callback = callback;
  f.startX = x0;
  f.startZ = z0;
  f.range = static_cast<uint8_t>(range);
  if (!Inside(x0, z0)) return 1;  // a start off the grid reaches nothing

  // With range 3 the start holds 3, its neighbours 2 and the next cells 1. The last round, at 0,
  // marks nothing, so cells three steps away count as unreached.
  f.values[static_cast<size_t>(z0) * width + x0] = static_cast<uint8_t>(range);
  gCurrent.count = 0;
  if (!gCurrent.Append({x0, z0, -1})) return 0;
  while (range > 0) {
    range--;
    gNext.count = 0;
    for (int32_t i = 0; i < gCurrent.count; i++) {
      const FloodEntry e = gCurrent.data[i];
      for (int32_t k = 0; k < 4; k++) {
        if (k == e.from) continue;
        const int32_t nx = e.x + kFillDx[k], nz = e.z + kFillDz[k];
        if (!Inside(nx, nz)) continue;
        uint8_t& v = f.values[static_cast<size_t>(nz) * width + nx];
        // Earlier rounds leave higher values and this round an equal one, so a cell keeps its
        // shortest distance and is queued once.
        if (v >= range) continue;
        if (callback && !callback(e.x, e.z, nx, nz)) continue;
        v = static_cast<uint8_t>(range);
        // Stores the opposite of k, which leads back to the cell just left: 0 gives 2, and 1 gives
        // 3.
        if (!gNext.Append({nx, nz, (k - 2) & 3})) return 0;
      }
    }
    // Swap by copying the entries over: both lists keep their own blocks.
    gCurrent.count = 0;
    for (int32_t i = 0; i < gNext.count; i++)
      if (!gCurrent.Append(gNext.data[i])) return 0;
  }
  return 1;
}

uint8_t FloodValueAt(int32_t x, int32_t z) {
  if (!gFloodWork.values || !Inside(x, z)) return 0;
  return gFloodWork.values[static_cast<size_t>(z) * gFloodWork.width + x];
}

int FloodPath(int32_t x, int32_t z) {
  FloodWork& f = gFloodWork;
  // Eight bytes a pair with room for range + 10 pairs: range 5 needs 120 bytes for 15 pairs.
  const uint32_t need = 8u * f.range + 80u;
  if (f.pathCapacity < need) {
    void* grown = std::realloc(f.path, need);
    if (!grown) return 0;
    f.path = static_cast<uint32_t*>(grown);
    f.pathCapacity = need;
  }
  std::memset(f.path, 0, f.pathCapacity);
  f.pathLength = 0;
  uint8_t v = FloodValueAt(x, z);
  // The length is 0 here as it is for the start cell itself, so it alone does not tell the two
  // apart.
  if (v == 0) return 1;
  int heading = Direction4From(x, z, f.startX, f.startZ);
  // The walk climbs one value a step, so it ends within the range; the cap keeps a one-sided rule
  // that lets two neighbours share a value from walking back and forth for ever.
  const uint32_t maxEntries = f.pathCapacity / 8;
  uint32_t entries = 0;
  for (;;) {
    f.path[2 * entries] = static_cast<uint32_t>(x);
    f.path[2 * entries + 1] = static_cast<uint32_t>(z);
    entries++;
    if (entries >= maxEntries) break;
    int moved = 0;
    // Straight on is tried first, then the two sides, then back, so the route turns only when it
    // must.
    for (const auto& c : kWalk[heading]) {
      const int32_t nx = x + c[0], nz = z + c[1];
      if (!Inside(nx, nz)) continue;
      const uint8_t nv = f.values[static_cast<size_t>(nz) * f.width + nx];
      if (nv < v) continue;
      if (f.callback && !f.callback(x, z, nx, nz)) continue;
      x = nx;
      z = nz;
      v = nv;
      heading = c[2];
      moved = 1;
      break;
    }
    // At the start every neighbour holds a lower value, so the walk ends there.
    if (!moved) break;
  }
  f.pathLength = entries - 1;
  return 1;
}

int Direction4From(int32_t fromX, int32_t fromZ, int32_t toX, int32_t toZ) {
  // The offset is slightly below three quarters of pi, so exact diagonals fall to the lower
  // heading: toward (1, 1) gives 1.99, hence 1. Toward (1, 0) gives 1.49, also 1.
  double w = std::atan2(static_cast<double>(toZ - fromZ), static_cast<double>(toX - fromX)) + 2.346194490192343;
  if (w < 0) w += 6.28318530717958;
  return static_cast<int>(w * 0.636619772367582) & 3;
}

int Direction8From(float fromX, float fromZ, float toX, float toZ) {
  const double a = std::atan2(static_cast<double>(toZ) - fromZ, static_cast<double>(fromX) - toX);
  // Counts sixteenths of a turn and halves them: toward +z is 4 + 13 = 17, halved to 8, which
  // wraps to 0; toward +x gives 2, -z 4 and -x 6.
  return (static_cast<int>(a * 2.546479089470328 + 13) >> 1) & 7;
}

int Direction8From(int32_t fromX, int32_t fromZ, int32_t toX, int32_t toZ) {
  return Direction8From(static_cast<float>(fromX), static_cast<float>(fromZ), static_cast<float>(toX),
                        static_cast<float>(toZ));
}
