/*
 * Cuts a rectangle of cells out of the map and builds a small floor mesh that a picture can be
 * laid on from above. The rectangle is clipped to the map and copied to a grid of its own, so
 * quads are built in local coordinates and walls on its border are left out. A last pass lifts the
 * tops, moves everything to map coordinates and replaces the atlas coordinates.
 */
#include <algorithm>

#include "battle/map_mesh.h"
#include "battle/map_mesh_parts.h"

int MapMakeRegion(const Grid2D<MapCell>& cells, const Rect3D* rect, MapMesh** out) {
  *out = nullptr;
  const int32_t left = std::max(rect->left, 0), top = std::max(rect->top, 0);
  const int32_t right = std::min(rect->right, cells.width), bottom = std::min(rect->bottom, cells.height);
  if (left >= right || top >= bottom) return 0;
  const int32_t w = right - left, h = bottom - top;
  Grid2D<MapCell> part;
  if (!part.Create(w, h)) return 0;
  for (int32_t z = 0; z < h; z++) std::copy(cells.rows[top + z] + left, cells.rows[top + z] + right, part.rows[z]);

  const int32_t walls = CountWalls(part);
  // The scratch was sized by MapMake for the whole map; a region it cannot hold is refused.
  if (MapQuadsTooMany(w, h, walls) || !MapMeshScratchFits(4 * (w * h + walls), w * h, walls)) return 0;
  MapMeshScratch& s = gMapMeshScratch;
  FloorVertex* fv = s.floor.data;
  int32_t nv = 0, quads = 0;
  for (int32_t z = 0; z < h; z++)
    for (int32_t x = 0; x < w; x++) {
      const MapCell& c = part.rows[z][x];
      EmitTop(c, x, z, 0, nullptr, fv + nv);
      TopQuadOrder(c, nv, &s.tops[quads]);
      s.order[quads] = s.tops[quads].index;
      quads++;
      nv += 4;
    }
  int32_t wallQuads = 0;
  for (int32_t z = 1; z < h; z++)
    for (int32_t x = 0; x < w; x++)
      if (ZEdgeDiffers(part.rows[z - 1][x], part.rows[z][x])) {
        EmitZWall(part.rows[z - 1][x], part.rows[z][x], x, z, 0, fv + nv);
        s.walls[wallQuads] = {{(uint16_t)nv, (uint16_t)(nv + 1), (uint16_t)(nv + 2), (uint16_t)(nv + 3)}};
        s.order[quads++] = s.walls[wallQuads++].index;
        // With nx and ny already 0, clearing nz keeps the lifting pass below from pushing the wall
        // sideways.
        for (int i = 0; i < 4; i++) fv[nv + i].nz = 0;
        nv += 4;
      }
  for (int32_t z = 0; z < h; z++)
    for (int32_t x = 1; x < w; x++)
      if (XEdgeDiffers(part.rows[z][x - 1], part.rows[z][x])) {
        EmitXWall(part.rows[z][x - 1], part.rows[z][x], x, z, 0, fv + nv);
        XWallQuadOrder(nv, &s.walls[wallQuads]);
        s.order[quads++] = s.walls[wallQuads++].index;
        for (int i = 0; i < 4; i++) fv[nv + i].nx = 0;
        nv += 4;
      }
  part.Free();

  // Tops are lifted a little off the ground; the picture is projected straight down onto rect.
  const float rw = (float)(rect->right - rect->left), rh = (float)(rect->bottom - rect->top);
  for (int32_t i = 0; i < nv; i++) {
    FloorVertex& v = fv[i];
    // Position first, since u and v are taken from the moved vertex. They divide by the unclipped
    // rect, which keeps the picture in place at the map's edge: for left -2 and right 6, a vertex
    // at x = 0 gets u = 2/8 = 0.25.
    v.x += 0.003f * v.nx + (float)left;
    v.y += 0.003f * v.ny;
    v.z += 0.003f * v.nz + (float)top;
    v.u = (v.x - rect->left) / rw;
    v.v = (rect->bottom - v.z) / rh;
  }
  return MapMeshCreate(kFloorFvf, fv, nv, s.order, quads, out);
}
