/*
 * Holds one mark byte per map cell and the mesh that shows them. OverlayReset sizes and clears the
 * grid, the setters write marks, and OverlayBuildMesh then has a hook in gMapHooks build the mesh.
 * Setting a mark does not touch the mesh, so the build has to come after the last mark.
 */
#include "battle/range_overlay.h"

#include <cstdlib>
#include <cstring>

#include "battle/grid_search.h"
#include "battle/map_data.h"
#include "battle/map_hooks.h"
#include "graphics/d3d/model_helpers.h"
#include "platform/d3dx.h"

RangeOverlay gRangeOverlay;

RangeOverlay::~RangeOverlay() { std::free(marks); }

int OverlayReset(uint32_t width, uint32_t height) {
  RangeOverlay& o = gRangeOverlay;
  // The material and world matrix do not depend on the marks, so they are set only when the grid
  // is made.
  if (width != o.width || height != o.height || !o.marks) {
    if (!ByteGridMake(&o.marks, &o.width, &o.height, &o.bytes, width, height)) return 0;
    MaterialSet(&o.material, 0.3f, 1.0f, 1.0f, 1.0f, 1.0f);
    MatrixIdentity(&o.world);
  }
  OverlayClear();
  return 1;
}

void OverlayClear() {
  if (gRangeOverlay.marks) std::memset(gRangeOverlay.marks, 0, gRangeOverlay.bytes);
  OverlayReleaseMesh();
}

void OverlayReleaseMesh() {
  if (gRangeOverlay.mesh && gMapHooks.overlayRelease) gMapHooks.overlayRelease();
  gRangeOverlay.mesh = nullptr;
}

int OverlayMarkFromBytes(const uint8_t* src, uint32_t count, uint8_t value) {
  if (!src || !gRangeOverlay.marks || count != gRangeOverlay.bytes || value == 0) return 0;
  for (uint32_t i = 0; i < count; i++) gRangeOverlay.marks[i] = src[i] ? value : 0;
  return 1;
}

uint8_t OverlayMarkAt(int32_t x, int32_t z) {
  const RangeOverlay& o = gRangeOverlay;
  // As unsigned numbers negative coordinates become very large, so one comparison per axis rejects
  // both ends.
  if (!o.marks || static_cast<uint32_t>(x) >= o.width || static_cast<uint32_t>(z) >= o.height) return 0;
  return o.marks[static_cast<size_t>(z) * o.width + x];
}

void OverlaySetMark(int32_t x, int32_t z, uint8_t value) {
  const RangeOverlay& o = gRangeOverlay;
  if (!o.marks || static_cast<uint32_t>(x) >= o.width || static_cast<uint32_t>(z) >= o.height) return;
  o.marks[static_cast<size_t>(z) * o.width + x] = value;
}

void OverlayMarkList(const int32_t (*points)[2], int32_t last, uint8_t value) {
  for (int32_t i = 0; i <= last; i++) OverlaySetMark(points[i][0], points[i][1], value);
}

// Without a hook this still reports success, so the marks can be used with no mesh.
int OverlayBuildMesh() { return gMapHooks.overlayBuild ? gMapHooks.overlayBuild() : 1; }
