/*
 * Holds the current map's shared state and works out where a unit can stand and step.
 * MapObjectInit prepares an empty map, and MapObjectRelease drops what belongs to one map. Once
 * the cells, the water level and the building hook are in place, MapDeriveCells fills blocked and
 * stepMask, which MapCellIsFree, MapCanStep and the drawing of hindrance marks build on. It has to
 * run again after a change to any of these inputs.
 */
#include "battle/map_data.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "battle/map_hooks.h"
#include "battle/sim_file.h"
#include "graphics/d3d/model_helpers.h"
#include "platform/crt_rand.h"
#include "platform/d3dx.h"

MapObject gMapObject;
// Callbacks tested for null before use: without them no meshes are released and buildings block no
// cells.
MapHooks gMapHooks;

uint32_t gSimTreeSet, gSimBuildingSet;
uint32_t gSimWaterNumber;
float gSimWaterLevel, gSimWaterSpeedU, gSimWaterSpeedV;
uint32_t gSimSkyNumber;
// The built-in light until a map brings its own: white from above, (-2, -5, 4) normalised.
uint32_t gSimAmbient = 0xFF606060u;
Light3D gSimLight = {LIGHT_DIRECTIONAL, {1.0f, 1.0f, 1.0f, 0.0f}, {}, {}, {}, {-0.2981420f, -0.7453560f, 0.5962850f},
                     0, 0, 0, 0, 0, 0, 0};

GrowArray<MapPlacement> gMapPlacements;
Grid2D<uint32_t> gMapCellRandom;

namespace {


// Shared corners of a cell and its neighbour in direction d: (this cell's corner, neighbour's).
struct CornerPairs {
  int count;
  int pairs[2][2];
};
// Indexed by direction. For 0 (+z) this cell's corners 1 and 2 meet the neighbour's 0 and 3;
// diagonal neighbours touch at a single corner.
constexpr CornerPairs kSharedCorners[8] = {
    {2, {{1, 0}, {2, 3}}}, {1, {{2, 0}}}, {2, {{2, 1}, {3, 0}}}, {1, {{3, 1}}},
    {2, {{0, 1}, {3, 2}}}, {1, {{0, 2}}}, {2, {{0, 3}, {1, 2}}}, {1, {{1, 3}}},
};

void CornerSpan(const MapCell& c, float* low, float* high) {
  *low = *high = c.heights[0];
  for (int i = 1; i < 4; i++) {
    if (c.heights[i] < *low) *low = c.heights[i];
    if (c.heights[i] > *high) *high = c.heights[i];
  }
}

}  // namespace


// Truncates towards zero, so -2.7 gives -2. Converting NaN or an out-of-range double straight to
// int32_t is undefined in C++, so NaN becomes 0 and large values stop at the limits.
int32_t MapTrunc(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

void MapObjectInit() {
  MapObjectFree();
  gMapObject.width = gMapObject.height = 0;
  std::memset(gMapObject.meshes, 0, sizeof gMapObject.meshes);
  // Comes after MapObjectFree, which leaves the set numbers at kNoMapSet.
  gMapObject.textureSet = gSimTreeSet = gSimBuildingSet = 0;
  Material3D* m = gMapObject.materials;
  MaterialSet(&m[0], 1.0f, 1.0f, 0.4f, 0.0f, 0.1f);
  MaterialSet(&m[1], 1.0f, 1.0f, 0.4f, 0.0f, 0.1f);
  MaterialSet(&m[2], 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  MaterialSet(&m[3], 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  MaterialSet(&m[4], 0.5f, 0.0f, 0.0f, 0.0f, 0.0f);
  MatrixIdentity(&gMapObject.world);
}

// textures[2], the picture both overlay layers share, outlives a change of map and is dropped
// here, not in MapObjectRelease.
void MapObjectFree() {
  MapObjectRelease();
  TextureObjectRelease(&gMapObject.textures[2]);
}

void MapObjectRelease() {
  gMapObject.cells.Free();
  gMapObject.width = gMapObject.height = 0;
  TextureObjectRelease(&gMapObject.textures[0]);
  TextureObjectRelease(&gMapObject.textures[1]);
  TextureObjectRelease(&gMapObject.textures[3]);
  // The hook runs before the mesh pointers are cleared, as afterwards there would be nothing left
  // to release them by.
  if (gMapHooks.releaseMeshes) gMapHooks.releaseMeshes();
  std::memset(gMapObject.meshes, 0, sizeof gMapObject.meshes);
  gMapPlacements.Free();
  gMapCellRandom.Free();
  gMapObject.textureSet = gSimTreeSet = gSimBuildingSet = kNoMapSet;
}

// A negative set reloads the current one. Set 3 reads TEXTURE_03_F.BMP and TEXTURE_03_W.BMP.
int MapTexturesLoad(int32_t set) {
  if (set >= 0) gMapObject.textureSet = static_cast<uint32_t>(set);
  char name[64];
  std::snprintf(name, sizeof name, "MAP_TEXTURE\\TEXTURE_%02d_F.BMP", gMapObject.textureSet);
  if (!SimTextureLoad(&gMapObject.textures[0], name, 0xFF00FF00u)) return 0;
  std::snprintf(name, sizeof name, "MAP_TEXTURE\\TEXTURE_%02d_W.BMP", gMapObject.textureSet);
  return SimTextureLoad(&gMapObject.textures[1], name, 0xFF00FF00u);
}

// Takes width * height values from CrtRand, which also moves on the sequence for whoever draws
// from it next.
int MapCellRandomInit(int32_t width, int32_t height) {
  gMapCellRandom.Free();
  if (width < 1 || height < 1 || !gMapCellRandom.Create(width, height)) return 0;
  const size_t n = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < n; i++) gMapCellRandom.data[i] = static_cast<uint32_t>(CrtRand());
  return 1;
}

MapCell* MapCellAt(int32_t x, int32_t z) {
  // The unsigned casts reject negative coordinates. The grid's own size is checked as well,
  // because it is stored apart from the map's.
  if (static_cast<uint32_t>(x) >= gMapObject.width || static_cast<uint32_t>(z) >= gMapObject.height) return nullptr;
  if (!gMapObject.cells.data || x >= gMapObject.cells.width || z >= gMapObject.cells.height) return nullptr;
  return &gMapObject.cells.rows[z][x];
}

int MapCellIsFree(int32_t x, int32_t z) {
  const MapCell* c = MapCellAt(x, z);
  return c && c->blocked == 0;
}

int MapCellIsFree(CellPoint cell) { return MapCellIsFree(cell.x, cell.z); }

// Goes by signs alone: (3, 3) to (9, 4) is direction 1. Equal cells give 4, so callers should pass
// two different ones.
int CellDirection(CellPoint from, CellPoint to) {
  if (to.x == from.x) return to.z > from.z ? 0 : 4;
  if (to.z == from.z) return to.x > from.x ? 2 : 6;
  if (to.x > from.x) return to.z > from.z ? 1 : 3;
  return to.z > from.z ? 7 : 5;
}

// Meant for neighbouring cells: the target must be free and the corners where both meet must
// differ by less than 1.0, so 2.0 to 2.9 passes and 2.0 to 3.0 does not. The negated comparison
// also refuses NaN heights.
int MapCanStep(int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
  if (!MapCellIsFree(x1, z1)) return 0;
  const MapCell* from = MapCellAt(x0, z0);
  if (!from) return 0;  // a step needs a cell to leave from
  const MapCell* to = MapCellAt(x1, z1);
  const CornerPairs& p = kSharedCorners[CellDirection({x0, z0}, {x1, z1})];
  for (int i = 0; i < p.count; i++)
    if (!(std::fabs(from->heights[p.pairs[i][0]] - to->heights[p.pairs[i][1]]) < 1.0f)) return 0;
  return 1;
}

// Works in three passes, because a step mask depends on neighbours on every side and a building
// can block cells already visited.
void MapDeriveCells() {
  const int32_t w = static_cast<int32_t>(gMapObject.width), h = static_cast<int32_t>(gMapObject.height);
  if (!MapCellAt(0, 0) || !MapCellAt(w - 1, h - 1)) return;
  for (int32_t z = 0; z < h; z++)
    for (int32_t x = 0; x < w; x++) {
      MapCell& c = gMapObject.cells.rows[z][x];
      float low, high;
      CornerSpan(c, &low, &high);
      c.stepMask = 0;
      // A cell whose corners differ by 1.0 or more is too steep to stand on. Water and trees come
      // after, so a tree's 2 replaces a 1.
      c.blocked = (high - low >= 1.0f || c.noEntry) ? 1 : 0;
      if (gSimWaterNumber && low < gSimWaterLevel) c.blocked = 1;
      if (c.propKind == 1) c.blocked = 2;
    }
  for (int32_t z = 0; z < h; z++)
    for (int32_t x = 0; x < w; x++) {
      const MapCell& c = gMapObject.cells.rows[z][x];
      if (c.propKind != 2 || !gMapHooks.buildingBox) continue;
      Vec3 lo, hi;
      if (!gMapHooks.buildingBox(c.propId, &lo, &hi)) continue;
      Vec3 a, b;
      VecRotateY(&a, &lo, c.propRotation);
      VecRotateY(&b, &hi, c.propRotation);
      // 64-bit sums: a turned corner can be as large as the box (or the turn) read from a file.
      int64_t x0 = static_cast<int64_t>(MapTrunc(a.x < b.x ? a.x : b.x)) + x;
      int64_t x1 = static_cast<int64_t>(MapTrunc(a.x < b.x ? b.x : a.x)) + x;
      int64_t z0 = static_cast<int64_t>(MapTrunc(a.z < b.z ? a.z : b.z)) + z;
      int64_t z1 = static_cast<int64_t>(MapTrunc(a.z < b.z ? b.z : a.z)) + z;
      // Clamped to the map, since the loop below indexes the rows directly.
      if (x0 < 0) x0 = 0;
      if (z0 < 0) z0 = 0;
      if (x1 > w - 1) x1 = w - 1;
      if (z1 > h - 1) z1 = h - 1;
      for (int64_t bz = z0; bz <= z1; bz++)
        for (int64_t bx = x0; bx <= x1; bx++) gMapObject.cells.rows[bz][bx].blocked = 2;
    }
  for (int32_t z = 0; z < h; z++)
    for (int32_t x = 0; x < w; x++) {
      MapCell& c = gMapObject.cells.rows[z][x];
      // The bits of a blocked cell mark free neighbours at +z and -x, while those of a free cell
      // mark the neighbours it cannot step to.
      if (c.blocked) {
        if (MapCellIsFree(x, z + 1)) c.stepMask |= 0x01;
        if (MapCellIsFree(x - 1, z)) c.stepMask |= 0x40;
      } else {
        for (int d = 0; d < 8; d++)
          if (!MapCanStep(x, z, x + kDirectionDx[d], z + kDirectionDz[d])) c.stepMask |= 1u << d;
      }
      // Directions leading off the map are set for blocked cells too: 0xE0 is 5 to 7 (-x), 0x0E is
      // 1 to 3 (+x), 0x38 is 3 to 5 (-z) and 0x83 is 7, 0 and 1 (+z).
      if (x == 0) c.stepMask |= 0xE0;
      if (x == w - 1) c.stepMask |= 0x0E;
      if (z == 0) c.stepMask |= 0x38;
      if (z == h - 1) c.stepMask |= 0x83;
    }
}
