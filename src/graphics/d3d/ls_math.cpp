// The Ls layer's transform builder, angle and distance helpers.
#include "graphics/d3d/ls_math.h"

#include <cmath>

#include "platform/d3dx.h"

// Builds world matrices from packed floats and computes angles and distances, with no shared
// state. The matrix product applies the move last, so the translation is not scaled.
void LsBuildWorldMatrix(Matrix4* out, const float t[9]) {
  constexpr float kRadiansPerDegree = 0.017453292f;
  Matrix4 rx, ry, rz, s, m;
  MatrixRotationX(&rx, t[3] * kRadiansPerDegree);
  MatrixRotationY(&ry, t[4] * kRadiansPerDegree);
  MatrixRotationZ(&rz, t[5] * kRadiansPerDegree);
  MatrixScaling(&s, t[6], t[7], t[8]);
  MatrixMultiply(&m, &rx, &ry);
  MatrixMultiply(&m, &m, &rz);
  MatrixMultiply(&m, &m, &s);
  Matrix4 move;
  MatrixTranslation(&move, t[0], t[1], t[2]);
  MatrixMultiply(out, &m, &move);
}

float GetVectorAngle(float dx, float dy) {
  if (dx == 0.0f && dy == 0.0f) return 0.0f;
  // atan2 gives -180 to 180, so (0, -1) comes out as -90 and is turned into 270.
  float degrees = static_cast<float>(atan2(dy, dx) * 180.0 / 3.14159265358979323846);
  if (degrees < 0.0f) degrees += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which must become 0 to stay in range.
  return degrees >= 360.0f ? 0.0f : degrees;
}

float GetDistance3D(const float* a, const float* b) {
  if (!a || !b) return 0.0f;
  const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return sqrtf(dx * dx + dy * dy + dz * dz);
}

void SetFloat4(float* record, float a, float b, float c, float d) {
  record[0] = a, record[1] = b, record[2] = c, record[3] = d;
}
