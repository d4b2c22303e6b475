// Small helpers of the battle's models: four-float records, a rotation about the y axis and the
// grey material.
#pragma once

#include "platform/device3d.h"

int Float4AllEqual(const float v[4]);  // 1 when all four are equal
float Float4Average(const float v[4]);
float Float4Min(const float v[4]);
float Float4Max(const float v[4]);
// Rotates (x, z) about the y axis: the angle adds to atan2(x, z), the distance from the axis stays.
void VecRotateY(Vec3* out, const Vec3* in, float angle);
// A grey material: diffuse (d, d, d, alpha), ambient (a, a, a, alpha), specular (s, s, s, 1),
// emissive (e, e, e, 1), power 10.
void MaterialSet(Material3D* material, float alpha, float diffuse, float ambient, float specular, float emissive);
