// The cell cursors drawn on the map's surface (frames of an 8 x 8 sheet, flat or following a cell's
// corners), the ray under the mouse and the cell it hits, and the range overlay's mesh.
#pragma once
#include <cstdint>

#include "battle/map_data.h"
#include "graphics/d3d/texture_object.h"

struct MapCursor {
  uint32_t visible = 0;  // 1 once the cursor has a cell
  Material3D material = {};
  VertexBuffer3D* flatQuad = nullptr;    // owned
  VertexBuffer3D* fittedQuad = nullptr;  // owned; follows the cell's corners
  Vec3 rayDirection = {}, rayOrigin = {};
  int32_t cellX = -1, cellZ = -1;
  float hitHeight = 0;
  TextureObject texture;  // the frame sheet
  uint32_t kind = 0;      // the frame drawn when no other is asked for
  float cornerHeights[4] = {}, meanHeight = 0;

  MapCursor() = default;
  ~MapCursor();
  MapCursor(const MapCursor&) = delete;
  MapCursor& operator=(const MapCursor&) = delete;
};

extern MapCursor gMapCursor;     // follows the mouse over the map (kind 2)
extern MapCursor gSelectCursor;  // placed on a chosen cell by the command screens (kind 3)

// Releases the buffers and the sheet.
void CursorRelease(MapCursor* cursor);
int CursorCreate(MapCursor* cursor, const char* textureName, uint32_t kind);
// The fitted quad takes the cell's corner heights, ordered so that its fan splits like the top.
int CursorFitCell(MapCursor* cursor, CellPoint cell, const MapObject* map);
// The cell under the mouse on the floor mesh's tops; walls, skirt and a miss leave it at (-1, -1).
int CursorPick(MapCursor* cursor, const MapMesh* mesh, const MapObject* map);
// The cell, clamped into the map, with the cursor shown.
int CursorSetCell(MapCursor* cursor, CellPoint cell, const MapObject* map);
int CursorDraw(MapCursor* cursor, int32_t x, int32_t z, float y, int32_t frame, int fitted, int force);
// Frame -1 draws the cursor's kind.
int CursorDrawAt(MapCursor* cursor, int32_t frame);
// The sheet offset of a frame: column f & 7, row f >> 3, each 1/8 of the texture.
void CursorFrameOffset(int32_t frame, float* u, float* v);

// The ray through the mouse position from the device's projection and view.
int MouseRay(Matrix4* projection, Matrix4* view, Vec3* direction, Vec3* origin);

// The range overlay's mesh from its marks, drawn translucent with the cursor's sheet.
int OverlayBuild(const MapObject* map);
int OverlayDraw();
