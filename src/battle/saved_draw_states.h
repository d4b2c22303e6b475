#pragma once

#include "platform/d3dx.h"
#include "platform/device3d.h"

// The device states a model or layer mesh draw may leave changed (depth test and write, culling,
// lighting, stage 0's colour operation, and with `projection` set the projection), saved before
// such a draw and put back after it.
struct SavedDrawStates {
  bool projection = false;
  uint32_t zEnable = 0, zWrite = 0, cull = 0, lighting = 0, colourOp = 0;
  Matrix4 projectionMatrix{};
};

int SaveDrawStates(Device3D* d, SavedDrawStates* s);
int RestoreDrawStates(Device3D* d, const SavedDrawStates* s);
