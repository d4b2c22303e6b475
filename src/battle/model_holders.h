// The battle's three layer-mesh models: the building set, the skill and attack effects and the sky
// box, each loaded at most once until freed, with the small calls the battle draws and measures
// them by. This build carries no layer-mesh renderer yet: loading them finds nothing to load, every
// entry then counts as absent (props of it are cleared from the cells, its boxes are invalid) and
// drawing them does nothing.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

struct LayerModelHolder {
  uint32_t loaded = 0;
  int32_t groupCount = 0;
};

extern LayerModelHolder gBuildingModel, gEffectModel, gSkyBoxModel;

int LoadBuildingModel(const char* path);
void FreeBuildingModel();
int32_t GetBuildingGroupCount();
// The entry's minimum and maximum box corners; 0 when no model is loaded or the box is not valid.
int GetBuildingBox(int32_t group, int32_t entry, Vec3* minimum, Vec3* maximum);
int DrawBuilding(int32_t tick, int32_t group, int32_t entry, const Matrix4* world);
void SetBuildingDrawMode(int flag);
int LoadEffectModel(const char* path);
// Frames of an effect entry; 1 without a length.
int32_t GetEffectLength(int32_t group, int32_t entry);
int DrawEffect(int32_t group, int32_t entry, int32_t tick, const Matrix4* world, int flag, int32_t time, float alpha,
               int32_t materialMode);
int LoadSkyBoxModel(const char* path);
int DrawSkyBoxEntry(int32_t entry, uint32_t tick, const Matrix4* world);
// At window destruction: the unit sprite sets, then the effect, sky box and building models.
void ReleaseModelHolders();
