// Clipping of blit and fill rectangles, with the clip flag off and on, and the rectangle lists
// drawn and hit-tested through it.
#include <gtest/gtest.h>

#include "graphics/gdi/rect_list.h"
#include "graphics/gdi/targa_blit.h"
#include "graphics/gdi/targa_clip.h"
#include "targa_test_util.h"

using targatest::Make;
using targatest::MakeWith;
using targatest::Px;

namespace {

struct Rect6 {
  int32_t dx, dy, sx, sy, w, h;
  bool operator==(const Rect6&) const = default;
};

class ClipTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetClipEnable(0);
    SetClipRect(0, 0, 0, 0);
  }
  static int Clip(int32_t tw, int32_t th, Rect6* r) { return ClipBlitRect(tw, th, &r->dx, &r->dy, &r->sx, &r->sy, &r->w, &r->h); }
};

TEST_F(ClipTest, OffDrawsWholeRectanglesOnly) {
  struct Case {
    Rect6 in;
    int result;
  } cases[] = {
      {{0, 0, 5, 5, 10, 10}, 1},     {{790, 590, 0, 0, 10, 10}, 1}, {{791, 0, 0, 0, 10, 10}, 0},
      {{0, 591, 0, 0, 10, 10}, 0},   {{-1, 0, 0, 0, 10, 10}, 0},    {{0, 0, 0, 0, 0, 10}, 0},
      {{0, 0, 0, 0, 10, -1}, 0},     {{10, 10, 0, 0, 0x7FFFFFF0, 1}, 0},
  };
  for (const Case& c : cases) {
    Rect6 r = c.in;
    EXPECT_EQ(Clip(800, 600, &r), c.result) << c.in.dx << "," << c.in.dy;
    EXPECT_EQ(r, c.in);  // never moved
  }
}

TEST_F(ClipTest, OnCutsToTheClipRectangleAndMovesTheSource) {
  SetClipRect(100, 100, 200, 200);
  SetClipEnable(1);
  EXPECT_EQ(GetClipEnable(), 1);
  struct Case {
    Rect6 in;
    int result;
    Rect6 out;
  } cases[] = {
      // The lower-right 30 x 40 of a 50 x 50 blit at (80, 90) lands at (100, 100).
      {{80, 90, 0, 0, 50, 50}, 1, {100, 100, 20, 10, 30, 40}},
      {{280, 290, 3, 4, 50, 50}, 1, {280, 290, 3, 4, 20, 10}},
      {{150, 150, 0, 0, 10, 10}, 1, {150, 150, 0, 0, 10, 10}},
      {{50, 150, 0, 0, 50, 10}, 0, {}},    // ends on the left edge
      {{300, 150, 0, 0, 10, 10}, 0, {}},   // starts on the right edge
      {{150, 300, 0, 0, 10, 10}, 0, {}},
      {{-2000000000, 150, 0, 0, 2000000110, 1}, 1, {100, 150, 2000000100, 0, 10, 1}},
  };
  for (const Case& c : cases) {
    Rect6 r = c.in;
    ASSERT_EQ(Clip(800, 600, &r), c.result) << c.in.dx << "," << c.in.dy;
    if (c.result) { EXPECT_EQ(r, c.out) << c.in.dx << "," << c.in.dy; }
  }
  // The target bounds the clip rectangle too.
  Rect6 r{250, 250, 0, 0, 100, 100};
  ASSERT_TRUE(Clip(260, 270, &r));
  EXPECT_EQ(r, (Rect6{250, 250, 0, 0, 10, 20}));
  r = {150, 150, 0, 0, 10, 10};
  EXPECT_FALSE(Clip(100, 600, &r));  // clip left at the target's width

  int32_t x = 90, y = 290, w = 20, h = 20;
  ASSERT_TRUE(ClipFillRect(800, 600, &x, &y, &w, &h));
  EXPECT_EQ((Rect6{x, y, 0, 0, w, h}), (Rect6{100, 290, 0, 0, 10, 10}));
}

TEST_F(ClipTest, SetClipRectStartsInsideTheScreen) {
  SetClipRect(-5, 7, 20, 30);
  EXPECT_EQ(gClipRect.left, 0);
  EXPECT_EQ(gClipRect.top, 7);
  EXPECT_EQ(gClipRect.right, 20);
  EXPECT_EQ(gClipRect.bottom, 37);
}

TEST_F(ClipTest, RectListDrawsTheSelectedEntryFromItsHighlightedPicture) {
  // Source: column x holds colour x + 1; each button's highlighted picture lies beside (or below)
  // its normal one.
  TargaSurface src, dst;
  MakeWith(src, 8, 4, 24, [](int x, int y) { return (uint32_t)(x + 1) | (uint32_t)y << 8; });
  const RectListEntry list[] = {{1, 0, 0, 0, 0, 2, 1}, {2, 3, 0, 4, 0, 2, 1}, {kRectListEnd, 0, 0, 0, 0, 0, 0}};
  Make(dst, 8, 3, 24, 0);
  BlitRectList(0, 2, 1, 1, &src, &dst, list, kBlitNoAlpha);
  const uint32_t horizontal[8] = {0, 1, 2, 0, 7, 8, 0, 0};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(Px(dst, x, 1), horizontal[x]) << x;

  Make(dst, 8, 3, 24, 0);
  BlitRectList(1, 1, 1, 1, &src, &dst, list, kBlitNoAlpha);
  const uint32_t vertical[8] = {0, 0x101, 0x102, 0, 5, 6, 0, 0};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(Px(dst, x, 1), vertical[x]) << x;

  EXPECT_EQ(HitRectList(1, 1, 1, 1, list), 1);
  EXPECT_EQ(HitRectList(5, 1, 1, 1, list), 2);
  EXPECT_EQ(HitRectList(3, 1, 1, 1, list), kRectListEnd);  // right edge is outside
  EXPECT_EQ(HitRectList(1, 2, 1, 1, list), kRectListEnd);
  EXPECT_EQ(HitRectList(0, 1, 1, 1, list), kRectListEnd);
}

}  // namespace
