// The layer mesh renderer: one entry of a layer mesh drawn at a frame number on gLsContext's device
// (every layer's track evaluated, transforms chained through parent slots, per-layer states, meshes,
// flip-book sprites, camera, point lights, fog, stencil masks and nested entries), picking the layer
// under the pick ray, a layer's world matrix and an entry's bounding box.
#pragma once
#include <cstdint>

#include "graphics/d3d/layer_mesh_holder.h"
#include "graphics/d3d/layer_mesh_model.h"

constexpr int kLayerSlotCount = 17;
constexpr int kLayerLightCount = 6;  // point lights a draw may set (device lights 1..6)
constexpr int kLayerNestingMax = 16;  // entries drawn within entries

extern uint32_t gLayerMeshDrawMode;    // 0 at start; set: entries whose first layer has subGroup 1 are hidden
extern float gLayerBillboardScale;     // 1.0 at start; billboard mode 5 of DrawLayerMeshEntry

// drawMeshes 0 evaluates and applies everything (camera, lights, fog, signals) but draws no mesh.
// *signal receives the value of signal layers. 1 while some layer is still animating, 0 when
// finished or when there is nothing to draw.
// `model` is the entry's own model, where its nested entries are found (and bounded).
int DrawLayerMeshEntry(int drawMeshes, int32_t* signal, int32_t frame, LayerMeshEntry* entry,
                       const LayerMeshModel* model, LayerMeshHolders* holders, uint32_t lightForce, float alpha, Matrix4 entryMatrix,
                       double alphaScale);
// The same without flip-book sprites, with the entry matrix applied only where meshes are drawn.
int DrawLayerMeshEntryNoAmf(int drawMeshes, int32_t* signal, int32_t frame, LayerMeshEntry* entry,
                            const LayerMeshModel* model, LayerMeshHolders* holders, uint32_t lightForce, float alpha,
                            Matrix4 entryMatrix, double alphaScale);
// DrawLayerMeshEntry (lightForce 0, alpha 1) of the model's entry with the depth function and the
// four stencil states saved around it.
int DrawLayerMeshKeepStates(int drawMeshes, int32_t* signal, int32_t frame, int32_t group, int32_t entry,
                            const LayerMeshModel* model, LayerMeshHolders* holders, Matrix4 entryMatrix,
                            double alphaScale);
void SetLayerMeshDrawMode(uint32_t flag);

// The per-layer render states (colour op, shade mode, cull, depth, lighting, filter), each set only
// when it changes, and their reset at the end of a draw.
void ApplyLayerStates(LayerMeshLayer* layer);
void ResetLayerStates();
// gLsContext's projection: a left-handed perspective of fov degrees, the viewport's aspect, near 0.1;
// then the view and the projection set on the device.
void SetLayerProjection(const Matrix4* view, float fovDegrees, float farPlane);

// The nearest layer the pick ray (GetPickRay) meets at the frame, -1 when none.
int PickLayerMesh(LayerMeshEntry* entry, LayerMeshHolders* holders, int32_t frame);
// The layer's world matrix at the frame (no entry matrix); 0 when the layer is not in use.
int GetLayerWorldMatrix(Matrix4 view, LayerMeshEntry* entry, Matrix4* out, int32_t layer, int32_t frame);
// The 8 corners of the entry's bounding-box layer at frame 0; its layer index, -1 when none.
int GetEntryBox(LayerMeshEntry* entry, Matrix4 view, float corners[24]);
