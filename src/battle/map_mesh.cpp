/*
 * Builds the triangle meshes of the map: the floor with its walls and outer skirt, and one mesh
 * for each overlay layer in use. MapRebuild releases the old meshes, refreshes the layer masks and
 * calls MapMake. MapMake sizes the shared scratch buffers, lays the tops, smooths their normals,
 * adds walls and skirt and creates the floor mesh. The overlays come last, since they take the
 * smoothed normals from the scratch and reuse its quad and order lists.
 */
#include "battle/map_mesh.h"

#include "base/error_message.h"
#include "battle/map_hooks.h"
#include "battle/map_mesh_parts.h"
#include "graphics/d3d/mesh_buffers.h"
#include "platform/d3dx.h"

namespace {

int MapMakeFail() {
  return ErrorMessage("■MapMake", "%s",
                      "マップ作成中にエラーが発生しました。\nポリゴン数をオーバーした可能性があります。\n"
                      "・ポリゴン数を減らす。\n・マップサイズを小さくする。\n・ウエイブモードで読み込む。\n"
                      "などを試してみてください。");
}

Vec3 Add(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Unit(const Vec3& v) {
  Vec3 out;
  return *Vec3Normalize(&out, &v);
}
// The normal of a plane rising by dhdx along x and dhdz along z.
Vec3 Slope(float dhdx, float dhdz) { return Unit({-dhdx, 1.0f, -dhdz}); }

// Per-corner normals of a cell's top: the corners on the diagonal take both triangles' sum.
void TopNormals(const MapCell& c, CellNormals* out) {
  // Cells are 1 x 1 with corner 0 at (x, z), 1 at (x, z + 1), 2 at (x + 1, z + 1) and 3 at (x + 1,
  // z), so height differences are slopes. Heights 0, 0, 1, 1 rise by 1 along x and give (-0.707,
  // 0.707, 0) at all four corners.
  const float* h = c.heights;
  Vec3* n = out->normals;
  if (!c.diagonal) {
    const Vec3 a = Slope(h[2] - h[1], h[1] - h[0]);  // triangle 0, 1, 2
    const Vec3 b = Slope(h[3] - h[0], h[2] - h[3]);  // triangle 0, 2, 3
    n[0] = n[2] = Unit(Add(a, b));
    n[1] = a;
    n[3] = b;
  } else {
    const Vec3 a = Slope(h[2] - h[1], h[2] - h[3]);  // triangle 1, 2, 3
    const Vec3 b = Slope(h[3] - h[0], h[1] - h[0]);  // triangle 0, 1, 3
    n[1] = n[3] = Unit(Add(a, b));
    n[2] = a;
    n[0] = b;
  }
  out->flat = h[0] == h[1] && h[1] == h[2] && h[2] == h[3];
  for (int i = 0; i < 4; i++) out->heights[i] = h[i];
}

// Shares the normals of the sloping cells at every grid point that two or more cells meet at.
void SmoothNormals(CellNormals* normals, int32_t w, int32_t h) {
  for (int32_t gz = 0; gz <= h; gz++)
    for (int32_t gx = 0; gx <= w; gx++) {
      // The third number is the corner with which that cell touches the grid point. At (1, 1) cell
      // (1, 1) brings its corner 0 and cell (0, 0) its corner 2.
      const int32_t share[4][3] = {{gx, gz, 0}, {gx, gz - 1, 1}, {gx - 1, gz - 1, 2}, {gx - 1, gz, 3}};
      Vec3* takers[4];
      int cells = 0, count = 0;
      Vec3 sum = {0, 0, 0};
      for (const auto& s : share) {
        if (s[0] < 0 || s[1] < 0 || s[0] >= w || s[1] >= h) continue;
        cells++;
        CellNormals& n = normals[s[1] * w + s[0]];
        // Flat cells neither give nor take a normal, so level ground beside a slope keeps pointing
        // straight up; they still count as cells meeting here.
        if (n.flat) continue;
        sum = Add(sum, n.normals[s[2]]);
        // Pointers are kept so that the sum is complete before any of its terms is overwritten.
        takers[count++] = &n.normals[s[2]];
      }
      if (cells < 2 || count == 0) continue;
      const Vec3 shared = Unit(sum);
      for (int i = 0; i < count; i++) *takers[i] = shared;
    }
}

struct QuadBuilder {
  FloorVertex* vertices;
  int32_t vertexCount = 0;
  MapQuad* quads;
  int32_t quadCount = 0;

  int32_t Add(const Vec3& p, const Vec3& n) {
    vertices[vertexCount] = {p.x, p.y, p.z, n.x, n.y, n.z, 0, 0};
    return vertexCount++;
  }
  void Quad(int32_t a, int32_t b, int32_t c, int32_t d) {
    // Indices are cut to 16 bits, where vertex 65536 would become 0; MapMake tests the quad count
    // before anything is built.
    quads[quadCount++] = {{(uint16_t)a, (uint16_t)b, (uint16_t)c, (uint16_t)d}};
  }
};

// One side of the skirt, n quads hanging from the map's edge down to y = -1. height(i, end) is the
// edge corner of cell i at its start (0) or end (1); point(t, y) the point at boundary t. Along the
// side the bottom vertices are shared, the top ones where the neighbouring corners meet.
template <class Height, class Point>
void SkirtSide(QuadBuilder& b, int32_t n, Vec3 normal, bool reversed, Height height, Point point) {
  // n must be at least 1, as height(0, 0) is read before the loop. A side makes at most 3n + 1
  // vertices (10 cells: 2 + 20 + 9 = 31), within the four per quad that MapMake asks for.
  int32_t bottom = b.Add(point(0, -1.0f), normal), top = b.Add(point(0, height(0, 0)), normal);
  for (int32_t i = 0; i < n; i++) {
    if (i > 0 && height(i - 1, 1) != height(i, 0)) top = b.Add(point(i, height(i, 0)), normal);
    const int32_t nextTop = b.Add(point(i + 1, height(i, 1)), normal);
    const int32_t nextBottom = b.Add(point(i + 1, -1.0f), normal);
    // Two of the four sides need the turned order so that their quads face the way the normal
    // points.
    if (reversed) b.Quad(nextBottom, nextTop, top, bottom);
    else b.Quad(bottom, top, nextTop, nextBottom);
    bottom = nextBottom;
    top = nextTop;
  }
}

void Skirt(QuadBuilder& b, const Grid2D<MapCell>& cells) {
  const int32_t w = cells.width, h = cells.height;
  const float fw = (float)w, fh = (float)h;
  SkirtSide(
      b, w, {0, 0, -1}, false, [&](int32_t i, int e) { return cells.rows[0][i].heights[e ? 3 : 0]; },
      [](int32_t t, float y) { return Vec3{(float)t, y, 0}; });
  SkirtSide(
      b, w, {0, 0, 1}, true, [&](int32_t i, int e) { return cells.rows[h - 1][i].heights[e ? 2 : 1]; },
      [&](int32_t t, float y) { return Vec3{(float)t, y, fh}; });
  SkirtSide(
      b, h, {-1, 0, 0}, true, [&](int32_t i, int e) { return cells.rows[i][0].heights[e ? 1 : 0]; },
      [](int32_t t, float y) { return Vec3{0, y, (float)t}; });
  SkirtSide(
      b, h, {1, 0, 0}, false, [&](int32_t i, int e) { return cells.rows[i][w - 1].heights[e ? 2 : 3]; },
      [&](int32_t t, float y) { return Vec3{fw, y, (float)t}; });
}

// Mask cell m of the 16 x 16 mask atlas, laid on four vertices as on a top: (from, to), (from,
// from), (to, from), (to, to) in (u, v).
void MaskCellUv(uint8_t m, OverlayVertex* v, const int corners[4]) {
  // The low four bits pick the column, the high four the row. The inset of 1/512 on each side
  // keeps filtering away from the neighbouring masks: for 0x1F, u runs from 0.9395 to 0.9980 and v
  // from 0.0645 to 0.1230.
  const float u0 = (m & 15) / 16.0f, v0 = (m >> 4) / 16.0f;
  const float uFrom = u0 + 1.0f / 512, uTo = u0 + 1.0f / 16 - 1.0f / 512;
  const float vFrom = v0 + 1.0f / 512, vTo = v0 + 1.0f / 16 - 1.0f / 512;
  const float us[4] = {uFrom, uFrom, uTo, uTo}, vs[4] = {vTo, vFrom, vFrom, vTo};
  for (int i = 0; i < 4; i++) v[i].u0 = us[corners[i]], v[i].v0 = vs[corners[i]];
}

// The mask cell of an overlay wall by where the layer runs on along it.
uint8_t WallMaskCell(bool plusEnd, bool minusEnd) {
  return plusEnd ? (minusEnd ? 0xFF : 0x1F) : (minusEnd ? 0xF1 : 0x11);
}

// The tile's coordinates move to the second pair. The first pair is zeroed here, so MaskCellUv has
// to come after this call.
void ToOverlay(const FloorVertex in[4], OverlayVertex out[4]) {
  for (int i = 0; i < 4; i++)
    out[i] = {in[i].x, in[i].y, in[i].z, in[i].nx, in[i].ny, in[i].nz, 0, 0, in[i].u, in[i].v};
}

// The overlay of layer L; an empty layer leaves the slot empty.
int OverlayLayer(const Grid2D<MapCell>& cells, int L, MapMesh** slot) {
  MapMeshScratch& s = gMapMeshScratch;
  const int32_t w = cells.width, h = cells.height;
  OverlayVertex* ov = s.overlay.data;
  int32_t nv = 0, tops = 0, walls = 0;
  FloorVertex fv[4];
  static constexpr int kTopCorners[4] = {0, 1, 2, 3}, kXWallCorners[4] = {0, 1, 3, 2};
  for (int32_t z = 0; z < h; z++)
    for (int32_t x = 0; x < w; x++) {
      const MapCell& c = cells.rows[z][x];
      if (!c.layerTile[L]) continue;
      EmitTop(c, x, z, c.layerTile[L], s.normals.data[z * w + x].normals, fv);
      ToOverlay(fv, ov + nv);
      MaskCellUv(c.layerMask[L], ov + nv, kTopCorners);
      TopQuadOrder(c, nv, &s.tops[tops++]);
      nv += 4;
    }
  if (tops > 0) {
    for (int32_t z = 1; z < h; z++)
      for (int32_t x = 0; x < w; x++) {
        const MapCell &lower = cells.rows[z - 1][x], &upper = cells.rows[z][x];
        const uint8_t m = upper.layerMask[L];
        // upper is the cell at the larger z, not the higher one. Of the two cells only its layer
        // tile and its mask bit for direction 4 are asked, whichever stands higher.
        if (!upper.layerTile[L] || !(m & 0x10) || !ZEdgeDiffers(lower, upper)) continue;
        EmitZWall(lower, upper, x, z, upper.layerTile[L], fv);
        ToOverlay(fv, ov + nv);
        MaskCellUv(WallMaskCell((m & 0x0C) == 0x0C, (m & 0x60) == 0x60), ov + nv, kTopCorners);
        s.walls[walls++] = {{(uint16_t)nv, (uint16_t)(nv + 1), (uint16_t)(nv + 2), (uint16_t)(nv + 3)}};
        nv += 4;
      }
    for (int32_t z = 0; z < h; z++)
      for (int32_t x = 1; x < w; x++) {
        const MapCell &left = cells.rows[z][x - 1], &right = cells.rows[z][x];
        const uint8_t m = right.layerMask[L];
        if (!right.layerTile[L] || !(m & 0x40) || !XEdgeDiffers(left, right)) continue;
        EmitXWall(left, right, x, z, right.layerTile[L], fv);
        ToOverlay(fv, ov + nv);
        // The right (tested) cell's corners take v-from at both ends, as on the z-walls.
        MaskCellUv(WallMaskCell((m & 0x81) == 0x81, (m & 0x30) == 0x30), ov + nv, kXWallCorners);
        XWallQuadOrder(nv, &s.walls[walls++]);
        nv += 4;
      }
  }
  if (nv == 0) return 1;
  for (int32_t i = 0; i < tops; i++) s.order[i] = s.tops[i].index;
  for (int32_t i = 0; i < walls; i++) s.order[tops + i] = s.walls[i].index;
  if (!MapMeshCreate(kOverlayFvf, ov, nv, s.order, tops + walls, slot)) return 0;
  // Ends are counted in triangles, two per quad: 5 tops and 2 walls give 10 and 14. This needs the
  // tops ahead of the walls in the order list.
  const int32_t ends[2] = {tops * 2, (tops + walls) * 2};
  MeshSetAttributes((*slot)->mesh, ends, 2);
  return 1;
}

}  // namespace

int MapMake(const Grid2D<MapCell>& cells, MapMesh** meshes) {
  const int32_t w = cells.width, h = cells.height;
  const int32_t walls = CountWalls(cells);
  if (MapQuadsTooMany(w, h, walls)) return MapMakeFail();
  const int32_t skirt = 2 * (w + h), count = w * h;
  // Four vertices for each top, wall and skirt quad. The overlays need no more, since a layer has
  // at most one top per cell and a wall only where the floor has one.
  if (!MapMeshScratchEnsure(4 * (count + walls + skirt), count, walls + skirt)) return MapMakeFail();
  MapMeshScratch& s = gMapMeshScratch;
  CellNormals* normals = s.normals.data;
  for (int32_t i = 0; i < s.normals.count; i++) normals[i] = {};

  FloorVertex* fv = s.floor.data;
  int32_t nv = 0;
  for (int32_t z = 0; z < h; z++)
    for (int32_t x = 0; x < w; x++) {
      const MapCell& c = cells.rows[z][x];
      TopNormals(c, &normals[z * w + x]);
      // The normals are left out here and written after smoothing, which needs the tops of all
      // cells.
      EmitTop(c, x, z, c.floorTile, nullptr, fv + nv);
      TopQuadOrder(c, nv, &s.tops[z * w + x]);
      nv += 4;
    }
  SmoothNormals(normals, w, h);
  for (int32_t i = 0; i < count; i++)
    for (int k = 0; k < 4; k++) {
      // Tops fill the front of the buffer in cell order: with a width of 5, cell (2, 1) is i = 7
      // and owns vertices 28 to 31.
      const Vec3& n = normals[i].normals[k];
      fv[i * 4 + k].nx = n.x, fv[i * 4 + k].ny = n.y, fv[i * 4 + k].nz = n.z;
    }

  QuadBuilder b{fv, nv, s.walls, 0};
  for (int32_t z = 1; z < h; z++)
    for (int32_t x = 0; x < w; x++) {
      const MapCell &lower = cells.rows[z - 1][x], &upper = cells.rows[z][x];
      if (!ZEdgeDiffers(lower, upper)) continue;
      // The wall shows the tile of the higher cell. Where the two edges cross, the cell at the
      // larger z wins, as one higher end is enough.
      const bool upperHigher = lower.heights[1] < upper.heights[0] || lower.heights[2] < upper.heights[3];
      EmitZWall(lower, upper, x, z, upperHigher ? upper.floorTile : lower.floorTile, fv + b.vertexCount);
      b.Quad(b.vertexCount, b.vertexCount + 1, b.vertexCount + 2, b.vertexCount + 3);
      b.vertexCount += 4;
    }
  for (int32_t z = 0; z < h; z++)
    for (int32_t x = 1; x < w; x++) {
      const MapCell &left = cells.rows[z][x - 1], &right = cells.rows[z][x];
      if (!XEdgeDiffers(left, right)) continue;
      const bool rightHigher = left.heights[3] < right.heights[0] || left.heights[2] < right.heights[1];
      EmitXWall(left, right, x, z, rightHigher ? right.floorTile : left.floorTile, fv + b.vertexCount);
      XWallQuadOrder(b.vertexCount, &s.walls[b.quadCount++]);
      b.vertexCount += 4;
    }
  Skirt(b, cells);

  for (int32_t i = 0; i < count; i++) s.order[i] = s.tops[i].index;
  for (int32_t i = 0; i < b.quadCount; i++) s.order[count + i] = s.walls[i].index;
  const int32_t quads = count + b.quadCount;
  if (!MapMeshCreate(kFloorFvf, fv, b.vertexCount, s.order, quads, &meshes[0])) return MapMakeFail();
  // The middle end relies on CountWalls matching the wall quads made by the loops above. A 2 x 2
  // map without walls has 4 tops and 8 skirt quads, so the ends are 8, 8 and 24.
  const int32_t ends[3] = {count * 2, (count + walls) * 2, quads * 2};
  MeshSetAttributes(meshes[0]->mesh, ends, 3);

  for (int L = 0; L < 2; L++)
    if (!OverlayLayer(cells, L, &meshes[1 + L])) return MapMakeFail();
  return 1;
}

int MapRebuild() {
  // An empty overlay layer leaves its slot untouched, so an old mesh would stay there if the slots
  // were not released first.
  for (MapMesh*& slot : gMapObject.meshes) MapMeshRelease(&slot);
  MapLayerMasks();
  return MapMake(gMapObject.cells, gMapObject.meshes);
}
