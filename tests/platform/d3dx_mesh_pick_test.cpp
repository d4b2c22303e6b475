#include <gtest/gtest.h>

#include <cstring>

#include "platform/d3dx_mesh.h"
#include "platform/device3d.h"

namespace {

class MeshPickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ = Graphics3DCreate();
    ASSERT_NE(g_, nullptr);
    PresentParams3D params = {};
    params.windowed = 1;
    ASSERT_TRUE(Graphics3DCreateDevice(g_, 0, DEVTYPE_HAL, CREATE_SOFTWARE_VERTEXPROCESSING, &params, &d_));
    // Two unit triangles facing each other's way: face 0 at z = 5 (wound one way), face 1 at z = 2
    // (the other way), both over x, y in 0..1.
    ASSERT_TRUE(CreateMesh3DFVF(2, 6, MESH_MANAGED, FVF_XYZ, d_, &mesh_));
    const Vec3 vertices[6] = {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}, {0, 0, 2}, {0, 1, 2}, {1, 0, 2}};
    const uint16_t indices[6] = {0, 1, 2, 3, 4, 5};
    void* bits = nullptr;
    ASSERT_TRUE(Mesh3DLockVertexBuffer(mesh_, 0, &bits));
    std::memcpy(bits, vertices, sizeof vertices);
    Mesh3DUnlockVertexBuffer(mesh_);
    ASSERT_TRUE(Mesh3DLockIndexBuffer(mesh_, 0, &bits));
    std::memcpy(bits, indices, sizeof indices);
    Mesh3DUnlockIndexBuffer(mesh_);
  }
  void TearDown() override {
    Mesh3DRelease(mesh_);
    Device3DRelease(d_);
    Graphics3DRelease(g_);
  }
  Graphics3D* g_ = nullptr;
  Device3D* d_ = nullptr;
  Mesh3D* mesh_ = nullptr;
};

TEST_F(MeshPickTest, NearestFaceEitherSideWithBarycentrics) {
  struct Case {
    Vec3 origin, direction;
    int hit;
    uint32_t face;
    float u, v, distance;
  } cases[] = {
      {{0.25f, 0.5f, 0}, {0, 0, 1}, 1, 1, 0.5f, 0.25f, 2.0f},   // face 1 first, whatever its winding
      {{0.25f, 0.5f, 10}, {0, 0, -2}, 1, 0, 0.25f, 0.5f, 2.5f},  // from behind: face 0, in direction units
      {{0.8f, 0.8f, 0}, {0, 0, 1}, 0, 0, 0, 0, 0},              // outside both triangles
      {{0.25f, 0.5f, 3}, {0, 0, 1}, 1, 0, 0.25f, 0.5f, 2.0f},   // face 1 lies behind the origin
  };
  for (const Case& c : cases) {
    int hit = -1;
    uint32_t face = 99;
    float u = -1, v = -1, distance = -1;
    ASSERT_TRUE(Mesh3DIntersect(mesh_, &c.origin, &c.direction, &hit, &face, &u, &v, &distance));
    EXPECT_EQ(hit, c.hit);
    if (!c.hit) continue;
    EXPECT_EQ(face, c.face);
    EXPECT_NEAR(u, c.u, 1e-5f);
    EXPECT_NEAR(v, c.v, 1e-5f);
    EXPECT_NEAR(distance, c.distance, 1e-5f);
  }
  int hit = 0;
  const Vec3 o = {0, 0, 0};
  EXPECT_FALSE(Mesh3DIntersect(nullptr, &o, &o, &hit, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace

// Rays from far away aimed at points of the edge two triangles share (a floor cell's diagonal)
// meet one of the two: rounding never lets a ray through between them.
TEST(RayTriangle, TheSharedEdgeOfTwoTrianglesLetsNoRayThrough) {
  const Vec3 corner[4] = {{12, 0, 0}, {11, 0, 0}, {11, 0, 1}, {12, 0, 1}};  // diagonal 0-2
  const Vec3 eyes[] = {{-45.4855309f, 52.9006767f, -45.4855309f}, {60.1f, 35.0f, -52.6f}, {-13.9f, 83.9f, 17.6f},
                       {11.5f, 9.7f, -25.3f}};
  int missed = 0, rays = 0;
  for (const Vec3& eye : eyes)
    for (int i = 0; i <= 400; ++i) {
      const float f = i / 400.0f;
      const Vec3 target = {12.0f - f, 0.0f, f};
      const Vec3 direction = {target.x - eye.x, target.y - eye.y, target.z - eye.z};
      float u, v, distance;
      ++rays;
      if (!IntersectTri(&corner[0], &corner[1], &corner[2], &eye, &direction, &u, &v, &distance) &&
          !IntersectTri(&corner[0], &corner[2], &corner[3], &eye, &direction, &u, &v, &distance))
        ++missed;
    }
  EXPECT_EQ(missed, 0) << "of " << rays;
  // The same ray the floor once let through, exactly.
  const Vec3 eye = eyes[0], direction = {0.638223171f, -0.587785244f, 0.505899668f};
  float u, v, distance;
  EXPECT_TRUE(IntersectTri(&corner[0], &corner[1], &corner[2], &eye, &direction, &u, &v, &distance) ||
              IntersectTri(&corner[0], &corner[2], &corner[3], &eye, &direction, &u, &v, &distance));
}
