/*
 * Paints the back buffer blue, has the build message drawn on top and scans the captured frame for
 * white, with the global screen size held at 800 by 600 for that time and then put back.
 */
#include <gtest/gtest.h>

#include "base/main_window.h"
#include "battle/build_message.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/gdi/dib_surface.h"

namespace {

TEST(BuildMessage, DrawnCentredOverTheLastPictureAndPresented) {
  ASSERT_TRUE(DxCreate(0));
  const uint32_t oldWidth = gScreenWidth, oldHeight = gScreenHeight;
  gScreenWidth = 800, gScreenHeight = 600;
  ASSERT_TRUE(Device3DClear(gD3DDevice, 0, nullptr, gClearFlags, 0xFF0000FF, 1.0f, 0));
  EXPECT_TRUE(ShowBuildMessage("画面構築中！"));
  DibSurface frame;
  ASSERT_TRUE(CaptureBackBuffer(&frame));
  // Twelve bytes of text: x from 352, y from 288. White lies only there; the blue stays elsewhere.
  int white = 0, whiteOutside = 0;
  for (int y = 0; y < 600; y++)
    for (int x = 0; x < 800; x++) {
      const uint8_t* p = frame.ScreenRow(y) + 3 * x;
      if (p[0] < 0xF0 || p[1] < 0xF0 || p[2] < 0xF0) continue;
      // Twelve bytes at 8 pixels are 96 wide, so centring starts at (800 - 96) / 2 = 352; the box
      // allows 8 pixels more.
      const bool inBox = x >= 352 && x < 352 + 12 * 8 + 8 && y >= 288 && y < 288 + 24;
      (inBox ? white : whiteOutside)++;
    }
  EXPECT_GT(white, 20);
  EXPECT_EQ(whiteOutside, 0);
  const uint8_t* corner = frame.ScreenRow(0);
  // The first byte of a pixel is blue.
  EXPECT_EQ(corner[0], 0xFF);  // not cleared first
  ReleaseBuildMessage();
  gScreenWidth = oldWidth, gScreenHeight = oldHeight;
  DxRelease();
}

}  // namespace
