/*
 * Builds the shared geometry of the map meshes: cells go in, and corner positions, atlas
 * coordinates, normals and 16-bit quad indices come out. The emitters combine the corner and atlas
 * helpers into four vertices per quad, while the order helpers give the matching indices. Callers
 * collect the results in one global scratch, which has to be sized before it is filled. The
 * finished arrays are then turned into a mesh owned by the slot it is put in.
 */
#include "battle/map_mesh_parts.h"

#include <cstdlib>
#include <new>

#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/mesh_buffers.h"

MapMeshScratch gMapMeshScratch;

namespace {

void ScratchFree(MapMeshScratch& s) {
  s.floor.Free();
  s.overlay.Free();
  s.normals.Free();
  std::free(s.tops);
  std::free(s.walls);
  std::free(s.order);
  s.tops = s.walls = nullptr;
  s.order = nullptr;
  s.vertexCapacity = s.cellCapacity = s.wallCapacity = 0;
}

// Offsets inside a tile in 1/512 of the texture, by x & 3 or z & 3.
constexpr float kTopUFrom[4] = {1.0f, 32.5f, 64.0f, 95.5f};
constexpr float kTopUTo[4] = {32.5f, 64.0f, 95.5f, 127.0f};
constexpr float kTopVFront[4] = {127.0f, 95.5f, 64.0f, 32.5f};
constexpr float kTopVBack[4] = {95.5f, 64.0f, 32.5f, 1.0f};
constexpr float kWallUFrom[4] = {1.0f, 32.0f, 64.0f, 96.0f};
constexpr float kWallUTo[4] = {32.0f, 64.0f, 96.0f, 127.0f};

float TileColumn(uint8_t tile) { return (tile & 3) * 0.25f; }
float TileRow(uint8_t tile) { return ((tile >> 2) & 3) * 0.25f; }

}  // namespace

MapMeshScratch::~MapMeshScratch() { ScratchFree(*this); }

int MapMeshScratchFits(int32_t vertices, int32_t cells, int32_t wallQuads) {
  const MapMeshScratch& s = gMapMeshScratch;
  return s.tops && vertices <= s.vertexCapacity && cells <= s.cellCapacity && wallQuads <= s.wallCapacity;
}

// The new sizes are the requested ones, not the larger of old and new: asking for more walls but
// fewer vertices also shrinks the vertex buffers. Pointers taken from the scratch earlier are dead
// after a reallocation.
int MapMeshScratchEnsure(int32_t vertices, int32_t cells, int32_t wallQuads) {
  if (MapMeshScratchFits(vertices, cells, wallQuads)) return 1;
  MapMeshScratch& s = gMapMeshScratch;
  ScratchFree(s);
  // At least one element each, since calloc of zero may return null and would look like a failed
  // allocation.
  if (vertices < 1) vertices = 1;
  if (cells < 1) cells = 1;
  if (wallQuads < 1) wallQuads = 1;
  s.tops = static_cast<MapQuad*>(std::calloc(cells, sizeof(MapQuad)));
  s.walls = static_cast<MapQuad*>(std::calloc(wallQuads, sizeof(MapQuad)));
  s.order = static_cast<const uint16_t**>(std::calloc((size_t)cells + wallQuads, sizeof(uint16_t*)));
  if (!s.tops || !s.walls || !s.order || !s.floor.Allocate(vertices) || !s.overlay.Allocate(vertices) ||
      !s.normals.Allocate(cells)) {
    ScratchFree(s);
    return 0;
  }
  s.vertexCapacity = vertices;
  s.cellCapacity = cells;
  s.wallCapacity = wallQuads;
  return 1;
}

// Corners 1 and 2 of the lower cell touch corners 0 and 3 of the upper one. The comparison is
// exact, so the smallest height difference makes a wall.
int ZEdgeDiffers(const MapCell& lower, const MapCell& upper) {
  return lower.heights[1] != upper.heights[0] || lower.heights[2] != upper.heights[3];
}

int XEdgeDiffers(const MapCell& left, const MapCell& right) {
  return left.heights[3] != right.heights[0] || left.heights[2] != right.heights[1];
}

int32_t CountWalls(const Grid2D<MapCell>& cells) {
  int32_t walls = 0;
  for (int32_t z = 0; z < cells.height; z++)
    for (int32_t x = 0; x < cells.width; x++) {
      if (z > 0 && ZEdgeDiffers(cells.rows[z - 1][x], cells.rows[z][x])) walls++;
      if (x > 0 && XEdgeDiffers(cells.rows[z][x - 1], cells.rows[z][x])) walls++;
    }
  return walls;
}

// Summed in 64 bits so large maps cannot wrap. A 100 x 100 map has 10000 tops and 400 skirt quads,
// which leaves room for 5983 walls: 4 x 16383 = 65532 still passes.
int MapQuadsTooMany(int32_t width, int32_t height, int32_t walls) {
  const int64_t quads = (int64_t)width * height + walls + 2 * ((int64_t)width + height);
  return 4 * quads > 65534;
}

void CellTopCorners(const MapCell& c, int32_t x, int32_t z, Vec3 out[4]) {
  const float fx = (float)x, fz = (float)z;
  out[0] = {fx, c.heights[0], fz};
  out[1] = {fx, c.heights[1], fz + 1};
  out[2] = {fx + 1, c.heights[2], fz + 1};
  out[3] = {fx + 1, c.heights[3], fz};
}

// Starting the list at corner 3 keeps the way round and moves the first and third entries from
// corners 0 and 2 to 3 and 1. With base 8 and diagonal set the indices are 11, 8, 9, 10.
void TopQuadOrder(const MapCell& c, int32_t base, MapQuad* out) {
  static constexpr uint16_t kAlong02[4] = {0, 1, 2, 3}, kAlong13[4] = {3, 0, 1, 2};
  const uint16_t* order = c.diagonal ? kAlong13 : kAlong02;
  for (int i = 0; i < 4; i++) out->index[i] = (uint16_t)(base + order[i]);
}

void ZWallCorners(const MapCell& lower, const MapCell& upper, int32_t x, int32_t z, Vec3 out[4]) {
  const float fx = (float)x, fz = (float)z;
  out[0] = {fx, lower.heights[1], fz};
  out[1] = {fx, upper.heights[0], fz};
  out[2] = {fx + 1, upper.heights[3], fz};
  out[3] = {fx + 1, lower.heights[2], fz};
}

// Vertices come in pairs by end, z first and then z + 1, which lets EmitXWall pick the normal and
// U by index; going round the quad therefore needs the order 0, 2, 3, 1.
void XWallCorners(const MapCell& left, const MapCell& right, int32_t x, int32_t z, Vec3 out[4]) {
  const float fx = (float)x, fz = (float)z;
  out[0] = {fx, left.heights[3], fz};
  out[1] = {fx, right.heights[0], fz};
  out[2] = {fx, left.heights[2], fz + 1};
  out[3] = {fx, right.heights[1], fz + 1};
}

void XWallQuadOrder(int32_t base, MapQuad* out) {
  out->index[0] = (uint16_t)base;
  out->index[1] = (uint16_t)(base + 2);
  out->index[2] = (uint16_t)(base + 3);
  out->index[3] = (uint16_t)(base + 1);
}

// Four cells in a row share one tile, a quarter each. Tile 6 is column 2, row 1; at x = 5 its U
// runs from 0.5 + 32.5/512 to 0.5 + 64/512 = 0.625.
void TopTileUv(uint8_t tile, int32_t x, int32_t z, float u[4], float v[4]) {
  const float col = TileColumn(tile), row = TileRow(tile);
  const float uFrom = col + kTopUFrom[x & 3] / 512, uTo = col + kTopUTo[x & 3] / 512;
  const float vFront = row + kTopVFront[z & 3] / 512, vBack = row + kTopVBack[z & 3] / 512;
  u[0] = u[1] = uFrom;
  u[2] = u[3] = uTo;
  v[0] = v[3] = vFront;
  v[1] = v[2] = vBack;
}

float WallTileU(uint8_t tile, int32_t along, int end) {
  return TileColumn(tile) + (end ? kWallUTo[along & 3] : kWallUFrom[along & 3]) / 512;
}

// Height 0 lands on 127 and height 4 on 1, so a tile spans four units of height; outside that
// range the coordinate leaves the tile.
float WallTileV(uint8_t tile, float height) { return TileRow(tile) + (127.0f - 31.5f * height) / 512; }

void MapMeshRelease(MapMesh** slot) {
  if (!slot || !*slot) return;
  Mesh3DRelease((*slot)->mesh);
  delete *slot;
  *slot = nullptr;
}

// A mesh already in out is overwritten, not released, so empty the slot first.
int MapMeshCreate(uint32_t fvf, const void* vertices, int32_t vertexCount, const uint16_t* const* quads,
                  int32_t quadCount, MapMesh** out) {
  *out = nullptr;
  Mesh3D* mesh = nullptr;
  if (vertexCount < 1 || quadCount < 1 ||
      !CreateMesh3DFVF((uint32_t)quadCount * 2, (uint32_t)vertexCount, MESH_MANAGED, fvf, gD3DDevice, &mesh))
    return 0;
  MeshSetVertices(mesh, vertices, vertexCount);
  MeshSetQuadIndices(mesh, quads, quadCount);
  *out = new (std::nothrow) MapMesh{mesh};
  if (!*out) {
    Mesh3DRelease(mesh);
    return 0;
  }
  return 1;
}

namespace {

FloorVertex Vertex(const Vec3& p, const Vec3& n, float u, float v) { return {p.x, p.y, p.z, n.x, n.y, n.z, u, v}; }

}  // namespace

void EmitTop(const MapCell& c, int32_t x, int32_t z, uint8_t tile, const Vec3* normals, FloorVertex out[4]) {
  Vec3 p[4];
  float u[4], v[4];
  CellTopCorners(c, x, z, p);
  TopTileUv(tile, x, z, u, v);
  for (int i = 0; i < 4; i++) out[i] = Vertex(p[i], normals ? normals[i] : Vec3{0, 1, 0}, u[i], v[i]);
}

// Each end is judged by itself: where the two cells' edges cross, one end faces +z and the other
// -z. Equal heights count as +z.
void EmitZWall(const MapCell& lower, const MapCell& upper, int32_t x, int32_t z, uint8_t tile, FloorVertex out[4]) {
  Vec3 p[4];
  ZWallCorners(lower, upper, x, z, p);
  const Vec3 n0 = {0, 0, lower.heights[1] - upper.heights[0] >= 0 ? 1.0f : -1.0f};
  const Vec3 n1 = {0, 0, lower.heights[2] - upper.heights[3] >= 0 ? 1.0f : -1.0f};
  for (int i = 0; i < 4; i++)
    out[i] = Vertex(p[i], i < 2 ? n0 : n1, WallTileU(tile, x, i >= 2), WallTileV(tile, p[i].y));
}

void EmitXWall(const MapCell& left, const MapCell& right, int32_t x, int32_t z, uint8_t tile, FloorVertex out[4]) {
  Vec3 p[4];
  XWallCorners(left, right, x, z, p);
  const Vec3 n0 = {left.heights[3] - right.heights[0] >= 0 ? 1.0f : -1.0f, 0, 0};
  const Vec3 n1 = {left.heights[2] - right.heights[1] >= 0 ? 1.0f : -1.0f, 0, 0};
  for (int i = 0; i < 4; i++)
    out[i] = Vertex(p[i], i < 2 ? n0 : n1, WallTileU(tile, z, i >= 2), WallTileV(tile, p[i].y));
}
