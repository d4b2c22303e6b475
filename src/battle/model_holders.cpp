/*
 * Keeps three layer-mesh models in globals and wraps their loading, measuring, drawing and
 * freeing. A load goes through LoadOnce, so a model stays in its holder until the matching free
 * call or ReleaseModelHolders. DrawBuilding and DrawEffect set a model mode first, so that call
 * has to stay ahead of the draw.
 */
#include "battle/model_holders.h"

#include <algorithm>

#include "battle/unit_sprites.h"
#include "graphics/d3d/layer_mesh_model.h"
#include "graphics/d3d/layer_mesh_object.h"
#include "graphics/d3d/model_material.h"

LayerMeshObject gBuildingModel, gEffectModel, gSkyBoxModel;

namespace {

constexpr int32_t kEndMarkerLayer = 257;

int Loaded(const LayerMeshObject& object) { return object.model != nullptr; }

// A holder that already has a model reports success without looking at path, so switching to
// another file needs the free call first.
int LoadOnce(LayerMeshObject* object, const char* path) { return Loaded(*object) || LoadLayerMeshObject(object, path); }

}  // namespace

int LoadBuildingModel(const char* path) { return LoadOnce(&gBuildingModel, path); }
void FreeBuildingModel() { FreeLayerMeshObject(&gBuildingModel); }
int32_t GetBuildingGroupCount() { return Loaded(gBuildingModel) ? gBuildingModel.model->groupCount : 0; }

int GetBuildingBox(int32_t group, int32_t entry, Vec3* minimum, Vec3* maximum) {
  const float* corners = nullptr;
  if (!Loaded(gBuildingModel) || !GetLayerMeshBox(&gBuildingModel, group, entry, &corners)) return 0;
  *minimum = {corners[0], corners[1], corners[2]};
  *maximum = *minimum;
  // The box comes as eight corners of three floats; corner 0 has seeded both results, so the
  // widening starts at 1.
  for (int k = 1; k < 8; ++k) {
    const float* c = corners + 3 * k;
    *minimum = {std::min(minimum->x, c[0]), std::min(minimum->y, c[1]), std::min(minimum->z, c[2])};
    *maximum = {std::max(maximum->x, c[0]), std::max(maximum->y, c[1]), std::max(maximum->z, c[2])};
  }
  return 1;
}

int DrawBuilding(int32_t tick, int32_t group, int32_t entry, const Matrix4* world) {
  SetModelAlpha(1.0f);
  int32_t signal = 0;
  return DrawLayerMeshObject(1, &signal, tick, group, entry, *world, &gBuildingModel, 1.0);
}

void SetBuildingDrawMode(int flag) { SetLayerMeshDrawMode((uint32_t)flag); }

int LoadEffectModel(const char* path) { return LoadOnce(&gEffectModel, path); }
void FreeEffectModel() { FreeLayerMeshObject(&gEffectModel); }

int32_t GetEffectLength(int32_t group, int32_t entry) {
  if (!Loaded(gEffectModel)) return 1;
  const LayerMeshEntry* e = LayerMeshEntryAt(gEffectModel.model, group, entry);
  if (!e) return 1;
  // The first end marker decides: the frame of its base key is the length. With no model, no such
  // entry or no marker the length is 1.
  for (int32_t i = 0; i < e->layerCount; ++i)
    if (e->layers[i].kind == kEndMarkerLayer) return e->layers[i].baseKey.frame;
  return 1;
}

int DrawEffect(int32_t group, int32_t entry, int32_t tick, const Matrix4* world, int flag, int32_t* ended,
               float alpha, int32_t materialMode) {
  SetModelMaterialMode(materialMode);
  int32_t signal = 0;
  const int running = DrawLayerMeshObject(flag, &signal, tick, group, entry, *world, &gEffectModel, (double)alpha);
  // The draw's result reaches the caller only through ended; the return value is 1 in either case.
  if (ended) *ended = running ? 0 : 1;
  return 1;
}

int LoadSkyBoxModel(const char* path) { return LoadOnce(&gSkyBoxModel, path); }

int DrawSkyBoxEntry(int32_t entry, uint32_t tick, const Matrix4* world) {
  int32_t signal = 0;
  DrawLayerMeshObject(1, &signal, (int32_t)tick, 0, entry, *world, &gSkyBoxModel, 1.0);
  return 1;
}

void ReleaseModelHolders() {
  ReleaseUnitSprites();
  FreeLayerMeshObject(&gEffectModel);
  FreeLayerMeshObject(&gSkyBoxModel);
  FreeLayerMeshObject(&gBuildingModel);
}
