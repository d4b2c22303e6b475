/*
 * Turns the overlay's marks into one mesh of floor quads and draws it with the cursor texture.
 * OverlayBuild counts the marks, fills four vertices and one quad for each marked cell, and hands
 * them to MapMeshCreate. OverlayDraw draws that mesh and counts having none as success.
 */
#include <cstdlib>

#include "battle/map_cursor.h"
#include "battle/map_mesh.h"
#include "battle/map_mesh_parts.h"
#include "battle/range_overlay.h"
#include "graphics/d3d/dx_device.h"

int OverlayBuild(const MapObject* map) {
  RangeOverlay& o = gRangeOverlay;
  MapMeshRelease(&o.mesh);
  const Grid2D<MapCell>& cells = map->cells;
  if ((int32_t)o.width != cells.width || (int32_t)o.height != cells.height) {
    // OverlayReset clears the marks, so after a change of size the count below is 0 and no mesh is
    // built.
    if (!OverlayReset((uint32_t)cells.width, (uint32_t)cells.height)) return 0;
  }
  int32_t marked = 0;
  for (uint32_t i = 0; i < o.bytes; i++) marked += o.marks[i] != 0;
  if (marked == 0) return 1;

  FloorVertex* vertices = static_cast<FloorVertex*>(std::calloc((size_t)marked * 4, sizeof(FloorVertex)));
  MapQuad* quads = static_cast<MapQuad*>(std::calloc(marked, sizeof(MapQuad)));
  const uint16_t** order = static_cast<const uint16_t**>(std::calloc(marked, sizeof(uint16_t*)));
  // Vertex numbers are 16-bit, so at most 16383 cells (65532 vertices) can be marked; beyond that
  // the build fails.
  int result = vertices && quads && order && marked * 4 <= 65535;
  if (result) {
    int32_t n = 0;
    for (int32_t z = 0; z < cells.height; z++)
      for (int32_t x = 0; x < cells.width; x++) {
        const uint8_t m = o.marks[z * cells.width + x];
        if (!m) continue;
        const MapCell& c = cells.rows[z][x];
        Vec3 p[4];
        CellTopCorners(c, x, z, p);
        // The frame lies the other way up than on the cursor quad.
        const float ua = (m & 7) / 8.0f, va = (m >> 3) / 8.0f, ub = ua + 0.125f, vb = va + 0.125f;
        // The texture is read as 8 x 8 frames, the mark's low three bits giving the column and the
        // rest the row: mark 10 starts at (0.25, 0.125).
        const float u[4] = {ua, ua, ub, ub}, v[4] = {va, vb, vb, va};
        for (int k = 0; k < 4; k++) vertices[n * 4 + k] = {p[k].x, p[k].y, p[k].z, 0, 1, 0, u[k], v[k]};
        TopQuadOrder(c, n * 4, &quads[n]);
        // Points into quads, which must therefore stay allocated until MapMeshCreate has run.
        order[n] = quads[n].index;
        n++;
      }
    result = MapMeshCreate(kFloorFvf, vertices, marked * 4, order, marked, &o.mesh);
  }
  std::free(order);
  std::free(quads);
  std::free(vertices);
  return result;
}

int OverlayDraw() {
  RangeOverlay& o = gRangeOverlay;
  if (!o.mesh) return 1;
  Device3D* d = gD3DDevice;
  // The z bias keeps the quads from flickering against the ground they lie on; the bias and light
  // 0 are set back at the end of the chain.
  return Device3DLightEnable(d, 0, 0) && Device3DSetTransform(d, TS_WORLD, &o.world) &&
         Device3DSetRenderState(d, RS_ZBIAS, 3) && Device3DSetTexture(d, 0, gMapCursor.texture.texture) &&
         Device3DSetMaterial(d, &o.material) && Mesh3DDrawSubset(o.mesh->mesh, 0) &&
         Device3DSetRenderState(d, RS_ZBIAS, 0) && Device3DLightEnable(d, 0, 1);
}
