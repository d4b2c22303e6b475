/*
 * Points the map hooks at small adapters that bind the mesh functions to the global map object and
 * the range overlay; empty mesh slots are skipped on release.
 */
#include "battle/map_cursor.h"
#include "battle/map_hooks.h"
#include "battle/map_mesh.h"
#include "battle/range_overlay.h"

namespace {

void ReleaseMapMeshes() {
  for (MapMesh*& slot : gMapObject.meshes) MapMeshRelease(&slot);
}
int BuildOverlayMesh() { return OverlayBuild(&gMapObject); }
void ReleaseOverlayMesh() { MapMeshRelease(&gRangeOverlay.mesh); }

}  // namespace

void InstallMapMeshHooks() {
  gMapHooks.releaseMeshes = ReleaseMapMeshes;
  gMapHooks.overlayBuild = BuildOverlayMesh;
  gMapHooks.overlayRelease = ReleaseOverlayMesh;
}
