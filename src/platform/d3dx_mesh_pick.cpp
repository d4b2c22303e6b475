/*
 * Answers ray queries by solving for the hit in a triangle's barycentric coordinates. A mesh query
 * walks the faces in index order, copies each face's three corners out under a short pair of
 * locks, and keeps the hit with the smallest distance. Nothing is cached between calls, so a query
 * sees whatever the buffers hold at that moment. The single-triangle entry point runs the same
 * test and needs its five input pointers to be non-null.
 */
#include <cstring>

#include "platform/d3dx_mesh.h"

namespace {

Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Cross(const Vec3& a, const Vec3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// How far outside its edges, in barycentric units, a ray may pass and still meet a triangle: the
// edge two triangles share is then met by one of them at least, where rounding would otherwise let
// a ray through the crack between them.
constexpr float kEdgeSlack = 1e-5f;

// Ray against one triangle, both sides; t along the direction, u and v barycentric.
bool RayTriangle(const Vec3& o, const Vec3& d, const Vec3& p0, const Vec3& p1, const Vec3& p2, float* t, float* u,
                 float* v) {
  const Vec3 e1 = Sub(p1, p0), e2 = Sub(p2, p0);
  const Vec3 p = Cross(d, e2);
  const float det = Dot(e1, p);
  // A determinant near zero means the ray runs parallel to the triangle or the triangle has no
  // area. Both signs pass, which is what makes either side count.
  if (det > -1e-12f && det < 1e-12f) return false;
  const float inv = 1.0f / det;
  const Vec3 s = Sub(o, p0);
  const float uu = Dot(s, p) * inv;
  if (uu < -kEdgeSlack || uu > 1.0f + kEdgeSlack) return false;
  const Vec3 q = Cross(s, e1);
  const float vv = Dot(d, q) * inv;
  if (vv < -kEdgeSlack || uu + vv > 1.0f + kEdgeSlack) return false;
  // With corners (0,0,0), (1,0,0), (0,1,0) and a ray from (0.25,0.25,-2) along (0,0,1), det is -1,
  // u and v come to 0.25 and t to 2.
  const float tt = Dot(e2, q) * inv;
  if (tt < 0.0f) return false;
  *t = tt, *u = uu, *v = vv;
  return true;
}

}  // namespace

int IntersectTri(const Vec3* p0, const Vec3* p1, const Vec3* p2, const Vec3* origin, const Vec3* direction, float* u,
                 float* v, float* distance) {
  float t, uu, vv;
  if (!RayTriangle(*origin, *direction, *p0, *p1, *p2, &t, &uu, &vv)) return 0;
  if (u) *u = uu;
  if (v) *v = vv;
  if (distance) *distance = t;
  return 1;
}

int Mesh3DGetFacePositions(Mesh3D* mesh, uint32_t face, Vec3 out[3]) {
  if (!mesh || !out || face >= Mesh3DGetNumFaces(mesh)) return 0;
  void* vertexBits = nullptr;
  void* indexBits = nullptr;
  if (!Mesh3DLockVertexBuffer(mesh, LOCK_READONLY, &vertexBits)) return 0;
  if (!Mesh3DLockIndexBuffer(mesh, LOCK_READONLY, &indexBits)) {
    Mesh3DUnlockVertexBuffer(mesh);
    return 0;
  }
  const uint8_t* vertices = static_cast<const uint8_t*>(vertexBits);
  const uint16_t* index = static_cast<const uint16_t*>(indexBits) + (size_t)face * 3;
  const uint32_t stride = Mesh3DGetVertexSize(mesh), count = Mesh3DGetNumVertices(mesh);
  int valid = 1;
  for (int k = 0; k < 3; ++k) {
    // An index past the vertices fails the face, but the other corners are still copied, so out
    // may be partly written when 0 is returned.
    if (index[k] >= count) valid = 0;
    else std::memcpy(&out[k], vertices + (size_t)index[k] * stride, sizeof(Vec3));
  }
  Mesh3DUnlockIndexBuffer(mesh);
  Mesh3DUnlockVertexBuffer(mesh);
  return valid;
}

int Mesh3DIntersect(Mesh3D* mesh, const Vec3* origin, const Vec3* direction, int* hit, uint32_t* face, float* u,
                    float* v, float* distance) {
  if (!mesh || !origin || !direction || !hit) return 0;
  *hit = 0;
  float best = 0.0f;
  for (uint32_t f = 0; f < Mesh3DGetNumFaces(mesh); ++f) {
    Vec3 p[3];
    float t, uu, vv;
    if (!Mesh3DGetFacePositions(mesh, f, p) || !RayTriangle(*origin, *direction, p[0], p[1], p[2], &t, &uu, &vv))
      continue;
    // best means nothing until *hit is set, hence the order of the test. On equal distances the
    // lower face number stays.
    if (*hit && t >= best) continue;
    *hit = 1;
    best = t;
    if (face) *face = f;
    if (u) *u = uu;
    if (v) *v = vv;
    if (distance) *distance = t;
  }
  return 1;
}
