// Entry points of the battle modules that build on the map (props, visibility, water, scene light,
// meshes). They fill these when they start; an empty entry does nothing and reports success, and
// an empty building-box entry means no building has a box.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

struct MapHooks {
  // Minimum and maximum corner of building model `id` of building group 1; 0 when there is none.
  int (*buildingBox)(uint32_t id, Vec3* minimum, Vec3* maximum);
  // The per-cell visibility grids of the props for a map of this size.
  int (*createVisibility)(int32_t width, int32_t height);
  // The water surface for a map of this size with the current water number.
  int (*createWater)(int32_t width, int32_t height);
  // Hands the map's light and ambient colour to the device.
  int (*setSceneLight)();
  // Reloads the tree or building models of the current set numbers.
  int (*loadTreeSet)();
  int (*loadBuildingSet)();
  // Releases the map's meshes (floor, two overlay layers, prop shadow).
  void (*releaseMeshes)();
  // Builds the range overlay's mesh from its marks.
  int (*overlayBuild)();
  // Releases the range overlay's mesh.
  void (*overlayRelease)();
};

extern MapHooks gMapHooks;
