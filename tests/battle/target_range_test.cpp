// Target shapes, skill areas and the line of fire, checked as overlay marks on small maps.
#include <gtest/gtest.h>

#include "battle/target_range.h"
#include "map_fixture.h"

namespace {

using Rows = std::vector<std::string>;

struct TargetRangeTest : MapFixture {};

TEST_F(TargetRangeTest, ShapesMarkTheirTargets) {
  MakeMapOf({
      ".....",
      ".....",
      ".....",
      ".....",
      ".....",
  });
  AddUnit(1, 2, 2);                   // the attacker's side is 1
  AddUnit(2, 3, 2);                   // foe beside
  AddUnit(4, 2, 3);                   // ally beside
  AddUnit(5, 1, 1);                   // object beside
  AddUnit(2, 4, 4);                   // foe two steps out
  AddUnit(4, 0, 0, kUnitActionDown);  // a downed ally far away
  const struct {
    int shape, range, count;
    Rows marks;
  } cases[] = {
      {1, 0, 1, {".....", ".eee.", ".e.9.", ".eee.", "....."}},   // melee: foes in the ring
      {2, 3, 1, {"..e..", ".eee.", "eee9e", ".eee.", "..e.."}},   // walked range of 3
      {3, 0, 8, {".....", ".999.", ".9.9.", ".999.", "....."}},   // anything beside
      {5, 0, 2, {".....", "..9..", "..9..", ".....", "e...."}},   // friends anywhere (the attacker too), not downed
      {6, 0, 0, {".....", ".eee.", ".e.e.", ".eee.", "....."}},   // downed friends beside: none here
      {7, 0, 1, {".....", ".eee.", ".eee.", ".9ee.", "....."}},   // objects in the 3 x 3 block
      {8, 0, 6, {".....", ".9e9.", ".9.e.", ".999.", "....."}},   // empty cells beside; objects are no units
      {9, 0, 2, {"eeee9", "eeeee", "eee9e", "eeeee", "eeeee"}},   // foes anywhere
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    int32_t count = -1;
    ASSERT_TRUE(TargetRangeShow(2, 2, 1, c.shape, c.range, &count, 0));
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(Marks(), c.marks);
  }
  int32_t count = -1;
  EXPECT_FALSE(TargetRangeShow(2, 2, 1, 0, 3, &count, 0));
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(TargetRangeShow(2, 2, 1, 12, 3, &count, 0));
}

TEST_F(TargetRangeTest, ShotsAreStoppedByPropsAndRisingGround) {
  MakeMapOf({
      "......",
      "..T...",
      "......",
      "...222",
  });
  int32_t count = -1;
  ASSERT_TRUE(TargetRangeShow(0, 2, 1, 4, 8, &count, 0));
  const Rows marks = Marks();
  EXPECT_EQ(marks[1][2], 'b');  // the tree itself is impassable
  EXPECT_EQ(marks[1][3], 'b');  // behind the tree
  EXPECT_EQ(marks[1][4], 'b');
  EXPECT_EQ(marks[1][1], 'e');  // in front of it
  EXPECT_EQ(marks[0][2], 'e');  // beside it
  // Along the bottom row toward a plateau two high: its edge cell is seen over the edge, the
  // cells beyond it are not (the edge rises above the line one up from the shooter's ground to
  // half up over the target's).
  ASSERT_TRUE(TargetRangeShow(0, 0, 1, 4, 8, &count, 0));
  const Rows low = Marks();
  EXPECT_EQ(low[3], "eeeebb");
  EXPECT_EQ(count, 0);
}

TEST_F(TargetRangeTest, SkillAreasFollowTheAim) {
  MakeMap(5, 5);
  Unit* caster = AddUnit(1, 2, 2);
  caster->targetCell[0] = 3;
  caster->targetCell[1] = 2;
  AddUnit(2, 3, 2);
  AddUnit(2, 4, 2);
  AddUnit(4, 2, 3);
  const struct {
    int area, size, count;
    Rows marks;
  } cases[] = {
      {1, 0, 1, {".....", ".....", "...9.", ".....", "....."}},
      {2, 1, 0, {".....", ".....", ".....", ".....", "....."}},  // size 1 reaches nothing
      {2, 3, 2, {".....", ".....", "...99", ".....", "....."}},
      {3, 1, 1, {".....", ".....", "...9.", ".....", "....."}},  // size 1: the one cell toward the aim
      {4, 0, 1, {".....", "...e.", "...9.", "...e.", "....."}},
      {7, 2, 2, {".....", "..9..", ".e.9.", "..e..", "....."}},  // everyone in reach but the caster
      {9, 0, 1, {".....", ".....", "..9..", ".....", "....."}},
      {11, 0, 1, {".....", "...e.", "..9ee", "...e.", "....."}},  // friends beside the aim: the caster
      {12, 0, 9, {".....", ".999.", ".999.", ".999.", "....."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area);
    int32_t count = -1;
    ASSERT_TRUE(SkillAreaShow(caster, c.area, c.size, &count, 0));
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(Marks(), c.marks);
  }
  int32_t count = -1;
  EXPECT_FALSE(SkillAreaShow(caster, 16, 1, &count, 0));
  EXPECT_FALSE(SkillAreaShow(nullptr, 1, 1, &count, 0));
  caster->action = kUnitActionDown;
  EXPECT_FALSE(SkillAreaShow(caster, 1, 1, &count, 0));
}

TEST_F(TargetRangeTest, OverlayMarkHelpersCheckTheirInput) {
  MakeMap(3, 2);
  ASSERT_TRUE(OverlayReset(3, 2));
  const uint8_t src[6] = {0, 1, 0, 7, 0, 0};
  EXPECT_FALSE(OverlayMarkFromBytes(nullptr, 6, 9));
  EXPECT_FALSE(OverlayMarkFromBytes(src, 5, 9));
  EXPECT_FALSE(OverlayMarkFromBytes(src, 6, 0));
  ASSERT_TRUE(OverlayMarkFromBytes(src, 6, 9));
  EXPECT_EQ(Marks(), (Rows{"9..", ".9."}));
  const int32_t points[2][2] = {{2, 1}, {7, 7}};  // the second lies off the map
  OverlayMarkList(points, 1, 13);
  OverlayMarkList(points, -1, 5);
  EXPECT_EQ(Marks(), (Rows{"9.d", ".9."}));
  OverlayClear();
  EXPECT_EQ(Marks(), (Rows{"...", "..."}));
}

}  // namespace
