// The X models' material state.
#include "graphics/d3d/model_material.h"

Material3D gModelMaterial = {};
float gModelAlpha = 1.0f;
int32_t gModelMaterialMode = 1;
uint32_t gModelLighting = 0;
Material3D gModelLitMaterial = {};

void SetModelMaterial(const Material3D* material) {
  if (material) {
    gModelMaterial = *material;
    return;
  }
  // The alphas are not touched: they are 0 if no material was ever given, else those of the last
  // one given.
  Material3D& m = gModelMaterial;
  m.diffuse.r = m.diffuse.g = m.diffuse.b = 1.0f;
  m.ambient.r = m.ambient.g = m.ambient.b = 0.5f;
  m.specular.r = m.specular.g = m.specular.b = 0.0f;
  m.emissive.r = m.emissive.g = m.emissive.b = 0.0f;
  m.power = 1.0f;
}

void SetModelAlpha(float alpha) { gModelAlpha = alpha; }
void SetModelMaterialMode(int32_t mode) { gModelMaterialMode = mode; }
// Any non-zero flag is stored as 1.
void SetModelLighting(int flag) { gModelLighting = flag != 0; }

// Only fills the lit material; it is SetModelLighting that switches it on. The unnamed parameters
// keep the caller's twelve values in their positions.
void SetModelLightParams(float a0, float a1, float a2, float a3, float a4, float, float, float a7, float, float a9,
                         float, float a11) {
  gModelLitMaterial.diffuse = {a0, a1, a2, 1.0f};
  gModelLitMaterial.ambient = {a4, a4, a4, 1.0f};
  gModelLitMaterial.specular = {a9, a9, a9, 1.0f};
  gModelLitMaterial.emissive = {a3, a7, a11, 1.0f};
  gModelLitMaterial.power = 5.0f;
}
