// The Ls layer's context.
#include "graphics/d3d/ls_context.h"

#include <cstdio>

// Holds the one context that the Ls code reads; LsInitLibrary stores the device, matrix and
// viewport pointers as given, so those objects must outlive their use, while both paths are copied
// into the context.
LsContext gLsContext = {nullptr, nullptr, nullptr, nullptr, 1, {}, {}};

void LsInitLibrary(Device3D* device, Matrix4* projection, const Viewport3D* viewport, Matrix4* view,
                   uint32_t winding, const char* basePath, const char* dataPath) {
  gLsContext.device = device;
  gLsContext.projection = projection;
  gLsContext.viewport = viewport;
  gLsContext.view = view;
  gLsContext.winding = winding;
  std::snprintf(gLsContext.basePath, sizeof gLsContext.basePath, "%s", basePath ? basePath : "");
  std::snprintf(gLsContext.dataPath, sizeof gLsContext.dataPath, "%s", dataPath ? dataPath : "");
}
