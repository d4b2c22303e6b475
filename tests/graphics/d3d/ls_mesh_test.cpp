// LsMesh: screen quads built in either winding, their coordinates and colours, drawing with the
// last-texture hand-over, releasing textures through the list, and the shared fade.
#include <gtest/gtest.h>

#include <cstring>

#include "d3d_fixture.h"
#include "graphics/d3d/ls_mesh.h"
#include "graphics/d3d/screen_texture.h"
#include "graphics/d3d/texture_list.h"
#include "graphics/d3d/texture_object.h"
#include "platform/clock.h"

namespace {

// Reads vertex i of a mesh as a screen vertex. This holds just for meshes in the kScreenVertexFvf
// layout with its 28-byte stride; i is not checked, and a quad has vertices 0 to 3.
const ScreenVertex& V(const LsMesh& m, int i) { return reinterpret_cast<const ScreenVertex*>(m.vertices)[i]; }

class LsMeshTest : public D3dTest {
 protected:
  // The mesh goes first because it holds counts on textures in the list, then the list, and the
  // device last. A test may have released mesh_ already, so ReleaseLsMesh has to accept a mesh it
  // has emptied.
  void TearDown() override {
    ReleaseLsMesh(&mesh_);
    ReleaseAllTextures(&list_);
    D3dTest::TearDown();
  }
  LsMesh mesh_ = {};
  TextureList list_;
};

TEST_F(LsMeshTest, ScreenQuadsFollowTheWindingFlag) {
  // Vertices run top left, bottom left, bottom right, top right. Flag 1 therefore gives triangles
  // that are clockwise on the screen (0, 2, 1), and flag 0 counter-clockwise ones (0, 1, 2).
  struct Case {
    uint32_t winding;
    uint16_t indices[6];
  } cases[] = {{1, {0, 2, 1, 0, 3, 2}}, {0, {0, 1, 2, 0, 2, 3}}};
  for (const Case& c : cases) {
    gLsContext.winding = c.winding;
    ASSERT_TRUE(CreateRHWLsMesh(&mesh_, &list_, 10, 20, 30, 40, 0.5f, nullptr));
    EXPECT_EQ(memcmp(mesh_.indices, c.indices, sizeof c.indices), 0) << c.winding;
  }
  // The winding lives in a global context shared with other tests, so it goes back to 1.
  gLsContext.winding = 1;
  EXPECT_EQ(mesh_.fvf, kScreenVertexFvf);
  EXPECT_EQ(mesh_.stride, 28u);
  EXPECT_EQ(mesh_.primitiveCount, 2u);
  EXPECT_EQ(mesh_.textureIds[0], -1);
  const float corners[4][2] = {{10, 20}, {10, 60}, {40, 60}, {40, 20}};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(V(mesh_, i).x, corners[i][0]);
    EXPECT_EQ(V(mesh_, i).y, corners[i][1]);
    EXPECT_EQ(V(mesh_, i).z, 0.5f);
    EXPECT_EQ(V(mesh_, i).rhw, 1.0f);
    EXPECT_EQ(V(mesh_, i).diffuse, 0xFFFFFFFFu);
  }
  // The move sets the top-left corner and keeps the 30 x 40 size, so vertex 2 lands at (100 + 30,
  // 200 + 40).
  MoveRHWLsMesh(&mesh_, 100, 200);
  EXPECT_EQ(V(mesh_, 2).x, 130.0f);
  EXPECT_EQ(V(mesh_, 2).y, 240.0f);
  // The arguments are red, green, blue, alpha, while the vertex stores alpha in the top byte.
  SetRHWLsMeshColor(&mesh_, 1, 2, 3, 4);
  EXPECT_EQ(V(mesh_, 3).diffuse, 0x04010203u);
}

TEST_F(LsMeshTest, CoordinatesAreClampedToTheTexture) {
  ASSERT_TRUE(CreateRHWLsMesh(&mesh_, &list_, 0, 0, 10, 10, 0, nullptr));
  // After the texture size come the left, top, right and bottom edges in texels, not a width and
  // height: v runs from 8 / 32 to 16 / 32. The u edges -8 / 64 and 128 / 64 are cut to 0 and 1.
  SetRHWLsMeshUV(&mesh_, 64, 32, -8, 8, 128, 16);  // wider than the texture
  EXPECT_EQ(V(mesh_, 0).u, 0.0f);
  EXPECT_EQ(V(mesh_, 0).v, 0.25f);
  EXPECT_EQ(V(mesh_, 2).u, 1.0f);
  EXPECT_EQ(V(mesh_, 2).v, 0.5f);
  SetRHWLsMeshUV(&mesh_, 0, 32, 0, 0, 1, 1);  // a texture without size changes nothing
  EXPECT_EQ(V(mesh_, 2).u, 1.0f);
}

TEST_F(LsMeshTest, DrawingHandsTheLastTextureOnAndReleaseGivesTexturesBack) {
  Texture3D* green = nullptr;
  // This load holds one count on the texture; the mesh created with the same name below finds the
  // same entry and raises the count to 2.
  const int32_t id = LoadTextureID(&list_, 4, 4, &green, FORMAT_A8R8G8B8, "GREEN");
  ASSERT_GE(id, 0);
  TextureObject fill;  // fill the list's texture through a borrowed object
  fill.texture = green;
  ASSERT_TRUE(TextureObjectSetInfo(&fill, nullptr, nullptr));
  ASSERT_TRUE(TextureObjectFill(&fill, nullptr, 0xFF00FF00));
  // Take the pointer back before fill goes out of scope, since the texture still belongs to the
  // list.
  fill.texture = nullptr;
  // Direct3D 9 puts pixel centres at whole coordinates, so 9.5 to 19.5 covers pixels 10 to 19
  // exactly. The plain quad covers 30 to 39 across, which leaves pixel 22 as background between
  // them.
  ASSERT_TRUE(CreateRHWLsMesh(&mesh_, &list_, 9.5f, 9.5f, 10, 10, 0, "GREEN"));
  EXPECT_EQ(mesh_.textureIds[0], id);
  EXPECT_EQ(list_.entries[id].count, 2);
  SetRHWLsMeshUV(&mesh_, 4, 4, 0, 0, 4, 4);
  LsMesh plain = {};
  ASSERT_TRUE(CreateRHWLsMesh(&plain, &list_, 29.5f, 9.5f, 10, 10, 0, nullptr));
  SetRHWLsMeshColor(&plain, 255, 0, 0, 255);
  Matrix4 world = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
  Begin();
  // The caller passes the returned texture to the next draw as the one already set. A skipped
  // mesh, hidden or null, has to return its argument unchanged, or the chain would lose track of
  // the device's state.
  Texture3D* last = DrawLsMesh(1, &mesh_, nullptr, &world);
  EXPECT_EQ(last, green);
  EXPECT_EQ(DrawLsMesh(1, &mesh_, last, &world), green);
  EXPECT_EQ(DrawLsMesh(1, &plain, last, &world), nullptr);  // no texture: none set
  mesh_.visible = 0;
  EXPECT_EQ(DrawLsMesh(1, &mesh_, last, &world), last);
  EXPECT_EQ(DrawLsMesh(1, nullptr, last, &world), last);
  End();
  Capture();
  EXPECT_EQ(Pixel(12, 12), 0x00FF00u);
  EXPECT_EQ(Pixel(32, 12), 0xFF0000u);
  EXPECT_EQ(Pixel(22, 12), 0u);
  // Only the mesh's own count is given back; the one from LoadTextureID stays until the list is
  // released.
  ReleaseLsMesh(&mesh_);
  EXPECT_EQ(list_.entries[id].count, 1);
  EXPECT_EQ(mesh_.inUse, 0u);
  EXPECT_EQ(mesh_.vertices, nullptr);
  ReleaseLsMesh(&plain);
}

// The arguments after the mesh are step, start and interval. Alpha goes 50, 150, 250 over black,
// and the next value, 350, lies outside 1 to 254, so the call returns 1 without writing it.
TEST_F(LsMeshTest, FadeStepsEveryIntervalAndEndsOutsideOneTo254) {
  ASSERT_TRUE(CreateRHWLsMesh(&mesh_, &list_, 0, 0, 10, 10, 0, nullptr));
  // With the manual clock, time moves only through ClockAdvance, so the interval checks are exact.
  // The clock is global and has to be switched back at the end.
  ClockSetManual(true, 1000);
  EXPECT_EQ(FadeRHWLsMesh(1, &mesh_, 100, 50, 10), 0);
  EXPECT_EQ(V(mesh_, 0).diffuse, 50u << 24);
  EXPECT_EQ(FadeRHWLsMesh(1, &mesh_, 100, 50, 10), 0);  // the interval has not passed
  EXPECT_EQ(V(mesh_, 0).diffuse, 50u << 24);
  ClockAdvance(10);
  EXPECT_EQ(FadeRHWLsMesh(1, &mesh_, 100, 50, 10), 0);
  EXPECT_EQ(V(mesh_, 0).diffuse, 150u << 24);
  ClockAdvance(10);
  EXPECT_EQ(FadeRHWLsMesh(1, &mesh_, 100, 50, 10), 0);
  EXPECT_EQ(V(mesh_, 0).diffuse, 250u << 24);
  ClockAdvance(10);
  EXPECT_EQ(FadeRHWLsMesh(1, &mesh_, 100, 50, 10), 1);  // 350: done, the last colour stays
  EXPECT_EQ(V(mesh_, 0).diffuse, 250u << 24);
  EXPECT_EQ(FadeRHWLsMesh(0, &mesh_, 100, 300, 10), 1);  // not running: black at the clamped start
  EXPECT_EQ(V(mesh_, 0).diffuse, 255u << 24);
  EXPECT_EQ(FadeRHWLsMesh(1, nullptr, 100, 50, 10), 1);
  ClockSetManual(false);
}

TEST(LsMeshArray, ArraysStartEmptyAndUnknownPrimitivesAreRefused) {
  LsMesh* meshes = AllocLsMeshArray(3);
  ASSERT_NE(meshes, nullptr);
  EXPECT_EQ(meshes[2].subsetCount, 1);
  EXPECT_EQ(meshes[2].vertices, nullptr);
  // Direct3D primitive types run from 1 to 6, so 7 names none.
  meshes[0].primitiveType = 7;
  EXPECT_FALSE(CreateLsMeshFVF(&meshes[0]));
  meshes[0].primitiveType = PT_LINELIST;
  // A line list takes two vertices per primitive, so four vertices make the two lines.
  meshes[0].vertexCount = 4;
  meshes[0].stride = 16;
  meshes[0].primitiveCount = 2;
  EXPECT_TRUE(CreateLsMeshFVF(&meshes[0]));
  FreeLsMeshArray(&meshes, 3);
  EXPECT_EQ(meshes, nullptr);
}

}  // namespace
