// The props on the map's cells: trees and still objects (X meshes of the map's tree set) and
// buildings (entries of the building set's layer-mesh model), which cells and props can be seen this
// frame, and the far-to-near drawing of the visible ones.
#pragma once
#include <cstdint>

#include "battle/grid_2d.h"
#include "graphics/d3d/model_container.h"

constexpr int32_t kPropModelSlots = 100;

extern ModelContainer gTreeModels, gStillModels;
// 1 = the centre of the cell at height 0 projects inside the screen; 1 = the cell's prop can be seen.
extern Grid2D<uint8_t> gCellVisible, gPropVisible;

// Present flags and counts (1 + the highest present number) by prop kind 1..4.
struct PropModelSet {
  uint32_t present[kPropModelSlots];
  int32_t count;
};
extern PropModelSet gPropSets[5];

// The two visibility grids for a map of this size (re-created when the size differs).
int CreatePropVisibility(int32_t width, int32_t height);
// set >= 0 replaces the map's set number first (-1 keeps it).
int LoadTreeSet(int32_t set);
int LoadStillSet(int32_t set);
int LoadBuildingSet(int32_t set);
int LoadBuildingPieces(int32_t set);
// Frees the tree, still and building models and forgets which sets were loaded (the battle's end).
void ReleaseProps();
// Clears the props of that kind whose model number is not present.
void ClearMissingProps(int32_t kind);
// The building box of group 1 entry `id` (the passability of the cells under buildings).
int PropBuildingBox(uint32_t id, Vec3* minimum, Vec3* maximum);

// Fills both visibility grids for the camera's matrices (the mouse ray is refreshed first).
int SimCullCells(const Matrix4* projection, const Matrix4* view);
// The visible buildings, then the visible trees and still objects, far to near from (viewX, viewZ).
int DrawProps(int32_t viewX, int32_t viewZ);
// The world matrix of a prop on cell (x, z): turned, then moved onto its base height.
void PropWorld(int32_t x, int32_t z, float baseHeight, float rotation, Matrix4* world);
