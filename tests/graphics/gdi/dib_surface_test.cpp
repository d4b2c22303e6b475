/*
 * These tests cover the surface itself: its memory layout, palette, pixel writes, clearing, lines,
 * fills and the hand-over to a window. Drawing is checked by reading pixels back, and lines are
 * also compared with a slow reference walk. Presenting goes through the global gDibPresenter,
 * which is pointed at a fake window while a manual clock measures the waits. Both are
 * process-wide, so the test that sets them also puts them back.
 */
#include "graphics/gdi/dib_surface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "dib_test_util.h"
#include "platform/clock.h"

using dibtest::Px;

namespace {

// Rows are padded to a multiple of four bytes: 3 pixels at 24 bits take 9 bytes, so the stride is
// 12, and 5 pixels take 15, so it is 16. The default key is magenta at 16 bits (5-5-5) and 24
// bits, and 0 at 8 and 32.
TEST(DibSurface, CreateSetsLayoutHeadersAndColourKey) {
  struct Case {
    int32_t w;
    uint32_t bpp, stride, key;
  } cases[] = {
      {3, 8, 4, 0}, {3, 16, 8, 0x7C1F}, {3, 24, 12, 0x00FF00FF}, {3, 32, 12, 0}, {5, 24, 16, 0x00FF00FF},
  };
  for (const Case& c : cases) {
    DibSurface s;
    ASSERT_EQ(s.CreateDibSurface(c.w, 2, c.bpp), 1);
    EXPECT_EQ(s.stride, c.stride) << c.bpp;
    EXPECT_EQ(s.colourKey, c.key) << c.bpp;
    EXPECT_EQ(s.header[0], 'B');
    // Byte 28 of a BMP file holds the low byte of the bit depth, and byte 22 that of the height.
    EXPECT_EQ(s.header[28], c.bpp);
    EXPECT_EQ(s.header[22], 2);  // positive height: bottom-up
    EXPECT_EQ(s.palette != nullptr, c.bpp == 8);
    for (uint32_t i = 0; i < s.stride * 2; ++i) EXPECT_EQ(s.bits[i], 0);
  }
}

TEST(DibSurface, BadCreateLeavesTheSurfaceEmpty) {
  struct Case {
    int32_t w, h;
    uint32_t bpp;
  } cases[] = {{0, 5, 24}, {5, 0, 24}, {-1, 5, 24}, {5, 5, 12}, {kDibMaxSide + 1, 1, 8}};
  for (const Case& c : cases) {
    DibSurface s;
    // The surface starts with a valid picture, so a failed create has to drop the old one as well
    // as report 0.
    s.CreateDibSurface(4, 4, 24);
    EXPECT_EQ(s.CreateDibSurface(c.w, c.h, c.bpp), 0);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.width, 0);
    EXPECT_EQ(s.ClearDibSurface(0), 0);
  }
}

// Entries are stored blue, green, red. Entry 7 misses magenta by 5, 10 and 15, while white misses
// it by 255 in green alone.
TEST(DibSurface, PaletteKeyIsTheEntryNearestMagenta) {
  DibSurface s;
  s.CreateDibSurface(2, 2, 8);
  std::vector<DibRgbQuad> pal(256, DibRgbQuad{0, 0, 0, 0});
  pal[7] = {250, 10, 240, 0};   // near magenta
  pal[9] = {250, 10, 240, 0};   // as near: the lower index wins
  pal[3] = {255, 255, 255, 0};  // white is farther
  ASSERT_EQ(s.SetDibPalette(pal.data()), 1);
  EXPECT_EQ(s.colourKey, 7u);
  EXPECT_EQ(s.palette[7].red, 240);

  DibSurface deep;
  deep.CreateDibSurface(2, 2, 24);
  EXPECT_EQ(deep.SetDibPalette(pal.data()), 0);
}

TEST(DibSurface, RowsAreStoredBottomUp) {
  DibSurface s;
  s.CreateDibSurface(2, 3, 24);
  ASSERT_EQ(s.SetDibPixel(1, 0, 0x112233), 1);
  // Screen row 0 is the last row in memory.
  const uint8_t* p = s.bits + 2 * s.stride + 3;
  // Blue comes first in memory. The pixel starts at byte 19: two rows of stride 8, then one pixel
  // of 3 bytes.
  EXPECT_EQ(p[0], 0x33);
  EXPECT_EQ(p[1], 0x22);
  EXPECT_EQ(p[2], 0x11);
}

TEST(DibSurface, SetPixelFailsOutsideNegativesIncluded) {
  DibSurface s;
  s.CreateDibSurface(4, 4, 32);
  EXPECT_EQ(s.SetDibPixel(3, 3, 1), 1);
  EXPECT_EQ(s.SetDibPixel(4, 0, 1), 0);
  EXPECT_EQ(s.SetDibPixel(0, 4, 1), 0);
  EXPECT_EQ(s.SetDibPixel(-1, 0, 1), 0);
  EXPECT_EQ(s.SetDibPixel(0, -1, 1), 0);
}

TEST(DibSurface, ClearOpaqueGivesOpaqueBlackAt32Bits) {
  DibSurface s;
  dibtest::Make(s, 3, 2, 32, 0x12345678);
  ASSERT_EQ(s.ClearDibSurface(1), 1);
  EXPECT_EQ(Px(s, 2, 1), 0xFF000000u);
  s.ClearDibSurface(0);
  EXPECT_EQ(Px(s, 2, 1), 0u);
}

TEST(DibSurface, LinesStepAlongTheLongerAxisAndClip) {
  DibSurface s;
  s.CreateDibSurface(6, 4, 8);
  ASSERT_EQ(s.DrawDibLine(0, 0, 5, 2, 9), 1);
  // |dy| <= |dx|: one pixel a column.
  const char* expect[4] = {"99....", "..99..", "....99", "......"};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(Px(s, x, y) == 9, expect[y][x] == '9') << x << "," << y;

  DibSurface t;
  t.CreateDibSurface(3, 3, 16);
  EXPECT_EQ(t.DrawDibLine(1, -5, 1, 10, 0x7FFF), 1);  // steep, mostly outside
  for (int y = 0; y < 3; ++y) EXPECT_EQ(Px(t, 1, y), 0x7FFFu);
  EXPECT_EQ(Px(t, 0, 1), 0u);
  // The ends are 4,000,000,000 columns apart, which does not fit in a signed 32-bit integer.
  EXPECT_EQ(t.DrawDibLine(-2000000000, 0, 2000000000, 2, 1), 1);  // far ends do not overflow
}

// Every pixel of a line, walked step by step from end to end.
std::vector<std::pair<int, int>> WalkLine(int x0, int y0, int x1, int y1) {
  std::vector<std::pair<int, int>> out;
  // Plain int arithmetic is enough for the coordinates used here, but not for ends as far out as
  // in the test above.
  int dx = abs(x1 - x0), dy = abs(y1 - y0), sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;
  bool xMajor = dy <= dx;
  // The error term counts in doubled units to avoid fractions. From (0,0) to (5,2) it starts at -5
  // and gains 4 a pixel, reaching 3 after the second, so columns 2 and 3 lie on row 1.
  int major = xMajor ? dx : dy, minor = xMajor ? dy : dx, error = -major, x = x0, y = y0;
  for (int i = 0; i <= major; ++i) {
    out.push_back({x, y});
    error += 2 * minor;
    // An exact tie moves to the next row or column: from (0,0) to (2,1) the middle pixel is (1,1).
    if (error >= 0) {
      (xMajor ? y : x) += xMajor ? sy : sx;
      error -= 2 * major;
    }
    (xMajor ? x : y) += xMajor ? sx : sy;
  }
  return out;
}

// The reference visits every pixel and lets SetDibPixel refuse those outside, so its slope is
// never touched by clipping. Drawing that moved the ends to the border and took a new slope from
// there would differ. The cases run in both directions, flat, steep, diagonal and as a single
// point.
TEST(DibSurface, LinesFromFarOffTheSurfaceKeepTheirSlope) {
  const int lines[][4] = {{-300, -100, 250, 80}, {300, 47, -290, -5}, {5, -400, 12, 390},
                          {40, 400, 3, -333}, {-50, -50, 100, 100}, {17, 9, 17, 9}};
  for (const auto& l : lines) {
    DibSurface s;
    s.CreateDibSurface(20, 12, 8);
    s.DrawDibLine(l[0], l[1], l[2], l[3], 1);
    DibSurface want;
    want.CreateDibSurface(20, 12, 8);
    for (auto [x, y] : WalkLine(l[0], l[1], l[2], l[3])) want.SetDibPixel(x, y, 1);
    EXPECT_TRUE(dibtest::SamePixels(s, want)) << l[0] << "," << l[1] << " -> " << l[2] << "," << l[3];
  }
}

TEST(DibSurface, FillOrdersCornersClampsAndSkipsWhollyOutside) {
  DibSurface s;
  s.CreateDibSurface(4, 4, 24);
  // The corners are sorted to columns 2 to 5 and rows -3 to 2, then clamped to columns 2 to 3 and
  // rows 0 to 2, both ends included.
  ASSERT_EQ(s.FillDibRect(5, 2, 2, -3, 0xABCDEF), 1);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Px(s, x, y), (x >= 2 && y <= 2) ? 0xABCDEFu : 0u) << x << y;
  DibSurface t;
  t.CreateDibSurface(4, 4, 24);
  // Clamping alone would squeeze columns -5 to -1 onto column 0 and paint it, so a rectangle
  // wholly outside has to be rejected first.
  EXPECT_EQ(t.FillDibRect(-5, 0, -1, 3, 1), 0);
  EXPECT_EQ(t.FillDibRect(0, 4, 3, 9, 1), 0);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Px(t, x, 0), 0u);
}

// The window side as a test double.
struct FakeWindow {
  // The callbacks are static functions, so their state is static too and must be set anew for each
  // case.
  static int exists;
  static int failures;  // presents that fail before one succeeds
  static int vanishes;  // the window goes away at the first failure
  static int calls;
  static int Present(void*, const DibSurface*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    ++calls;
    // The count is tested before it drops, so 0 succeeds at once and 3 fails three times before
    // the fourth call succeeds.
    if (failures-- <= 0) return 1;
    if (vanishes) exists = 0;
    return 0;
  }
  static int Exists() { return exists; }
};
int FakeWindow::exists, FakeWindow::failures, FakeWindow::vanishes, FakeWindow::calls;

// A failed present is followed by a wait of 100 ms and another look at the window, with at most
// ten retries: 11 calls and 1000 ms. A window that vanishes at the first failure costs one call
// and one wait, and a window missing from the start costs neither.
TEST(DibSurface, PresentRetriesWhileTheWindowExists) {
  ClockSetManual(true, 0);
  int dc = 0;
  gDibPresenter = {&FakeWindow::Present, &FakeWindow::Exists, &dc};
  DibSurface s;
  s.CreateDibSurface(4, 4, 32);
  struct Case {
    int exists, failures, vanishes, result, calls;
  } cases[] = {{1, 0, 0, 1, 1}, {1, 3, 0, 1, 4}, {1, 100, 0, 0, 11}, {1, 100, 1, 0, 1}, {0, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    FakeWindow::exists = c.exists;
    FakeWindow::failures = c.failures;
    FakeWindow::vanishes = c.vanishes;
    FakeWindow::calls = 0;
    uint32_t start = ClockMs();
    EXPECT_EQ(s.PresentDibSurface(), c.result);
    EXPECT_EQ(FakeWindow::calls, c.calls);
    EXPECT_EQ(ClockMs() - start, 100u * (c.calls > 0 ? c.calls - 1 + c.vanishes : 0));
  }
  EXPECT_EQ(s.PresentDibSurfaceRect(nullptr, 0, 0, 0, 0, 1, 1), 0);
  // Emptying the presenter also removes the pointer to the local dc, which ends with this test.
  gDibPresenter = {nullptr, nullptr, nullptr};
  EXPECT_EQ(s.PresentDibSurface(), 0);
  // The clock is shared by the whole process, so manual time must not outlast this test.
  ClockSetManual(false);
}

}  // namespace
