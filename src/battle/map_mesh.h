// The battle map's meshes: the floor (tops of the cells, the walls where neighbouring cells do not
// meet, a skirt around the map), the two overlay layers blended over it through the mask atlas,
// and the untextured floor of a rectangle of cells that the prop shadow picture is projected on.
#pragma once
#include <cstdint>

#include "battle/map_data.h"
#include "platform/d3dx_mesh.h"

// A mesh held in one of the map object's slots (or the range overlay's).
struct MapMesh {
  Mesh3D* mesh;
};

struct FloorVertex {  // XYZ | NORMAL | TEX1
  float x, y, z, nx, ny, nz, u, v;
};
struct OverlayVertex {  // XYZ | NORMAL | TEX2: mask atlas, then picture atlas
  float x, y, z, nx, ny, nz, u0, v0, u1, v1;
};
static_assert(sizeof(FloorVertex) == 32 && sizeof(OverlayVertex) == 40, "vertex layouts");
constexpr uint32_t kFloorFvf = FVF_XYZ | FVF_NORMAL | FVF_TEX1;
constexpr uint32_t kOverlayFvf = FVF_XYZ | FVF_NORMAL | FVF_TEX2;

// Releases the mesh and empties the slot (an empty slot does nothing).
void MapMeshRelease(MapMesh** slot);
// A mesh of the layout from the vertices and quads (two faces each); 0 when it cannot be made.
int MapMeshCreate(uint32_t fvf, const void* vertices, int32_t vertexCount, const uint16_t* const* quads,
                  int32_t quadCount, MapMesh** out);

// Releases the four slots of the map object, computes the layer masks and builds slots 0 to 2.
int MapRebuild();
// Bit d of layerMask[L]: the neighbour in direction d carries the same layer tile; at the map's
// edge, also the layer's edge flag of the cell the outside neighbour is clamped to.
void MapLayerMasks();
// The floor into meshes[0], the overlays into meshes[1] and meshes[2] (a layer without tiles leaves
// its slot empty). A failure shows the "■MapMake" box and returns 0.
int MapMake(const Grid2D<MapCell>& cells, MapMesh** meshes);
// The shadow mesh of the cells in rect (right and bottom exclusive), textured by a projection from
// above onto rect. Reports nothing; 0 on failure. Uses the scratch buffers that MapMake sized.
int MapMakeRegion(const Grid2D<MapCell>& cells, const Rect3D* rect, MapMesh** out);

// Fills the map hooks for the mesh release and the range overlay's mesh.
void InstallMapMeshHooks();
