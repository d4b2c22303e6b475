// Directions, steps between cells and the derived blocked cells and step masks.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/map_height.h"
#include "battle/map_hooks.h"
#include "map_fixture.h"

namespace {

struct MapRulesTest : MapFixture {};

TEST_F(MapRulesTest, CellDirectionNumbersClockwiseFromPlusZ) {
  const struct {
    CellPoint to;
    int direction;
  } cases[] = {{{0, 1}, 0}, {{1, 1}, 1}, {{1, 0}, 2},  {{1, -1}, 3}, {{0, -1}, 4}, {{-1, -1}, 5},
               {{-1, 0}, 6}, {{-1, 1}, 7}, {{0, 0}, 4}, {{3, 7}, 1},  {{-5, 0}, 6}, {{-2, 9}, 7}};
  for (const auto& c : cases) EXPECT_EQ(CellDirection({0, 0}, c.to), c.direction) << c.to.x << "," << c.to.z;
  for (int d = 0; d < 8; d++) EXPECT_EQ(CellDirection({5, 5}, {5 + kDirectionDx[d], 5 + kDirectionDz[d]}), d);
}

TEST_F(MapRulesTest, StepsCompareOnlyTheSharedCorners) {
  MakeMap(3, 3);
  // The centre cell rises toward +x: corners 2 and 3 (x+1) are 0.9 higher than corners 0 and 1.
  MapCell& centre = Cell(1, 1);
  centre.heights[2] = centre.heights[3] = 0.9f;
  const struct {
    float east[4];  // corner heights of cell (2, 1)
    int canStep;
  } cases[] = {
      {{0.9f, 0.9f, 0.9f, 0.9f}, 1},  // level with the shared edge
      {{1.899f, 1.899f, 5, 5}, 1},    // only the shared edge counts, its far side may be steep
      {{1.9f, 0.9f, 0.9f, 0.9f}, 0},  // exactly 1.0 apart is refused
      {{-0.1f, 0.9f, 0.9f, 0.9f}, 0},
  };
  for (const auto& c : cases) {
    std::copy(std::begin(c.east), std::end(c.east), Cell(2, 1).heights);
    Cell(2, 1).blocked = 0;
    EXPECT_EQ(MapCanStep(1, 1, 2, 1), c.canStep) << c.east[0];
  }
  // Diagonal steps compare the one shared corner: corner 2 of (1,1) with corner 0 of (2,2).
  SetHeight(2, 2, 1.8f);
  EXPECT_EQ(MapCanStep(1, 1, 2, 2), 1);
  SetHeight(2, 2, 1.9f);
  EXPECT_EQ(MapCanStep(1, 1, 2, 2), 0);
  // A blocked or outside target is refused; a blocked source may be left.
  Cell(0, 1).blocked = 1;
  EXPECT_EQ(MapCanStep(1, 1, 0, 1), 0);
  EXPECT_EQ(MapCanStep(0, 1, 0, 0), 1);
  EXPECT_EQ(MapCanStep(0, 0, -1, 0), 0);
  EXPECT_EQ(MapCanStep(0, 0, 0, 3), 0);
}

TEST_F(MapRulesTest, DeriveMarksSteepWaterTreesAndBorders) {
  MakeMapOf({
      "....",
      ".T#.",
      "....",
  });
  Cell(3, 0).heights[2] = 1.0f;  // spans exactly 1.0: blocked
  Cell(0, 0).heights[2] = 0.999f;
  gSimWaterNumber = 1;
  gSimWaterLevel = -0.5f;
  Cell(3, 2).heights[0] = -0.6f;
  MapDeriveCells();
  EXPECT_EQ(Cell(1, 1).blocked, 2);
  EXPECT_EQ(Cell(2, 1).blocked, 1);
  EXPECT_EQ(Cell(3, 0).blocked, 1);
  EXPECT_EQ(Cell(0, 0).blocked, 0);
  EXPECT_EQ(Cell(3, 2).blocked, 1);
  // A blocked cell draws only its +z and -x edges toward free cells (before the border bits).
  EXPECT_EQ(Cell(1, 1).stepMask, 0x01 | 0x40);
  EXPECT_EQ(Cell(2, 1).stepMask, 0x01);  // its -x neighbour is the tree
  // A free inner cell blocks the steps into its blocked neighbours.
  // (1, 2) on the top row: off-map +z steps, the '#' at direction 3 and the tree at 4.
  EXPECT_EQ(Cell(1, 2).stepMask, 0x01 | 0x02 | 0x08 | 0x10 | 0x80);
  // Border bits: corner (0, 0) gets the column-0 and row-0 bits.
  EXPECT_EQ(Cell(0, 0).stepMask & 0xF8, 0xF8);
  EXPECT_EQ(Cell(3, 2).stepMask & 0x8F, 0x8F);
}

TEST_F(MapRulesTest, BuildingBoxesBlockTheirTurnedRectangleInsideTheMap) {
  MakeMap(5, 4);
  gMapHooks.buildingBox = [](uint32_t id, Vec3* lo, Vec3* hi) {
    if (id != 3) return 0;
    *lo = {-1.5f, 0, -0.5f};
    *hi = {2.5f, 1, 1.5f};
    return 1;
  };
  Cell(0, 1).propKind = 2;
  Cell(0, 1).propId = 3;
  Cell(4, 3).propKind = 2;
  Cell(4, 3).propId = 9;  // no box: nothing
  MapDeriveCells();
  gMapHooks.buildingBox = nullptr;
  int blocked = 0;
  for (int z = 0; z < 4; z++)
    for (int x = 0; x < 5; x++) blocked += Cell(x, z).blocked == 2;
  // x from trunc(-1.5) = -1 -> clamped 0 to 2, z from 1 + 0 to 1 + 1.
  EXPECT_EQ(blocked, 6);
  EXPECT_EQ(Cell(2, 2).blocked, 2);
  EXPECT_EQ(Cell(3, 2).blocked, 0);
}

TEST_F(MapRulesTest, HeightFollowsTheCellsDiagonal) {
  MakeMap(2, 2);
  Cell(0, 0).heights[1] = Cell(0, 0).heights[2] = 1.0f;  // heights (0, 1, 1, 0)
  EXPECT_FLOAT_EQ(MapHeightAt(&gMapObject, 0.5f, 0.5f), 0.5f);
  Cell(1, 1).heights[0] = 3.0f;
  for (int diagonal = 0; diagonal < 2; diagonal++) {
    Cell(1, 1).diagonal = static_cast<uint8_t>(diagonal);
    EXPECT_FLOAT_EQ(MapHeightAt(&gMapObject, 1.0f, 1.0f), 3.0f);
  }
  // Corner 2 up: on the 0-2 split the centre sees half of it, on the 1-3 split none.
  SetHeight(0, 1, 0.0f);
  Cell(0, 1).heights[2] = 2.0f;
  Cell(0, 1).diagonal = 0;
  EXPECT_FLOAT_EQ(MapHeightAt(&gMapObject, 0.5f, 1.5f), 1.0f);
  Cell(0, 1).diagonal = 1;
  EXPECT_FLOAT_EQ(MapHeightAt(&gMapObject, 0.5f, 1.5f), 0.0f);
}

}  // namespace

namespace {

TEST(MapTruncTest, DamagedValuesSaturate) {
  const struct {
    double value;
    int32_t whole;
  } cases[] = {{-2.7, -2}, {2.7, 2}, {1e30, INT32_MAX}, {-1e30, INT32_MIN}, {std::nan(""), 0}};
  for (const auto& c : cases) EXPECT_EQ(MapTrunc(c.value), c.whole) << c.value;
}

}  // namespace
