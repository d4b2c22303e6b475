// The battle's three layer-mesh models: the building set, the skill and attack effects and the sky
// box, each loaded at most once until freed, with the small calls the battle draws and measures
// them by.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

struct LayerMeshObject;

extern LayerMeshObject gBuildingModel, gEffectModel, gSkyBoxModel;

int LoadBuildingModel(const char* path);
void FreeBuildingModel();
int32_t GetBuildingGroupCount();
// The smallest and largest corners of the entry's box; 0 when no model is loaded or the box is not
// valid.
int GetBuildingBox(int32_t group, int32_t entry, Vec3* minimum, Vec3* maximum);
int DrawBuilding(int32_t tick, int32_t group, int32_t entry, const Matrix4* world);
void SetBuildingDrawMode(int flag);
int LoadEffectModel(const char* path);
void FreeEffectModel();
// Frames of an effect entry: the length its end-marker layer carries, 1 without one.
int32_t GetEffectLength(int32_t group, int32_t entry);
// *ended becomes 1 when the entry's end marker was reached.
int DrawEffect(int32_t group, int32_t entry, int32_t tick, const Matrix4* world, int flag, int32_t* ended,
               float alpha, int32_t materialMode);
int LoadSkyBoxModel(const char* path);
int DrawSkyBoxEntry(int32_t entry, uint32_t tick, const Matrix4* world);
// At window destruction: the unit sprite sets, then the effect, sky box and building models.
void ReleaseModelHolders();
