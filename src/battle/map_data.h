// The battle's map: the cell grid with its textures and materials, the per-map values the map
// file carries, the unit placements, and the rules derived from the cells (which cells can be
// stood on, between which neighbours a unit may step).
#pragma once
#include <cstdint>

#include "battle/grid_2d.h"
#include "battle/grow_array.h"
#include "battle/map_cell.h"
#include "graphics/d3d/texture_object.h"
#include "platform/device3d.h"

struct CellPoint {
  int32_t x, z;
};

struct MapMesh;  // built from the cells by the map mesh module, which also releases it

struct MapObject {
  Grid2D<MapCell> cells;  // row z holds cells x = 0..width-1
  uint32_t width = 0, height = 0;
  MapMesh* meshes[4] = {};  // floor, overlay layers 1 and 2, prop shadow
  Material3D materials[5] = {};
  Matrix4 world = {};
  uint32_t textureSet = 0;      // the number in the floor and wall texture names
  TextureObject textures[4];    // floor atlas, wall atlas, layer mask atlas, prop shadow picture
};

extern MapObject gMapObject;

// Per-map values: set by the map file or a battle snapshot.
extern uint32_t gSimTreeSet, gSimBuildingSet;
extern uint32_t gSimWaterNumber;  // 0 = no water
extern float gSimWaterLevel, gSimWaterSpeedU, gSimWaterSpeedV;
extern uint32_t gSimSkyNumber;
extern uint32_t gSimAmbient;  // ARGB
extern Light3D gSimLight;

// The map's units: entry 0 unused, entries 1..count-1 become unit slots 1..count-1.
extern GrowArray<MapPlacement> gMapPlacements;
// One C-runtime random value per cell (the buildings' animation phases).
extern Grid2D<uint32_t> gMapCellRandom;

// The whole part of a value read from a map (heights, turns): saturated at the 32-bit ends, 0 for
// a value that is not a number, so that damaged cells give odd heights and never undefined ones.
int32_t MapTrunc(double value);

// Zero-fills the map object, sets its materials and identity matrix.
void MapObjectInit();
// Frees the cells, releases the textures and meshes.
void MapObjectFree();
// The map's own data, whatever loaded it: cells, meshes, placements, cell randoms, the floor and wall
// atlases and the prop shadow picture (the layer mask atlas, loaded once at start-up, stays). The
// map is then of no size and its set numbers are none, so the next map or snapshot makes and loads
// all of it again (the battle's end).
void MapObjectRelease();
constexpr uint32_t kNoMapSet = 0xFFFFFFFFu;  // a set number no map names

// Loads the floor and wall atlases of the texture set (set >= 0 replaces the map's set first).
int MapTexturesLoad(int32_t set);
// Makes the random grid anew and fills it in storage order; 0 for a side below 1.
int MapCellRandomInit(int32_t width, int32_t height);

// The cell, or null outside the map (coordinates taken unsigned).
MapCell* MapCellAt(int32_t x, int32_t z);
// 1 when (x, z) lies inside the map and the cell's `blocked` is 0.
int MapCellIsFree(int32_t x, int32_t z);
int MapCellIsFree(CellPoint cell);
// Direction 0..7 of `to` seen from `from`; further cells get the direction of the offset's signs,
// the same cell 4.
int CellDirection(CellPoint from, CellPoint to);
// May a unit step from (x0, z0) to the neighbouring (x1, z1)? The target must be free and the
// corners the two cells share must differ by less than 1.0.
int MapCanStep(int32_t x0, int32_t z0, int32_t x1, int32_t z1);
// Recomputes `blocked` and `stepMask` of every cell.
void MapDeriveCells();
