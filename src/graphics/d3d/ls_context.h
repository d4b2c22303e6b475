// LsContext: the context of the Ls drawing layer and the model library, shared by the strategy
// screens' textures and meshes, the X models and the layer meshes. LsInitLibrary fills it; it keeps
// pointing at the caller's matrices and viewport, which a layer mesh's camera layer may change.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

constexpr uint32_t kLsPathSize = 260;

struct LsContext {
  Device3D* device;        // every Ls drawing call goes to this device
  Matrix4* projection;     // the caller's current projection
  const Viewport3D* viewport;  // the caller's viewport: its width and height give the layer camera's aspect
  Matrix4* view;           // the caller's current view
  uint32_t winding;        // 1 = standard left-handed conventions (the program's only value); 0 mirrored
  char basePath[kLsPathSize];  // stored, not read
  char dataPath[kLsPathSize];  // folder prefix of textures, flip-book sprites and layer meshes loaded by name
};

extern LsContext gLsContext;  // all zero at start except winding = 1

// Fills gLsContext; the two paths are copied (cut to fit, always terminated); null paths are empty.
void LsInitLibrary(Device3D* device, Matrix4* projection, const Viewport3D* viewport, Matrix4* view,
                   uint32_t winding, const char* basePath, const char* dataPath);
