// Small geometry helpers of the Ls layer.
#pragma once

#include "platform/device3d.h"

// World matrix from nine floats: translation x, y, z; rotation about x, y, z in degrees; scale
// x, y, z. Rotated about x, then y, then z, then scaled, then moved.
void LsBuildWorldMatrix(Matrix4* out, const float transform[9]);
// The direction of (dx, dy) in degrees, 0 up to (not including) 360; (0, 0) gives 0.
float GetVectorAngle(float dx, float dy);
// Euclidean distance of two points of three floats; 0 without them.
float GetDistance3D(const float* a, const float* b);
// Stores four values into a record of four floats.
void SetFloat4(float* record, float a, float b, float c, float d);
