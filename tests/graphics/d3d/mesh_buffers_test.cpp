/*
 * Checks the functions that fill a mesh's index, attribute and vertex buffers, by locking each
 * buffer afterwards and comparing its contents. One small mesh of four faces and six vertices is
 * carried through all three steps, with counts and ends that reach past its size. A second test
 * needs no device and covers arithmetic on four-float records, rotation about y and material
 * setup.
 */
#include "graphics/d3d/mesh_buffers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "d3d_fixture.h"
#include "graphics/d3d/model_helpers.h"

namespace {

class MeshBuffersTest : public D3dTest {
 protected:
  void TearDown() override {
    Mesh3DRelease(mesh_);
    D3dTest::TearDown();
  }
  Mesh3D* mesh_ = nullptr;
};

TEST_F(MeshBuffersTest, QuadsAttributesAndVerticesFillTheMesh) {
  ASSERT_TRUE(CreateMesh3DFVF(4, 6, MESH_SYSTEMMEM, FVF_XYZ | FVF_DIFFUSE, gD3DDevice, &mesh_));
  const uint16_t q0[4] = {0, 1, 2, 3}, q1[4] = {2, 3, 4, 5};
  const uint16_t* quads[2] = {q0, q1};
  MeshSetQuadIndices(mesh_, quads, 2);
  void* bits = nullptr;
  ASSERT_TRUE(Mesh3DLockIndexBuffer(mesh_, 0, &bits));
  // A quad a, b, c, d becomes the triangles a, b, c and a, c, d, so two quads fill all four faces.
  const uint16_t want[12] = {0, 1, 2, 0, 2, 3, 2, 3, 4, 2, 4, 5};
  EXPECT_EQ(std::memcmp(bits, want, sizeof want), 0);
  Mesh3DUnlockIndexBuffer(mesh_);

  uint32_t* attributes = nullptr;
  ASSERT_TRUE(Mesh3DLockAttributeBuffer(mesh_, 0, &attributes));
  // Mark face 0 so that a write to it would show.
  attributes[0] = 7;
  Mesh3DUnlockAttributeBuffer(mesh_);
  // Faces from one end up to the next take the number of the later entry: faces 1 and 2 get 1, and
  // face 3 gets 2 because 99 is cut to 4.
  const int32_t ends[3] = {1, 3, 99};
  MeshSetAttributes(mesh_, ends, 3);
  ASSERT_TRUE(Mesh3DLockAttributeBuffer(mesh_, 0, &attributes));
  EXPECT_EQ(attributes[0], 7u) << "faces before the first end are left";
  EXPECT_EQ(attributes[1], 1u);
  EXPECT_EQ(attributes[2], 1u);
  EXPECT_EQ(attributes[3], 2u) << "an end past the faces is cut to them";
  Mesh3DUnlockAttributeBuffer(mesh_);

  float vertices[6][4];
  for (int i = 0; i < 6; ++i) {
    vertices[i][0] = (float)i, vertices[i][1] = 2.0f * i, vertices[i][2] = 0;
    const uint32_t colour = 0xFF000000u | (uint32_t)i;
    // The colour must be copied as bits; assigning it to the float would convert its value.
    std::memcpy(&vertices[i][3], &colour, 4);
  }
  // The count of 100 is more than the mesh's six vertices, and the source array has just six too,
  // so the copy must stop at the mesh's size.
  MeshSetVertices(mesh_, vertices, 100);
  ASSERT_TRUE(Mesh3DLockVertexBuffer(mesh_, 0, &bits));
  EXPECT_EQ(std::memcmp(bits, vertices, sizeof vertices), 0);
  Mesh3DUnlockVertexBuffer(mesh_);
}

TEST(ModelHelpersTest, FloatRecordsRotationAndMaterial) {
  const float v[4] = {3, -1, 2, 4};
  const float same[4] = {2, 2, 2, 2};
  EXPECT_FALSE(Float4AllEqual(v));
  EXPECT_TRUE(Float4AllEqual(same));
  EXPECT_FLOAT_EQ(Float4Average(v), 2.0f);
  EXPECT_FLOAT_EQ(Float4Min(v), -1.0f);
  EXPECT_FLOAT_EQ(Float4Max(v), 4.0f);

  Vec3 in = {0, 5, 1}, out;
  // A positive angle turns +z towards +x: (0, 5, 1) becomes (1, 5, 0).
  VecRotateY(&out, &in, (float)M_PI / 2);
  EXPECT_NEAR(out.x, 1.0f, 1e-6);
  EXPECT_FLOAT_EQ(out.y, 5.0f);
  EXPECT_NEAR(out.z, 0.0f, 1e-6);
  VecRotateY(&in, &in, (float)M_PI);  // in place
  EXPECT_NEAR(in.z, -1.0f, 1e-6);

  Material3D m;
  // The first number is the alpha of diffuse and ambient; specular alpha stays 1 and the power 10
  // whatever is passed.
  MaterialSet(&m, 0.5f, 0.8f, 0.4f, 0.2f, 0.1f);
  EXPECT_FLOAT_EQ(m.diffuse.g, 0.8f);
  EXPECT_FLOAT_EQ(m.diffuse.a, 0.5f);
  EXPECT_FLOAT_EQ(m.ambient.b, 0.4f);
  EXPECT_FLOAT_EQ(m.ambient.a, 0.5f);
  EXPECT_FLOAT_EQ(m.specular.a, 1.0f);
  EXPECT_FLOAT_EQ(m.emissive.r, 0.1f);
  EXPECT_FLOAT_EQ(m.power, 10.0f);
}

}  // namespace
