// LsContext: the context of the Ls drawing layer, shared by the strategy screens' textures and
// meshes and the model library. Only the fields the texture list and the meshes read are here; the
// model library's initialisation (LsInitLibrary) fills them and adds the camera fields it needs.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

struct LsContext {
  Device3D* device;   // every Ls drawing call goes to this device
  uint32_t winding;   // 1 = standard left-handed conventions (the program's only value); 0 mirrored
  char dataPath[260]; // folder prefix of textures loaded by name
};

extern LsContext gLsContext;  // all zero at start except winding = 1
