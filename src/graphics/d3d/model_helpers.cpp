/*
 * Stateless arithmetic on four-float records, vectors and materials; each function works only on
 * its arguments.
 */
#include "graphics/d3d/model_helpers.h"

#include <cmath>

int Float4AllEqual(const float v[4]) { return v[0] == v[1] && v[1] == v[2] && v[2] == v[3]; }

float Float4Average(const float v[4]) { return (v[0] + v[1] + v[2] + v[3]) / 4.0f; }

float Float4Min(const float v[4]) { return std::fmin(std::fmin(v[0], v[1]), std::fmin(v[2], v[3])); }

float Float4Max(const float v[4]) { return std::fmax(std::fmax(v[0], v[1]), std::fmax(v[2], v[3])); }

// The input is read in full before the first write, so `out` may be the same vector as `in`. A
// quarter turn (pi / 2) takes (0, y, 1) to about (1, y, 0).
void VecRotateY(Vec3* out, const Vec3* in, float angle) {
  const float r = std::sqrt(in->x * in->x + in->z * in->z);
  const float a = std::atan2(in->x, in->z) + angle;
  const float y = in->y;
  out->x = std::sin(a) * r;
  out->y = y;
  out->z = std::cos(a) * r;
}

void MaterialSet(Material3D* material, float alpha, float diffuse, float ambient, float specular, float emissive) {
  material->diffuse = {diffuse, diffuse, diffuse, alpha};
  material->ambient = {ambient, ambient, ambient, alpha};
  material->specular = {specular, specular, specular, 1.0f};
  material->emissive = {emissive, emissive, emissive, 1.0f};
  material->power = 10.0f;
}
