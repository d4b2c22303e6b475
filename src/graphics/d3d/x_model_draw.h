// Drawing, animating and picking X models (x_model.h) on gLsContext's device, with the material
// state of model_material.h.
#pragma once
#include <cstdint>

#include "graphics/d3d/layer_mesh_holder.h"
#include "graphics/d3d/x_model.h"

extern float gPickRayDir[3];     // set by GetPickRay; not normalised
extern float gPickRayOrigin[3];

// Steps every animation of the holder's model to *time / 3 (keys are not interpolated), then
// recomputes every frame's combined matrix from the world matrix down. 1 when some animation stands
// on its last key, else 0 (also without a model).
int AnimateXModel(LayerMeshHolder* holder, const float* time, Matrix4 world);
// The model's root frame and everything below it; 0 (also without a model).
int DrawXFrameTree(LayerMeshHolder* holder);
// One frame and its subtree; 1 when setting its world matrix fails, else 0.
int DrawXFrame(LayerMeshHolder* holder, XFrame* frame);
// The container's subsets: 0 after adding the subset count to *counter, 1 (counter unchanged) when
// a subset fails to draw.
int DrawXMeshContainer(XMeshContainer* container, uint32_t* counter);

// The pick ray through the screen point (800x600) under the given view and gLsContext's projection.
void GetPickRay(const Matrix4* view, float x, float y);
// Distance along the pick ray to the triangle (back faces and near-parallel ones miss), or -1.
float IntersectTriangle(const float a[3], const float b[3], const float c[3]);
// The first face in index order the pick ray meets, its corners moved by the matrix; order 3 tests
// (i0, i1, i2), other values (i0, i2, i1). Its distance, or -1.
float PickMesh(int order, Mesh3D* mesh, Matrix4 matrix);
// The first hit found in the subtree (every mesh with the same matrix, order 2), or -1.
float PickFrameTree(XFrame* frame, Matrix4 matrix);
