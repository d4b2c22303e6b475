// The material state with which X models are drawn: one material for every subset, the subsets'
// own materials, or a lit material, and the alpha written into the material in use.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

extern Material3D gModelMaterial;     // every subset's material in mode 0 (zero at start)
extern float gModelAlpha;             // 1.0 at start; 0.0 hides the model
extern int32_t gModelMaterialMode;    // 1 at start: 0 gModelMaterial, 1 or 2 each subset's own, else none
extern uint32_t gModelLighting;       // 1: gModelLitMaterial for every subset, ahead of the mode
extern Material3D gModelLitMaterial;  // filled by SetModelLightParams

// Null: diffuse 1.0, ambient 0.5, specular and emissive 0, power 1.0, the four alphas kept.
void SetModelMaterial(const Material3D* material);
void SetModelAlpha(float alpha);
void SetModelMaterialMode(int32_t mode);
void SetModelLighting(int flag);
// Diffuse (a0, a1, a2, 1), ambient (a4, a4, a4, 1), specular (a9, a9, a9, 1), emissive
// (a3, a7, a11, 1), power 5; a5, a6, a8 and a10 are not used.
void SetModelLightParams(float a0, float a1, float a2, float a3, float a4, float a5, float a6, float a7, float a8,
                         float a9, float a10, float a11);
