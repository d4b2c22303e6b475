// The model library's camera block.
#include "graphics/d3d/model_camera.h"

#include <cstring>

#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/ls_context.h"
#include "graphics/d3d/model_material.h"

ModelCamera gModelCamera = {};

// Overwrites the block in place, so its address stays the same for whoever holds it.
void SetViewProjection(const float view[16], const float projection[16], uint32_t width, uint32_t height) {
  std::memcpy(gModelCamera.view.m, view, sizeof gModelCamera.view.m);
  std::memcpy(gModelCamera.projection.m, projection, sizeof gModelCamera.projection.m);
  gModelCamera.viewSize = {0, 0, width, height, 0.0f, 1.0f};
}

void InitModelRenderContext(const Material3D* material) {
  LsInitLibrary(gD3DDevice, &gModelCamera.projection, &gModelCamera.viewSize, &gModelCamera.view, 1, "", "");
  // Mode 0 makes gModelMaterial serve every subset, so the material set next applies to the whole
  // model. Neither setter changes gModelAlpha or gModelLighting.
  SetModelMaterialMode(0);
  SetModelMaterial(material);
}
