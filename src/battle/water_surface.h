// The water of a flooded map: a flat surface over the whole map with four walls hanging one unit
// down from its edges, its texture scrolling a little every frame, hidden wherever the ground pass
// has marked the stencil buffer.
#pragma once
#include <cstdint>

#include "graphics/d3d/texture_object.h"
#include "platform/device3d.h"

struct MapMesh;

struct WaterSurface {
  int32_t number = 0;        // the water picture of the mesh; 0 = no water
  MapMesh* mesh = nullptr;   // 20 vertices, 10 faces, subsets: x walls, z walls, surface
  TextureObject texture;     // "WATER\WATER_%02d.tga"
  Material3D material = {};
  float scrollU = 0, scrollV = 0;

  WaterSurface() = default;
  ~WaterSurface();
  WaterSurface(const WaterSurface&) = delete;
  WaterSurface& operator=(const WaterSurface&) = delete;
};

extern WaterSurface gWater;

// The water for a map of width x height cells with picture `number` (0: none). A missing picture
// or a mesh that cannot be made shows the "■WATER::Create" box and returns 0.
int WaterCreate(WaterSurface* water, int32_t width, int32_t height, int32_t number);
// Advances the scroll and draws the water at `level`; nothing (and no scroll) at -1.0 or below or
// without water.
int WaterDraw(WaterSurface* water, float level, float speedU, float speedV);
// The 20 vertices (position, normal, u, v) of a width x height map's water in mesh order.
void WaterVertices(float width, float height, float out[20][8]);
// Releases the mesh and the texture.
void WaterRelease(WaterSurface* water);

// The sky box model "MODEL\SKYBOX\SKYBOX" (loaded once) and its frame counter.
int LoadSkyBox();
// Entry gSimSkyNumber of the sky box's group 0 under a wide projection; nothing for sky 0.
int DrawSkyBox();
extern uint32_t gSkyBoxTick;
