/*
 * Turns the mouse position into a ray through the scene and the ray into the cell under the
 * cursor. The ray comes from the device's current projection and view transforms, so those must be
 * set before a pick. A hit counts only on a top of the floor mesh; a miss leaves the cursor hidden
 * with cell -1, -1.
 */
#include <cmath>

#include "base/input.h"
#include "base/main_window.h"
#include "battle/map_cursor.h"
#include "battle/map_mesh.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/model_camera.h"
#include "platform/d3dx.h"

int MouseRay(Matrix4* projection, Matrix4* view, Vec3* direction, Vec3* origin) {
  if (!Device3DGetTransform(gD3DDevice, TS_PROJECTION, projection)) return 0;
  // Screen to view space at depth 1: on an 800 wide screen x = 600 gives 0.5 before the division.
  // Y is negated because screen rows grow downwards.
  const float px = (2.0f * gMouse.x / gScreenWidth - 1.0f) / projection->_11;
  const float py = -(2.0f * gMouse.y / gScreenHeight - 1.0f) / projection->_22;
  if (!Device3DGetTransform(gD3DDevice, TS_VIEW, view)) return 0;
  Matrix4 m;
  if (!MatrixInverse(&m, nullptr, view)) return 0;
  *direction = {px * m._11 + py * m._21 + m._31, px * m._12 + py * m._22 + m._32, px * m._13 + py * m._23 + m._33};
  *origin = {m._41, m._42, m._43};
  // The model library picks with the same view, projection and screen size.
  SetViewProjection(&view->_11, &projection->_11, gScreenWidth, gScreenHeight);
  return 1;
}

namespace {

// The picked point on the floor mesh when the ray meets one of its tops (subset 0).
int PickTop(Mesh3D* mesh, const Vec3& origin, const Vec3& direction, Vec3* point) {
  int hit = 0;
  uint32_t face = 0;
  float u = 0, v = 0;
  if (!Mesh3DIntersect(mesh, &origin, &direction, &hit, &face, &u, &v, nullptr) || !hit) return 0;
  uint32_t* attributes = nullptr;
  if (!Mesh3DLockAttributeBuffer(mesh, LOCK_READONLY, &attributes)) return 0;
  const uint32_t subset = attributes[face];
  Mesh3DUnlockAttributeBuffer(mesh);
  // Only the face the intersection returned is checked, so a wall hit is a miss even when a top
  // lies behind it.
  if (subset != 0) return 0;
  Vec3 p[3];
  if (!Mesh3DGetFacePositions(mesh, face, p)) return 0;
  *point = {p[0].x + u * (p[1].x - p[0].x) + v * (p[2].x - p[0].x),
            p[0].y + u * (p[1].y - p[0].y) + v * (p[2].y - p[0].y),
            p[0].z + u * (p[1].z - p[0].z) + v * (p[2].z - p[0].z)};
  return 1;
}

}  // namespace

int CursorPick(MapCursor* cursor, const MapMesh* mesh, const MapObject* map) {
  Matrix4 projection, view;
  Vec3 point;
  if (!mesh || !MouseRay(&projection, &view, &cursor->rayDirection, &cursor->rayOrigin) ||
      !PickTop(mesh->mesh, cursor->rayOrigin, cursor->rayDirection, &point)) {
    cursor->cellX = cursor->cellZ = -1;
    cursor->visible = 0;
    return 0;
  }
  // floor, not a plain cast: -0.2 must become -1, while a cast would give cell 0.
  cursor->cellX = static_cast<int32_t>(std::floor(point.x));
  cursor->cellZ = static_cast<int32_t>(std::floor(point.z));
  cursor->hitHeight = point.y;
  CursorFitCell(cursor, {cursor->cellX, cursor->cellZ}, map);
  cursor->visible = 1;
  return 1;
}
