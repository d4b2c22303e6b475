// The shop list under the mouse: its rows, 66 pixels apart, and the wheel that turns its pages.
#include <cstring>

#include <gtest/gtest.h>

#include "base/input.h"
#include "strategy/shop_mode.h"
#include "strategy/shop_trade.h"

namespace {

TEST(ShopListScrollTest, RowsAndPagesUnderTheMouse) {
  for (int32_t& e : gShop.list) e = -1;
  for (int32_t i = 0; i < 12; ++i) gShop.list[i] = 100 + i;  // twelve entries: pages 0..2
  gShop.count = 12;
  gShop.lastPage = 2;
  struct Case {
    int32_t x, y, wheel, pageBefore, pageAfter, entry;
  } cases[] = {
      {42, 194, 0, 0, 0, 100},      // top-left corner of the area
      {362, 259, 0, 0, 0, 100},     // row 0 reaches to y 259 (the 66th pixel)
      {100, 260, 0, 0, 0, 101},
      {100, 500, 0, 0, 0, 104},     // row (500 - 194) / 66 = 4
      {100, 200, 0, 1, 1, 105},
      {100, 200, 0, 2, 2, 110},
      {100, 326, 0, 2, 2, -1},      // page 2 holds two entries
      {100, 200, -120, 0, 1, 105},  // wheel toward the user: the next page
      {100, 200, -120, 2, 2, 110},  // not past the last
      {100, 200, 120, 0, 0, 100},   // nor before the first
      {41, 200, -120, 0, 0, -1},    // outside: no entry and no turning
      {100, 515, 0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " wheel " << c.wheel << " page " << c.pageBefore);
    gSubFrameInput.wheelDelta = c.wheel;
    int32_t page = c.pageBefore;
    EXPECT_EQ(ShopListScroll(c.x, c.y, 42, 194, &page), c.entry);
    EXPECT_EQ(page, c.pageAfter);
  }
  gSubFrameInput.wheelDelta = 0;
}

}  // namespace
