/*
 * Checks that marks on the range overlay become textured quads lying on the map's corner heights.
 * OverlayReset sizes the mark grid, OverlaySetMark fills it, and OverlayBuildMesh or OverlayBuild
 * turns it into gRangeOverlay.mesh, which ReadMesh copies back. The map cells have to exist before
 * a build, because the heights and the split of each quad come from them.
 */
#include <gtest/gtest.h>

#include "battle/map_cursor.h"
#include "battle/map_hooks.h"
#include "battle/range_overlay.h"
#include "map_mesh_fixture.h"

namespace {

struct RangeOverlayMeshTest : MapMeshFixture {
  // Copied while the fixture object is constructed, before SetUp installs the mesh hooks.
  MapHooks oldHooks = gMapHooks;
  void SetUp() override {
    MapMeshFixture::SetUp();
    InstallMapMeshHooks();
  }
  void TearDown() override {
    // Has to run while the mesh hooks are still installed, since the overlay's mesh is released
    // through them.
    OverlayClear();
    gMapHooks = oldHooks;
    MapMeshFixture::TearDown();
  }
};

TEST_F(RangeOverlayMeshTest, MarkedCellsBecomeQuadsOnTheirCornersInTheMarksFrame) {
  MakeCells(3, 3);
  MapCell& c = Cell(1, 2);
  const float heights[4] = {0.5f, 1.0f, 1.5f, 2.0f};
  for (int i = 0; i < 4; i++) c.heights[i] = heights[i];
  c.diagonal = 1;
  ASSERT_TRUE(OverlayReset(3, 3));
  OverlaySetMark(2, 0, 10);
  OverlaySetMark(1, 2, 14);
  ASSERT_TRUE(OverlayBuildMesh());
  ASSERT_NE(gRangeOverlay.mesh, nullptr);
  const MeshView m = ReadMesh(gRangeOverlay.mesh);
  ASSERT_EQ(m.vertices.size(), 8u);
  EXPECT_EQ(m.Faces(0), 4u);

  // Storage order: (2, 0) first, then (1, 2).
  EXPECT_FLOAT_EQ(m.vertices[0].x, 2.0f);
  EXPECT_FLOAT_EQ(m.vertices[0].z, 0.0f);
  EXPECT_FLOAT_EQ(m.vertices[0].u, 2 / 8.0f);  // frame 10: column 2, row 1
  EXPECT_FLOAT_EQ(m.vertices[0].v, 1 / 8.0f);
  const FloorVertex* v = &m.vertices[4];
  const float x[4] = {1, 1, 2, 2}, z[4] = {2, 3, 3, 2};
  // Mark 14 is column 6, row 1 of eight columns: u runs from 6/8 to 7/8, v from 1/8 to 2/8.
  const float u[4] = {0.75f, 0.75f, 0.875f, 0.875f}, fv[4] = {0.125f, 0.25f, 0.25f, 0.125f};
  for (int i = 0; i < 4; i++) {
    EXPECT_FLOAT_EQ(v[i].x, x[i]);
    EXPECT_FLOAT_EQ(v[i].y, heights[i]);
    EXPECT_FLOAT_EQ(v[i].z, z[i]);
    EXPECT_FLOAT_EQ(v[i].u, u[i]);
    EXPECT_FLOAT_EQ(v[i].v, fv[i]);
    EXPECT_FLOAT_EQ(v[i].ny, 1.0f);
  }
  // The second cell splits along its 1-3 diagonal, as its top does.
  const uint16_t faces[6] = {7, 4, 5, 7, 5, 6};
  // The second quad owns vertices 4 to 7, so these are the faces {3, 0, 1, 3, 1, 2} plus 4.
  for (int i = 0; i < 6; i++) EXPECT_EQ(m.indices[6 + i], faces[i]);

  OverlayClear();  // releases the mesh through the hook
  EXPECT_EQ(gRangeOverlay.mesh, nullptr);
}

TEST_F(RangeOverlayMeshTest, NothingMarkedOrAnotherMapSizeLeavesNoMesh) {
  MakeCells(2, 2);
  ASSERT_TRUE(OverlayReset(2, 2));
  // Having nothing to draw counts as success, so the result alone does not tell whether a mesh
  // exists.
  EXPECT_TRUE(OverlayBuild(&gMapObject));
  EXPECT_EQ(gRangeOverlay.mesh, nullptr);

  OverlaySetMark(0, 0, 9);
  ASSERT_TRUE(OverlayBuild(&gMapObject));
  ASSERT_NE(gRangeOverlay.mesh, nullptr);
  // A new map of another size: the old marks belong to the old map and are cleared.
  MakeCells(4, 1);
  // Both maps hold four cells, so width and height have to be compared, not the cell count.
  EXPECT_TRUE(OverlayBuild(&gMapObject));
  EXPECT_EQ(gRangeOverlay.mesh, nullptr);
  EXPECT_EQ(gRangeOverlay.width, 4u);
  EXPECT_EQ(gRangeOverlay.height, 1u);
  EXPECT_EQ(OverlayMarkAt(0, 0), 0);
}

}  // namespace
