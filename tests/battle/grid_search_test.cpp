// The flood fill, the walk back along it, the movement marks and the approach search.
#include <gtest/gtest.h>

#include "battle/ai_search.h"
#include "battle/grid_search.h"
#include "battle/move_range.h"
#include "map_fixture.h"

namespace {

struct GridSearchTest : MapFixture {
  std::vector<std::string> Values() { return GridRows(gFloodWork.width, gFloodWork.height, FloodValueAt); }
  std::vector<std::pair<uint32_t, uint32_t>> Path() {
    std::vector<std::pair<uint32_t, uint32_t>> p;
    for (uint32_t i = 0; i <= gFloodWork.pathLength; i++) p.push_back({gFloodWork.path[2 * i], gFloodWork.path[2 * i + 1]});
    return p;
  }
};

int MapStep(int32_t x0, int32_t z0, int32_t x1, int32_t z1) { return MapCanStep(x0, z0, x1, z1); }

TEST_F(GridSearchTest, FillCountsDownAroundWallsAndHeights) {
  MakeMapOf({
      ".....",
      ".#3..",
      ".#...",
      ".....",
  });
  ASSERT_TRUE(FloodFill(5, 4, MapStep, 0, 1, 5));
  // The walls stay 0, and so does the plateau of height 3 that no edge climbs to.
  EXPECT_EQ(Values(), (std::vector<std::string>{
                          "321..",
                          "4....",
                          "5.1..",
                          "4321.",
                      }));
  ASSERT_TRUE(FloodFill(5, 4, MapStep, 2, 0, 1));
  EXPECT_EQ(Values()[3], "..1..");
  ASSERT_TRUE(FloodFill(5, 4, MapStep, 2, 0, 2));
  EXPECT_EQ(Values(), (std::vector<std::string>{".....", ".....", "..1..", ".121."}));
  // Without a rule walls and heights do not count.
  ASSERT_TRUE(FloodFill(5, 4, nullptr, 0, 0, 3));
  EXPECT_EQ(Values(), (std::vector<std::string>{".....", "1....", "21...", "321.."}));
}

TEST_F(GridSearchTest, PathWalksBackToTheStart) {
  MakeMapOf({
      ".....",
      ".###.",
      ".....",
  });
  ASSERT_TRUE(FloodFill(5, 3, MapStep, 0, 0, 20));
  ASSERT_TRUE(FloodPath(2, 2));
  EXPECT_EQ(Path(), (std::vector<std::pair<uint32_t, uint32_t>>{{2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}}));
  EXPECT_EQ(gFloodWork.pathLength, 4u);
  ASSERT_TRUE(FloodPath(0, 0));
  EXPECT_EQ(gFloodWork.pathLength, 0u);
  EXPECT_EQ(gFloodWork.path[0], 0u);
  ASSERT_TRUE(FloodPath(2, 1));  // a wall the fill never reached
  EXPECT_EQ(gFloodWork.pathLength, 0u);
  EXPECT_EQ(gFloodWork.path[0], 0u);
  EXPECT_EQ(gFloodWork.path[1], 0u);
}

TEST_F(GridSearchTest, DirectionsOfTheWalkAndOfFacings) {
  const struct {
    int dx, dz, heading4, direction8;
  } cases[] = {{0, -1, 0, 4}, {1, 0, 1, 2}, {0, 1, 2, 0}, {-1, 0, 3, 6},
               {1, 1, 1, 1},  {-1, 1, 2, 7}, {1, -1, 0, 3}, {-1, -1, 3, 5}};
  for (const auto& c : cases) {
    EXPECT_EQ(Direction4From(0, 0, c.dx, c.dz), c.heading4) << c.dx << "," << c.dz;
    EXPECT_EQ(Direction8From(0, 0, c.dx, c.dz), c.direction8) << c.dx << "," << c.dz;
  }
}

TEST_F(GridSearchTest, MovementPassesFriendsButStopsAtFoes) {
  MakeMap(5, 1);
  Unit* mover = AddUnit(1, 0, 0);
  AddUnit(4, 1, 0);  // ally: passed through, marked 11 and not counted
  AddUnit(2, 3, 0);  // enemy: a wall
  int32_t count = -1;
  ASSERT_TRUE(MoveRangeShow(0, 0, 5, mover->side, 0, &count));
  EXPECT_EQ(Marks(), (std::vector<std::string>{"8ba.."}));
  EXPECT_EQ(count, 1);  // (2, 0): the mover's own cell has a unit on it, too
  EXPECT_EQ(CellHasNoUnit(2, 0), 1);
  EXPECT_EQ(CellHasNoUnit(1, 0), 0);

  // Blocked ground shows as 9 when asked, reached or not.
  Cell(4, 0).noEntry = 1;
  MapDeriveCells();
  ASSERT_TRUE(MoveRangeShow(0, 0, 5, mover->side, 1, &count));
  EXPECT_EQ(Marks(), (std::vector<std::string>{"8ba.9"}));
  // A range of 0 leaves the overlay as it was.
  ASSERT_TRUE(MoveRangeShow(0, 0, 0, mover->side, 1, &count));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Marks(), (std::vector<std::string>{"8ba.9"}));
}

TEST_F(GridSearchTest, UnitRouteShowsOverItsRange) {
  MakeMap(4, 1);
  Unit* mover = AddUnit(1, 0, 0);
  mover->ap = 2;
  ASSERT_TRUE(OccupancyBuild(1));
  const uint32_t route[] = {2, 0, 1, 0, 0, 0};
  ASSERT_TRUE(UnitSetRoute(mover, route, 2));
  ASSERT_TRUE(UnitMoveRangeShow(mover, 0));
  EXPECT_EQ(Marks(), (std::vector<std::string>{"edd."}));
  EXPECT_FALSE(UnitSetRoute(mover, route, 255));
}

TEST_F(GridSearchTest, ApproachSearchFindsTheNearestFoe) {
  MakeMapOf({
      "......",
      ".####.",
      "......",
  });
  Unit* hunter = AddUnit(2, 0, 0);
  AddUnit(1, 5, 2);                 // slot 2: far foe
  Unit* near = AddUnit(1, 3, 0);    // slot 3: nearer foe
  AddUnit(1, 5, 0, kUnitActionDown);  // slot 4, down: never a target
  int32_t target = -1, steps = -1;
  CellPoint approach = {-1, -1};
  ASSERT_TRUE(AiFindNearestHostile(hunter, &target, &steps, &approach, 0, 0));
  EXPECT_EQ(target, 3);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(approach.x, 2);
  EXPECT_EQ(approach.z, 0);
  EXPECT_EQ(hunter->routeCount, 2);
  EXPECT_EQ(hunter->route[0][0], 2);
  EXPECT_EQ(hunter->route[2][0], 0);

  // Only the given target; and a foe next door gives no route.
  ASSERT_TRUE(AiFindNearestHostile(hunter, &target, &steps, &approach, 2, 0));
  EXPECT_EQ(target, 2);
  near->cellX = 1;
  hunter->routeCount = 0;
  ASSERT_TRUE(AiFindNearestHostile(hunter, &target, &steps, &approach, 0, 0));
  EXPECT_EQ(target, 3);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(hunter->routeCount, 0);

  int32_t score = -1;
  CellPoint best = {};
  ASSERT_TRUE(AiBestNeighbour(1, &score, &best));
  EXPECT_GT(score, 10);
}

}  // namespace
