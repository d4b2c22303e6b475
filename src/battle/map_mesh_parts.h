// Pieces shared by the map mesh builders: cell corner positions, the quad orders, the edge tests,
// the atlas coordinates and the scratch buffers that survive between builds.
#pragma once
#include <cstdint>

#include "battle/counted_array.h"
#include "battle/map_mesh.h"

struct CellNormals {
  uint32_t flat;
  Vec3 normals[4];
  float heights[4];
};

struct MapQuad {
  uint16_t index[4];
};

struct MapMeshScratch {
  CountedArray<FloorVertex> floor;
  CountedArray<OverlayVertex> overlay;
  CountedArray<CellNormals> normals;
  MapQuad* tops = nullptr;      // one a cell
  MapQuad* walls = nullptr;     // walls and skirt
  const uint16_t** order = nullptr;  // every quad of a mesh in mesh order
  int32_t vertexCapacity = 0, cellCapacity = 0, wallCapacity = 0;

  MapMeshScratch() = default;
  ~MapMeshScratch();
  MapMeshScratch(const MapMeshScratch&) = delete;
  MapMeshScratch& operator=(const MapMeshScratch&) = delete;
};
extern MapMeshScratch gMapMeshScratch;

// Makes sure the scratch holds this many; a larger need frees and reallocates all of it.
int MapMeshScratchEnsure(int32_t vertices, int32_t cells, int32_t wallQuads);
// 1 when the scratch already holds this many.
int MapMeshScratchFits(int32_t vertices, int32_t cells, int32_t wallQuads);

// The edge between a cell and the one at +z (z-wall) or at +x (x-wall) does not meet.
int ZEdgeDiffers(const MapCell& lower, const MapCell& upper);
int XEdgeDiffers(const MapCell& left, const MapCell& right);
// Walls of the grid, z-walls and x-walls together.
int32_t CountWalls(const Grid2D<MapCell>& cells);
// 1 when 4 x (cells + walls + skirt quads) leaves the 16-bit indices.
int MapQuadsTooMany(int32_t width, int32_t height, int32_t walls);

// The top corners 0..3 of cell (x, z).
void CellTopCorners(const MapCell& c, int32_t x, int32_t z, Vec3 out[4]);
// The top's quad of four vertices from base on, split along the cell's diagonal.
void TopQuadOrder(const MapCell& c, int32_t base, MapQuad* out);
// z-wall between (x, z - 1) and (x, z): vertices in quad order.
void ZWallCorners(const MapCell& lower, const MapCell& upper, int32_t x, int32_t z, Vec3 out[4]);
// x-wall between (x - 1, z) and (x, z): vertices left c3, right c0, left c2, right c1; their quad
// order is (0, 2, 3, 1).
void XWallCorners(const MapCell& left, const MapCell& right, int32_t x, int32_t z, Vec3 out[4]);
void XWallQuadOrder(int32_t base, MapQuad* out);

// Atlas coordinates of a tile of the 4 x 4 atlases: the top's corners 0..3 and a wall vertex.
void TopTileUv(uint8_t tile, int32_t x, int32_t z, float u[4], float v[4]);
float WallTileU(uint8_t tile, int32_t along, int end);  // end 0 the from side, 1 the to side
float WallTileV(uint8_t tile, float height);

// The four vertices of a cell's top (corners 0..3) in the tile's atlas coordinates; normals from
// `normals` (null: straight up).
void EmitTop(const MapCell& c, int32_t x, int32_t z, uint8_t tile, const Vec3* normals, FloorVertex out[4]);
// A z-wall's and an x-wall's four vertices (order as ZWallCorners / XWallCorners) in the wall
// tile's atlas coordinates, each end's normal pointing away from its higher side.
void EmitZWall(const MapCell& lower, const MapCell& upper, int32_t x, int32_t z, uint8_t tile, FloorVertex out[4]);
void EmitXWall(const MapCell& left, const MapCell& right, int32_t x, int32_t z, uint8_t tile, FloorVertex out[4]);
