/*
 * Gives each cell, for each overlay layer, a mask whose bit d is set when the neighbour in
 * direction d carries the same tile; the overlay meshes pick their mask picture by it, so it has
 * to run before they are built.
 */
#include "battle/map_mesh.h"

namespace {

// For cell (0, 0) the outside neighbour (-1, 1) is clamped to (0, 1), whose edge flag then
// decides.
int32_t Clamp(int32_t v, int32_t hi) { return v < 0 ? 0 : v > hi ? hi : v; }

}  // namespace

void MapLayerMasks() {
  Grid2D<MapCell>& cells = gMapObject.cells;
  const int32_t w = cells.width, h = cells.height;
  for (int layer = 0; layer < 2; layer++)
    for (int32_t z = 0; z < h; z++)
      for (int32_t x = 0; x < w; x++) {
        MapCell& c = cells.rows[z][x];
        uint8_t mask = 0;
        const bool edge = x == 0 || z == 0 || x == w - 1 || z == h - 1;
        for (int d = 0; d < 8; d++) {
          const int32_t nx = x + kDirectionDx[d], nz = z + kDirectionDz[d];
          const bool inside = nx >= 0 && nz >= 0 && nx < w && nz < h;
          if (c.layerTile[layer] && inside && cells.rows[nz][nx].layerTile[layer] == c.layerTile[layer])
            mask |= (uint8_t)(1 << d);
          // The layer runs on past the map's edge where the nearest cell on the map says so.
          if (edge && !inside && cells.rows[Clamp(nz, h - 1)][Clamp(nx, w - 1)].layerEdge[layer])
            mask |= (uint8_t)(1 << d);
        }
        c.layerMask[layer] = mask;
      }
}
