// The model library's camera block and its binding: the view and projection the X models and layer
// meshes are drawn and picked with, and the size of the target being drawn. The strategy screens'
// 3D set-up and the battle hand their matrices here and bind the library to the block.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

struct ModelCamera {
  Matrix4 view;
  Matrix4 projection;
  Viewport3D viewSize;  // x, y 0 and depth 0..1; width and height of the target
};
extern ModelCamera gModelCamera;

// Copies both matrices (16 floats, row-major) and the target size into the block.
void SetViewProjection(const float view[16], const float projection[16], uint32_t width, uint32_t height);
// LsInitLibrary with gD3DDevice, the camera block, winding 1 and empty paths; then material mode 0
// and the given material (null: the library's default).
void InitModelRenderContext(const Material3D* material);
