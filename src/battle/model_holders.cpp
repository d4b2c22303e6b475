#include "battle/model_holders.h"

#include "battle/unit_sprites.h"

LayerModelHolder gBuildingModel, gEffectModel, gSkyBoxModel;

namespace {

// Nothing can be loaded without the layer-mesh renderer; the holder stays empty and that is no
// failure of the caller's step.
int LoadHolder(LayerModelHolder* holder, const char*) {
  holder->loaded = 0;
  holder->groupCount = 0;
  return 1;
}

void FreeHolder(LayerModelHolder* holder) { *holder = LayerModelHolder{}; }

}  // namespace

int LoadBuildingModel(const char* path) { return LoadHolder(&gBuildingModel, path); }
void FreeBuildingModel() { FreeHolder(&gBuildingModel); }
int32_t GetBuildingGroupCount() { return gBuildingModel.loaded ? gBuildingModel.groupCount : 0; }
int GetBuildingBox(int32_t, int32_t, Vec3*, Vec3*) { return 0; }
int DrawBuilding(int32_t, int32_t, int32_t, const Matrix4*) { return gBuildingModel.loaded ? 0 : 1; }
void SetBuildingDrawMode(int) {}
int LoadEffectModel(const char* path) { return gEffectModel.loaded ? 1 : LoadHolder(&gEffectModel, path); }
int32_t GetEffectLength(int32_t, int32_t) { return 1; }
int DrawEffect(int32_t, int32_t, int32_t, const Matrix4*, int, int32_t, float, int32_t) { return 1; }
int LoadSkyBoxModel(const char* path) { return gSkyBoxModel.loaded ? 1 : LoadHolder(&gSkyBoxModel, path); }
int DrawSkyBoxEntry(int32_t, uint32_t, const Matrix4*) { return 1; }

void ReleaseModelHolders() {
  ReleaseUnitSprites();
  FreeHolder(&gEffectModel);
  FreeHolder(&gSkyBoxModel);
  FreeHolder(&gBuildingModel);
}
