// Quad lists: projection of billboard quads, rejection outside the view, depth order and growth.
#include <gtest/gtest.h>

#include <cstdlib>

#include "d3d_fixture.h"
#include "graphics/d3d/quad_list.h"
#include "platform/d3dx.h"

namespace {

class QuadListTest : public D3dTest {
 protected:
  void SetUp() override {
    D3dTest::SetUp();
    Matrix4 view, proj;
    const Vec3 eye = {0, 0, -20}, at = {0, 0, 0}, up = {0, 1, 0};
    MatrixLookAtLH(&view, &eye, &at, &up);
    MatrixPerspectiveFovLH(&proj, 0.7853982f, 800.0f / 600.0f, 1.0f, 100.0f);
    Device3DSetTransform(gD3DDevice, TS_VIEW, &view);
    Device3DSetTransform(gD3DDevice, TS_PROJECTION, &proj);
    ASSERT_TRUE(QuadListInit(&list_, 7, 8));
  }
  int Add(float x, float z, uint32_t tag) {
    Matrix4 world;
    MatrixTranslation(&world, x, 0, z);
    return QuadListAdd(&list_, 1.0f, -1.0f, 3.0f, tag, 2, 3, 4, 5, &world, 6);
  }
  QuadList list_;
};

TEST_F(QuadListTest, ProjectsKeepsTheAspectAndRejectsQuadsOutsideTheView) {
  EXPECT_EQ(list_.value1, 7u);
  EXPECT_EQ(list_.capacity, 50);
  ASSERT_TRUE(Add(0, 0, 1));
  const QuadRecord& q = list_.records[0];
  // Two units wide and three high: on screen the height is 1.5 times the width.
  const float width = q.topRight[0] - q.topLeft[0];
  EXPECT_NEAR(q.bottomLeft[1] - q.topLeft[1], 1.5f * width, 1e-3);
  EXPECT_LT(q.bottomLeft[0], 400.0f);
  EXPECT_GT(q.bottomRight[0], 400.0f);
  EXPECT_NEAR(q.bottomLeft[1], 300.0f, 1e-3);  // y = 0 lies on the screen's middle row
  EXPECT_FLOAT_EQ(q.depth, (q.bottomLeft[2] + q.topLeft[2]) * 0.5f);
  EXPECT_EQ(q.values[0], 1u);  // 4th, 6th, 5th, 7th arguments
  EXPECT_EQ(q.values[1], 3u);
  EXPECT_EQ(q.values[2], 2u);
  EXPECT_EQ(q.values[3], 4u);
  EXPECT_EQ(q.extra[0], 5u);
  EXPECT_EQ(q.extra[1], 6u);
  EXPECT_TRUE(Add(-9.5f, 0, 2));     // half a unit inside the left edge (11.05 units away)
  EXPECT_FALSE(Add(-10.5f, 0, 2));   // half a unit past it
  EXPECT_FALSE(Add(0, -25.0f, 3));   // behind the eye
  EXPECT_FALSE(Add(0, 200.0f, 4));   // past the far plane
  EXPECT_EQ(list_.count, 2);
  Matrix4 world;
  MatrixIdentity(&world);
  EXPECT_FALSE(QuadListAdd(&list_, 1.0f, 1.0f, 3.0f, 0, 0, 0, 0, 0, &world, 0));  // no width
}

TEST_F(QuadListTest, SortingDrawsFarToNearAndTheListGrowsInSteps) {
  for (int i = 0; i < 60; i++) ASSERT_TRUE(Add(0, float(i % 5) * 10.0f, uint32_t(i)));
  EXPECT_EQ(list_.count, 60);
  EXPECT_EQ(list_.capacity, 60);  // 50, then (50 / 10 + 1) * 10
  qsort(list_.records, list_.count, sizeof(QuadRecord), QuadDepthCompare);
  for (int i = 1; i < list_.count; i++) EXPECT_GE(list_.records[i - 1].depth, list_.records[i].depth);
  EXPECT_EQ(list_.records[0].values[0] % 5, 4u);

  QuadList fresh;
  EXPECT_FALSE(QuadListEnsure(&fresh, 0));  // never reserved: no step to grow by
  EXPECT_FALSE(QuadListReserve(&fresh, 0, 10));
  EXPECT_FALSE(QuadListReserve(&fresh, 10, 0));
  ASSERT_TRUE(QuadListReserve(&fresh, 3, 8));
  EXPECT_EQ(fresh.capacity, 8);
  ASSERT_TRUE(QuadListReserve(&fresh, 20, 8));
  EXPECT_EQ(fresh.capacity, 24);
  ASSERT_TRUE(QuadListEnsure(&fresh, 24));
  EXPECT_EQ(fresh.capacity, 32);
}

}  // namespace
