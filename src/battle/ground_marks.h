// The map's ground pass (floor, overlay layers and the prop shadow picture, with the stencil mark the
// water relies on) and the two decal meshes kept ready over the cells: hindrance marks over cells
// one cannot stand on or step out of freely, and event marks over the script's event cells.
#pragma once
#include <cstdint>

#include "battle/map_data.h"
#include "graphics/d3d/texture_object.h"

struct GroundMarks {
  MapMesh* mesh = nullptr;  // owned
  TextureObject texture;    // the mark picture
  Material3D material = {};
  Matrix4 world = {};

  GroundMarks() = default;
  ~GroundMarks();
  GroundMarks(const GroundMarks&) = delete;
  GroundMarks& operator=(const GroundMarks&) = delete;
};

extern GroundMarks gHindranceMarks, gEventMarks;

// The ground pass over gMapObject; option C on lays the prop shadow picture over the terrain.
int DrawGround();
int HindranceMarkCreate(const MapObject* map);
int EventMarkCreate(const MapObject* map);
int DrawHindranceMarks();
int DrawEventMarks();
void GroundMarksRelease(GroundMarks* marks);
