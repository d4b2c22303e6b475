// LineList: coloured 3D lines in a vertex buffer, drawn unlit with their own world matrix.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

// One end of a line: position and ARGB colour (16 bytes, layout FVF_XYZ | FVF_DIFFUSE).
struct LineVertex {
  float x, y, z;
  uint32_t colour;
};

struct LineList {
  VertexBuffer3D* buffer;  // owned
  Matrix4 world;
  uint32_t lineCount;
};

void LineListInit(LineList* list);  // no buffer, identity world
void LineListRelease(LineList* list);
void LineListDestroy(LineList* list);  // LineListRelease
// Copies byteSize bytes of vertices (two a line) into a new managed buffer; byteSize / 32 lines.
int LineListCreate(LineList* list, const void* vertices, uint32_t byteSize);
// world = Translation(x, y, z) x Scaling(scale): the translation is scaled too.
void LineListSetWorld(LineList* list, float x, float y, float z, float scale);
// Draws the lines on gD3DDevice with lighting off for the call and no texture.
int LineListDraw(LineList* list);
