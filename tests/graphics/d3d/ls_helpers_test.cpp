// The Ls layer's small helpers: angles, distances, the world-matrix builder, pixel packing and
// the 2D render states.
#include <gtest/gtest.h>

#include <cmath>

#include "d3d_fixture.h"
#include "graphics/d3d/ls_colors.h"
#include "graphics/d3d/ls_math.h"
#include "graphics/d3d/ls_render_states.h"
#include "platform/d3dx.h"

namespace {

// Angles lie in 0 to 360 degrees, so (1, -1) gives 315 and not -45, and the zero vector gives 0.
TEST(LsHelpers, AnglesDistancesAndPacking) {
  struct Case {
    float dx, dy, degrees;
  } cases[] = {{1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {1, -1, 315}, {0, 0, 0}};
  for (const Case& c : cases) EXPECT_NEAR(GetVectorAngle(c.dx, c.dy), c.degrees, 1e-4) << c.dx << "," << c.dy;
  const float a[3] = {1, 2, 3}, b[3] = {4, 6, 3};
  EXPECT_FLOAT_EQ(GetDistance3D(a, b), 5.0f);
  EXPECT_EQ(GetDistance3D(nullptr, b), 0.0f);
  // Packing keeps the high bits of a channel: 255, 128 and 64 become 31, 32 and 8 in 5-6-5, hence
  // 0xF800 | 0x0400 | 0x0008. With five bits for green, 128 becomes 16.
  EXPECT_EQ(PackR5G6B5(255, 128, 64), 0xFC08);
  EXPECT_EQ(PackA1R5G5B5(1, 255, 128, 64), 0xFE08);
  EXPECT_EQ(PackA1R5G5B5(0, 255, 128, 64), 0x7E08);
  EXPECT_EQ(gColorLightGray.r, 180);
  EXPECT_EQ(gColorWhite.a, 255);
}

TEST(LsHelpers, WorldMatrixRotatesXThenYThenZThenScalesThenMoves) {
  // 90 degrees about x, then about y: (0, 1, 0) goes to (0, 0, 1), then to (1, 0, 0); scaled by 2
  // and moved by (10, 20, 30).
  const float t[9] = {10, 20, 30, 90, 90, 0, 2, 2, 2};
  Matrix4 m;
  LsBuildWorldMatrix(&m, t);
  Vec3 p, up = {0, 1, 0};
  // The order of the rotations shows in the result: with y before x, the vector would end at (0,
  // 0, 1) and the point at (10, 20, 32) instead of (12, 20, 30).
  Vec3TransformCoord(&p, &up, &m);
  EXPECT_NEAR(p.x, 12.0f, 1e-5);
  EXPECT_NEAR(p.y, 20.0f, 1e-5);
  EXPECT_NEAR(p.z, 30.0f, 1e-5);
}

TEST_F(D3dTest, TwoDimensionalStatesBlendWithoutDepthLightOrCulling) {
  Set2DRenderStates();
  struct Case {
    RenderState3D state;
    uint32_t value;
  } cases[] = {{RS_ALPHABLENDENABLE, 1}, {RS_SRCBLEND, BLEND_SRCALPHA}, {RS_DESTBLEND, BLEND_INVSRCALPHA},
               {RS_LIGHTING, 0},         {RS_ZENABLE, ZB_FALSE},        {RS_CULLMODE, CULL_NONE},
               {RS_ALPHAREF, 4}};
  for (const Case& c : cases) {
    // 99 matches none of the expected values, so a query that leaves v unwritten fails.
    uint32_t v = 99;
    Device3DGetRenderState(gD3DDevice, c.state, &v);
    EXPECT_EQ(v, c.value) << c.state;
  }
  uint32_t v = 0;
  Device3DGetTextureStageState(gD3DDevice, 0, TSS_ALPHAOP, &v);
  EXPECT_EQ(v, (uint32_t)TOP_MODULATE);
  Device3DGetTextureStageState(gD3DDevice, 1, TSS_MINFILTER, &v);
  EXPECT_EQ(v, (uint32_t)TEXF_POINT);
}

}  // namespace
