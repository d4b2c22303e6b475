#include <gtest/gtest.h>

#include <cmath>

#include "battle/map_mesh.h"
#include "map_mesh_fixture.h"

namespace {

using MapMeshTest = MapMeshFixture;

constexpr float kInvSqrt3 = 0.57735027f;

Vec3 Position(const FloorVertex& v) { return {v.x, v.y, v.z}; }

// The side a face shows under the battle's culling: clockwise on screen is the front.
Vec3 FrontNormal(const MeshView& m, uint32_t face) {
  const Vec3 p0 = Position(m.vertices[m.indices[face * 3]]), p1 = Position(m.vertices[m.indices[face * 3 + 1]]),
             p2 = Position(m.vertices[m.indices[face * 3 + 2]]);
  const Vec3 a = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z}, b = {p2.x - p0.x, p2.y - p0.y, p2.z - p0.z};
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

TEST_F(MapMeshTest, FlatMapHasTopsAndSkirtSharingAlongEachSide) {
  MakeCells(3, 2);
  Cell(1, 1).floorTile = 5;  // column 1, row 1
  ASSERT_TRUE(MapRebuild());
  ASSERT_NE(gMapObject.meshes[0], nullptr);
  EXPECT_EQ(gMapObject.meshes[1], nullptr);  // no layer tiles: the slots stay empty
  EXPECT_EQ(gMapObject.meshes[2], nullptr);
  const MeshView m = ReadMesh(gMapObject.meshes[0]);
  EXPECT_EQ(m.vertices.size(), 4u * 6 + 4 * (3 + 2) + 8);
  EXPECT_EQ(m.attributes.size(), 2u * (6 + 2 * (3 + 2)));
  EXPECT_EQ(m.Faces(0), 12u);
  EXPECT_EQ(m.Faces(1), 0u);
  EXPECT_EQ(m.Faces(2), 20u);

  // Cell (1, 1) is the fifth top: its corners in tile 5 at column 1, row 1 of the tile.
  const FloorVertex* top = &m.vertices[4 * 4];
  EXPECT_FLOAT_EQ(top[0].x, 1.0f);
  EXPECT_FLOAT_EQ(top[0].z, 1.0f);
  EXPECT_FLOAT_EQ(top[2].x, 2.0f);
  EXPECT_FLOAT_EQ(top[2].z, 2.0f);
  EXPECT_FLOAT_EQ(top[0].u, 0.25f + 32.5f / 512);
  EXPECT_FLOAT_EQ(top[0].v, 0.25f + 95.5f / 512);
  EXPECT_FLOAT_EQ(top[2].u, 0.25f + 64.0f / 512);
  EXPECT_FLOAT_EQ(top[2].v, 0.25f + 64.0f / 512);
  EXPECT_FLOAT_EQ(top[1].ny, 1.0f);
  for (size_t i = 24; i < m.vertices.size(); i++) EXPECT_TRUE(m.vertices[i].y == 0.0f || m.vertices[i].y == -1.0f);
}

TEST_F(MapMeshTest, RaisedCellGetsWallsAndEveryFaceShowsItsNormalSide) {
  MakeCells(2, 2);
  Raise(1, 1, 1.0f);
  Cell(1, 1).floorTile = 6;  // column 2, row 1: the higher cell gives both walls its tile
  ASSERT_TRUE(MapRebuild());
  const MeshView m = ReadMesh(gMapObject.meshes[0]);
  EXPECT_EQ(m.Faces(0), 8u);
  EXPECT_EQ(m.Faces(1), 4u);  // one z-wall, one x-wall
  EXPECT_EQ(m.Faces(2), 16u);
  // Tops 16, walls 8; the skirt makes a second top vertex where the raised cell meets its
  // neighbour on the z = 2 and x = 2 sides.
  EXPECT_EQ(m.vertices.size(), 16u + 8 + (6 + 7 + 6 + 7));

  const FloorVertex* zWall = &m.vertices[16];  // (1, lower c1), (1, upper c0), (2, upper c3), (2, lower c2)
  EXPECT_FLOAT_EQ(zWall[0].y, 0.0f);
  EXPECT_FLOAT_EQ(zWall[1].y, 1.0f);
  EXPECT_FLOAT_EQ(zWall[0].z, 1.0f);
  EXPECT_FLOAT_EQ(zWall[0].nz, -1.0f);
  EXPECT_FLOAT_EQ(zWall[1].u, 0.5f + 32.0f / 512);
  EXPECT_FLOAT_EQ(zWall[2].u, 0.5f + 64.0f / 512);
  EXPECT_FLOAT_EQ(zWall[1].v, 0.25f + (127.0f - 31.5f) / 512);
  EXPECT_FLOAT_EQ(zWall[0].v, 0.25f + 127.0f / 512);
  const FloorVertex* xWall = &m.vertices[20];
  EXPECT_FLOAT_EQ(xWall[0].x, 1.0f);
  EXPECT_FLOAT_EQ(xWall[0].nx, -1.0f);

  for (uint32_t f = 0; f < m.attributes.size(); f++) {
    const Vec3 front = FrontNormal(m, f);
    const FloorVertex& v = m.vertices[m.indices[f * 3]];
    EXPECT_GT(front.x * v.nx + front.y * v.ny + front.z * v.nz, 0.0f) << "face " << f;
  }
}

TEST_F(MapMeshTest, SaddleSplitsAlongTheCellsDiagonal) {
  struct Case {
    uint8_t diagonal;
    uint16_t faces[6];
    int corner;  // a corner that belongs to one triangle only
    Vec3 normal;
  } cases[] = {
      {0, {0, 1, 2, 0, 2, 3}, 1, {-kInvSqrt3, kInvSqrt3, kInvSqrt3}},
      {0, {0, 1, 2, 0, 2, 3}, 3, {kInvSqrt3, kInvSqrt3, -kInvSqrt3}},
      {1, {3, 0, 1, 3, 1, 2}, 2, {-kInvSqrt3, kInvSqrt3, -kInvSqrt3}},
      {1, {3, 0, 1, 3, 1, 2}, 0, {kInvSqrt3, kInvSqrt3, kInvSqrt3}},
  };
  for (const Case& c : cases) {
    MakeCells(1, 1);
    MapCell& cell = Cell(0, 0);
    cell.heights[0] = cell.heights[2] = 1.0f;
    cell.diagonal = c.diagonal;
    ASSERT_TRUE(MapRebuild());
    const MeshView m = ReadMesh(gMapObject.meshes[0]);
    for (int i = 0; i < 6; i++) EXPECT_EQ(m.indices[i], c.faces[i]) << "diagonal " << int(c.diagonal);
    const FloorVertex& v = m.vertices[c.corner];
    EXPECT_NEAR(v.nx, c.normal.x, 1e-5f) << "corner " << c.corner;
    EXPECT_NEAR(v.ny, c.normal.y, 1e-5f) << "corner " << c.corner;
    EXPECT_NEAR(v.nz, c.normal.z, 1e-5f) << "corner " << c.corner;
  }
}

TEST_F(MapMeshTest, SlopingNeighboursShareNormalsFlatCellsKeepTheirOwn) {
  MakeCells(3, 1);
  Cell(1, 0).heights[2] = Cell(1, 0).heights[3] = 1.0f;  // cell 1 rises towards +x
  Cell(2, 0).heights[0] = Cell(2, 0).heights[1] = 1.0f;  // cell 2 falls towards +x
  Cell(2, 0).heights[2] = Cell(2, 0).heights[3] = 0.5f;
  ASSERT_TRUE(MapRebuild());
  const MeshView m = ReadMesh(gMapObject.meshes[0]);
  const FloorVertex &flat = m.vertices[3], &left = m.vertices[4 + 3], &right = m.vertices[8 + 0];
  EXPECT_FLOAT_EQ(flat.ny, 1.0f);  // cell 0's corner 3 takes nothing from cell 1
  EXPECT_NEAR(left.nx, right.nx, 1e-6f);
  EXPECT_NEAR(left.ny, right.ny, 1e-6f);
  EXPECT_NEAR(left.nz, right.nz, 1e-6f);
  EXPECT_NEAR(left.nx * left.nx + left.ny * left.ny + left.nz * left.nz, 1.0f, 1e-5f);
  EXPECT_LT(left.nx, 0.0f);  // the sum of a rise of 1 and a fall of 0.5 still leans back
}

TEST_F(MapMeshTest, SixteenBitLimitAllowsTheLastQuadAndRefusesOneMore) {
  // 5 x 2339 flat cells and their skirt: 16383 quads, whose 4 x 16383 = 65532 vertices is the
  // estimate checked (the skirt really shares down to fewer).
  MakeCells(5, 2339);
  ASSERT_TRUE(MapRebuild());
  EXPECT_EQ(Mesh3DGetNumFaces(gMapObject.meshes[0]->mesh), 2u * 16383);
  EXPECT_TRUE(BoxTitles().empty());
  Cell(0, 0).heights[1] = 0.5f;  // one z-wall more
  EXPECT_FALSE(MapRebuild());
  EXPECT_EQ(gMapObject.meshes[0], nullptr);
  EXPECT_EQ(BoxTitles(), std::vector<std::string>{"■MapMake"});
}

TEST_F(MapMeshTest, LayerMasksFromNeighboursAndEdgeFlags) {
  MakeCells(3, 3);
  Cell(1, 1).layerTile[0] = 2;
  Cell(2, 2).layerTile[0] = 2;  // +x+z neighbour of the centre: bit 1
  Cell(1, 2).layerTile[0] = 3;  // another tile: no bit
  Cell(2, 1).layerEdge[0] = 1;  // the +x edge continues at row 1
  MapLayerMasks();
  EXPECT_EQ(Cell(1, 1).layerMask[0], 0x02);
  // Column 2's outside neighbours are clamped back into column 2, so the edge flag of (2, 1) is
  // bit 2 of (2, 1) itself (even without a tile), bit 1 of (2, 0) and bit 3 of (2, 2).
  EXPECT_EQ(Cell(2, 2).layerMask[0], 0x20 | 0x08);
  EXPECT_EQ(Cell(2, 1).layerMask[0], 0x04);
  EXPECT_EQ(Cell(2, 0).layerMask[0], 0x02);
  EXPECT_EQ(Cell(0, 0).layerMask[0], 0);
}

TEST_F(MapMeshTest, OverlayTopTakesItsMaskCell) {
  struct Case {
    bool allNine;
    uint8_t mask;
  } cases[] = {{false, 0x00}, {true, 0xFF}};
  for (const Case& c : cases) {
    MakeCells(3, 3);
    for (int32_t z = 0; z < 3; z++)
      for (int32_t x = 0; x < 3; x++)
        if (c.allNine || (x == 1 && z == 1)) Cell(x, z).layerTile[1] = 9;
    ASSERT_TRUE(MapRebuild());
    EXPECT_EQ(gMapObject.meshes[1], nullptr);
    ASSERT_NE(gMapObject.meshes[2], nullptr);
    EXPECT_EQ(Cell(1, 1).layerMask[1], c.mask);
    const MeshView m = ReadMesh(gMapObject.meshes[2]);
    const size_t centre = c.allNine ? 4 : 0;
    const OverlayVertex* v = &m.overlay[centre * 4];
    const float u0 = (c.mask & 15) / 16.0f, v0 = (c.mask >> 4) / 16.0f;
    EXPECT_FLOAT_EQ(v[0].u0, u0 + 1.0f / 512);
    EXPECT_FLOAT_EQ(v[0].v0, v0 + 1.0f / 16 - 1.0f / 512);
    EXPECT_FLOAT_EQ(v[2].u0, u0 + 1.0f / 16 - 1.0f / 512);
    EXPECT_FLOAT_EQ(v[2].v0, v0 + 1.0f / 512);
    EXPECT_FLOAT_EQ(v[0].u1, 0.25f + 32.5f / 512);  // tile 9: column 1, row 2; x & 3 = 1
    EXPECT_FLOAT_EQ(v[0].v1, 0.5f + 95.5f / 512);
    EXPECT_EQ(m.Faces(1), 0u);
  }
}

TEST_F(MapMeshTest, OverlayWallWhereTheLayerRunsOverAStep) {
  MakeCells(1, 2);
  Cell(0, 0).layerTile[0] = Cell(0, 1).layerTile[0] = 1;
  Raise(0, 1, 1.0f);
  ASSERT_TRUE(MapRebuild());
  ASSERT_NE(gMapObject.meshes[1], nullptr);
  const MeshView m = ReadMesh(gMapObject.meshes[1]);
  EXPECT_EQ(m.Faces(0), 4u);
  EXPECT_EQ(m.Faces(1), 2u);
  // Nothing on either side: mask cell 0x11, the upper cell's corners at v-from.
  const OverlayVertex* wall = &m.overlay[8];
  EXPECT_FLOAT_EQ(wall[1].u0, 1.0f / 16 + 1.0f / 512);
  EXPECT_FLOAT_EQ(wall[1].v0, 1.0f / 16 + 1.0f / 512);
  EXPECT_FLOAT_EQ(wall[0].v0, 2.0f / 16 - 1.0f / 512);
  EXPECT_FLOAT_EQ(wall[1].y, 1.0f);
}

TEST_F(MapMeshTest, RegionMeshIsClippedLiftedAndProjectedFromAbove) {
  MakeCells(4, 4);
  Raise(2, 2, 1.0f);
  ASSERT_TRUE(MapRebuild());
  MapMesh* region = nullptr;
  const Rect3D rect = {1, 1, 5, 3};  // clipped to columns 1..3, rows 1..2
  ASSERT_TRUE(MapMakeRegion(gMapObject.cells, &rect, &region));
  const MeshView m = ReadMesh(region);
  EXPECT_EQ(m.attributes.size(), 2u * (6 + 3));  // six tops, the raised cell's three walls
  EXPECT_EQ(m.Faces(0), m.attributes.size());
  const FloorVertex& corner = m.vertices[0];  // cell (1, 1) corner 0
  EXPECT_FLOAT_EQ(corner.x, 1.0f);
  EXPECT_FLOAT_EQ(corner.y, 0.003f);
  EXPECT_FLOAT_EQ(corner.z, 1.0f);
  EXPECT_FLOAT_EQ(corner.u, 0.0f);
  EXPECT_FLOAT_EQ(corner.v, 1.0f);
  EXPECT_FLOAT_EQ(m.vertices[2].u, 0.25f);  // x = 2 of a rectangle four wide
  EXPECT_FLOAT_EQ(m.vertices[2].v, 0.5f);
  const FloorVertex& wall = m.vertices[24];
  EXPECT_EQ(wall.y == 0.0f || wall.y == 1.0f, true);  // walls are not lifted
  MapMeshRelease(&region);

  const Rect3D outside = {4, 0, 6, 2};
  EXPECT_FALSE(MapMakeRegion(gMapObject.cells, &outside, &region));
  EXPECT_EQ(region, nullptr);
  EXPECT_TRUE(BoxTitles().empty());
}

}  // namespace
