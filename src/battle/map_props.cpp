/*
 * Loads the map's props, works out which of them are on screen and draws them. Loading a set
 * records which ids have a model, removes props whose id has none from the cells, then recomputes
 * the data derived from the cells. SimCullCells fills the visibility grids for the given matrices,
 * and DrawProps draws what the last cull marked, so a cull belongs before a draw. Cells refer to a
 * prop by kind and id, and the kind also picks the entry in gPropSets.
 */
#include "battle/map_props.h"
#include "battle/saved_draw_states.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/input.h"
#include "base/main_window.h"
#include "battle/ground_marks.h"
#include "battle/map_cursor.h"
#include "battle/map_data.h"
#include "battle/model_holders.h"
#include "battle/sim_file.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/model_helpers.h"
#include "platform/d3dx.h"
#include "platform/input.h"

ModelContainer gTreeModels, gStillModels;
Grid2D<uint8_t> gCellVisible, gPropVisible;
PropModelSet gPropSets[5];

namespace {

enum : int32_t { kKindTree = 1, kKindBuilding = 2, kKindStill = 3, kKindPiece = 4 };
constexpr int32_t kBuildingGroup = 1, kPieceGroup = 5;

uint32_t gPieceSet = 0;

// counter points into the per-cell grid gMapCellRandom, so advancing it lasts beyond the record; x
// and z are the cell's centre.
struct PropRecord {
  int32_t kind, id, distance;
  uint32_t* counter;
  float x, y, z, turn;
};
std::vector<PropRecord> gPropRecords;

void ClearSet(int32_t kind) { gPropSets[kind] = PropModelSet{}; }

// Meshes 0..99 of "MODEL\TREE_<set>\<stem>_<n>.X" into the container; slot 0 and missing files
// stay empty placeholders.
int LoadMeshSet(ModelContainer* models, int32_t kind, uint32_t set, const char* stem) {
  ClearSet(kind);
  ModelRelease(models);
  if (set == 0) return 1;
  // A slot is added for each n, missing file or not, so that a mesh's index equals its prop id.
  // count is the highest id found plus one: files 1 and 4 give count 5 with gaps at 2 and 3.
  for (int32_t n = 0; n < kPropModelSlots; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "MODEL\\TREE_%02u\\%s_%02d.X", set, stem, n);
    if (n > 0 && SimFileExists(name)) {
      if (!MeshLoad(models, name, SimFileLoad)) return 0;
      gPropSets[kind].present[n] = 1;
      gPropSets[kind].count = n + 1;
    } else if (!ModelAddMesh(models, nullptr)) {
      return 0;
    }
  }
  models->useMaterial = 1;
  MaterialSet(&models->material, 1.0f, 1.0f, 0.4f, 0.0f, 0.1f);
  return 1;
}

// Ids start at 1 because id 0 means no prop; an entry without a box counts as missing.
void MarkEntries(int32_t kind, int32_t group) {
  ClearSet(kind);
  const int32_t n = std::min(GetBuildingGroupCount(), kPropModelSlots);
  Vec3 lo, hi;
  for (int32_t e = 1; e < n; ++e)
    if (GetBuildingBox(group, e, &lo, &hi)) {
      gPropSets[kind].present[e] = 1;
      gPropSets[kind].count = e + 1;
    }
}

int Recompute() {
  MapDeriveCells();
  return HindranceMarkCreate(&gMapObject);
}

// The eight corners of a prop's box in its own space; 0 when the prop has none.
int PropBox(int32_t kind, int32_t id, Vec3 corners[8]) {
  if (kind == kKindTree || kind == kKindStill) {
    ModelContainer* models = kind == kKindTree ? &gTreeModels : &gStillModels;
    if ((uint32_t)id >= models->meshCount || !models->meshes[id]) return 0;
    std::copy(models->meshes[id]->corners, models->meshes[id]->corners + 8, corners);
    return 1;
  }
  Vec3 lo, hi;
  if (!GetBuildingBox(kind == kKindBuilding ? kBuildingGroup : kPieceGroup, id, &lo, &hi)) return 0;
  // Bits 4, 2 and 1 of k choose the low side of x, y and z: k = 5 gives lo.x, hi.y, lo.z.
  for (int k = 0; k < 8; ++k)
    corners[k] = {(k & 4) ? lo.x : hi.x, (k & 2) ? lo.y : hi.y, (k & 1) ? lo.z : hi.z};
  return 1;
}

bool Inside(const Vec3& p, const Viewport3D& vp) {
  return p.x >= (float)vp.x && p.x < (float)(vp.x + vp.width) && p.y >= (float)vp.y &&
         p.y < (float)(vp.y + vp.height);
}

// Rebuilds the record list for two kinds, farthest cell first by squared distance: 3 cells along x
// and 4 along z give 25. The stable sort keeps equal distances in grid order, so their drawing
// order does not flicker.
void Collect(int32_t kindA, int32_t kindB, int32_t viewX, int32_t viewZ) {
  gPropRecords.clear();
  const MapObject& map = gMapObject;
  for (int32_t z = 0; z < (int32_t)map.height; ++z) {
    const uint8_t* visible = gPropVisible.Row(z);
    for (int32_t x = 0; x < (int32_t)map.width; ++x) {
      const MapCell& c = map.cells.rows[z][x];
      if (!visible || !visible[x] || (c.propKind != kindA && c.propKind != kindB) || c.propId == 0) continue;
      const int32_t dx = x - viewX, dz = z - viewZ;
      gPropRecords.push_back({c.propKind, c.propId, dx * dx + dz * dz, &gMapCellRandom.Row(z)[x], x + 0.5f,
                              c.propBaseHeight, z + 0.5f, c.propRotation});
    }
  }
  std::stable_sort(gPropRecords.begin(), gPropRecords.end(),
                   [](const PropRecord& a, const PropRecord& b) { return a.distance > b.distance; });
}

}  // namespace

// Turning comes before moving, so the prop turns about its own axis and not about the map's
// origin. Culling and drawing both use this matrix, which keeps the tested box on the drawn model.
void PropWorld(int32_t x, int32_t z, float baseHeight, float rotation, Matrix4* world) {
  Matrix4 turn, move;
  MatrixRotationY(&turn, rotation);
  MatrixTranslation(&move, x + 0.5f, baseHeight, z + 0.5f);
  MatrixMultiply(world, &turn, &move);
}

int CreatePropVisibility(int32_t width, int32_t height) {
  if (gCellVisible.width == width && gCellVisible.height == height && gPropVisible.width == width &&
      gPropVisible.height == height)
    return 1;
  return gCellVisible.Create(width, height) && gPropVisible.Create(width, height);
}

// Changes the map itself: cells whose id has no model lose kind, id and rotation. With a freshly
// cleared set, props of that kind all go.
void ClearMissingProps(int32_t kind) {
  const PropModelSet& set = gPropSets[kind];
  MapObject& map = gMapObject;
  for (int32_t z = 0; z < map.cells.height; ++z)
    for (int32_t x = 0; x < map.cells.width; ++x) {
      MapCell& c = map.cells.rows[z][x];
      if (c.propKind != kind) continue;
      const int32_t n = c.propId;
      if (n < set.count && set.present[n]) continue;
      c.propKind = c.propId = 0;
      c.propRotation = 0.0f;
    }
}

// Does not recompute the derived cell data; LoadTreeSet does that once after both kinds are
// cleaned.
int LoadStillSet(int32_t set) {
  return LoadMeshSet(&gStillModels, kKindStill, set >= 0 ? (uint32_t)set : gSimTreeSet, "STILL") &&
         (ClearMissingProps(kKindStill), 1);
}

int LoadTreeSet(int32_t set) {
  if (set >= 0) gSimTreeSet = (uint32_t)set;
  if (!LoadMeshSet(&gTreeModels, kKindTree, gSimTreeSet, "TREE")) return 0;
  ClearMissingProps(kKindTree);
  if (!LoadStillSet((int32_t)gSimTreeSet)) return 0;
  return Recompute();
}

void ReleaseProps() {
  for (int32_t kind = 0; kind < 5; ++kind) ClearSet(kind);
  ModelRelease(&gTreeModels);
  ModelRelease(&gStillModels);
  FreeBuildingModel();
  // Swapping with an empty vector gives the memory back, which clear() would not.
  std::vector<PropRecord>().swap(gPropRecords);
}

// Reads no file: the pieces are a group of the building model, so that model has to be loaded
// first.
int LoadBuildingPieces(int32_t set) {
  if (set >= 0) gPieceSet = (uint32_t)set;
  MarkEntries(kKindPiece, kPieceGroup);
  ClearMissingProps(kKindPiece);
  return 1;
}

int LoadBuildingSet(int32_t set) {
  if (set >= 0) gSimBuildingSet = (uint32_t)set;
  ClearSet(kKindBuilding);
  FreeBuildingModel();
  // With set 0 no entry is marked, and the clearing below removes the buildings from the map.
  if (gSimBuildingSet != 0) {
    char name[64];
    std::snprintf(name, sizeof name, "MODEL\\BUILDING_%02u\\BUILD%02u", gSimBuildingSet, gSimBuildingSet);
    if (!LoadBuildingModel(SimDataPath(name))) return 0;
    MarkEntries(kKindBuilding, kBuildingGroup);
  }
  ClearMissingProps(kKindBuilding);
  if (!LoadBuildingPieces((int32_t)gSimBuildingSet)) return 0;
  return Recompute();
}

int PropBuildingBox(uint32_t id, Vec3* minimum, Vec3* maximum) {
  return GetBuildingBox(kBuildingGroup, (int32_t)id, minimum, maximum);
}

int SimCullCells(const Matrix4* projection, const Matrix4* view) {
  Matrix4 p, v;
  Vec3 direction, origin;
  if (!MouseRay(&p, &v, &direction, &origin)) return 0;
  gMapCursor.rayDirection = direction;
  gMapCursor.rayOrigin = origin;
  const MapObject& map = gMapObject;
  if ((int32_t)map.width < 1 || (int32_t)map.height < 1) return 0;
  if (!CreatePropVisibility((int32_t)map.width, (int32_t)map.height)) return 0;
  std::fill(gPropVisible.data, gPropVisible.data + gPropVisible.bytes, 0);
  const Viewport3D vp = {200, 100, gScreenWidth, gScreenHeight, 0.0f, 1.0f};
  const float left = 200.0f, top = 100.0f, right = 200.0f + gScreenWidth, bottom = 100.0f + gScreenHeight;
  for (int32_t z = 0; z < (int32_t)map.height; ++z)
    for (int32_t x = 0; x < (int32_t)map.width; ++x) {
      const Vec3 centre = {x + 0.5f, 0.0f, z + 0.5f};
      Vec3 s;
      Vec3Project(&s, &centre, &vp, projection, view, nullptr);
      gCellVisible.rows[z][x] = Inside(s, vp) ? 1 : 0;
      const MapCell& c = map.cells.rows[z][x];
      if (!c.propKind || !c.propId) continue;
      if (c.propKind > kKindPiece) return 0;
      Vec3 corners[8];
      if (!PropBox(c.propKind, c.propId, corners)) {
        // A tree or still without a mesh just stays invisible, while a building or piece without a
        // box fails the cull.
        if (c.propKind == kKindBuilding || c.propKind == kKindPiece) return 0;
        continue;
      }
      Matrix4 world;
      PropWorld(x, z, c.propBaseHeight, c.propRotation, &world);
      float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
      bool seen = false;
      for (const Vec3& corner : corners) {
        Vec3Project(&s, &corner, &vp, projection, view, &world);
        if (Inside(s, vp)) seen = true;
        x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
      }
      // A prop larger than the screen can have no corner inside it, so the overlap of its bounding
      // rectangle decides: x from 100 to 1300 still meets a view from 200 to 1000.
      if (!seen)
        seen = (int32_t)x0 < (int32_t)right && (int32_t)x1 > (int32_t)left && (int32_t)y0 < (int32_t)bottom &&
               (int32_t)y1 > (int32_t)top;
      gPropVisible.rows[z][x] = seen ? 1 : 0;
    }
  return 1;
}

int DrawProps(int32_t viewX, int32_t viewZ) {
  Device3D* d = gD3DDevice;
  Collect(kKindBuilding, kKindPiece, viewX, viewZ);
  SavedDrawStates saved;
  if (!Device3DSetRenderState(d, RS_ALPHAREF, 8) || !SaveDrawStates(d, &saved)) return 0;
  // Holding Ctrl advances the counters by three per draw instead of one.
  const uint32_t step = KeyIsDownNow(kVkControl) ? 3 : 1;
  for (const PropRecord& r : gPropRecords) {
    Matrix4 world;
    // The cast undoes the half cell in the record, 7.5 to 7, and PropWorld adds it again.
    PropWorld((int32_t)r.x, (int32_t)r.z, r.y, r.turn, &world);
    DrawBuilding((int32_t)*r.counter, r.kind == kKindBuilding ? kBuildingGroup : kPieceGroup, r.id, &world);
    *r.counter += step;
  }
  // Set after the restore, so trees and stills are drawn with 128 whatever the restore wrote back.
  if (!RestoreDrawStates(d, &saved) || !Device3DSetRenderState(d, RS_ALPHAREF, 128)) return 0;
  Collect(kKindTree, kKindStill, viewX, viewZ);
  for (const PropRecord& r : gPropRecords) {
    Matrix4 world;
    PropWorld((int32_t)r.x, (int32_t)r.z, r.y, r.turn, &world);
    if (!Device3DSetTransform(d, TS_WORLD, &world) ||
        !ModelDrawMesh(r.kind == kKindTree ? &gTreeModels : &gStillModels, (uint32_t)r.id))
      return 0;
  }
  return Device3DSetRenderState(d, RS_ALPHAREF, 8);
}
