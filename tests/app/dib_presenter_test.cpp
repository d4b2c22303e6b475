// Presenting a surface to the window: the rectangle reaches the frame on show at once and the rest
// of the picture stays; without a window nothing is tried.
#include "app/dib_presenter.h"

#include <gtest/gtest.h>

#include "app_window_fixture.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/gdi/dib_surface.h"
#include "support/dib_pixels.h"

namespace {

uint32_t Pattern(int x, int y) { return (uint32_t)((x * 5) & 255) << 16 | (uint32_t)(y & 255) << 8 | 0x40; }

using qktest::Pixel;

class DibPresenterTest : public qktest::AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    RegisterDibPresenter();
    ASSERT_EQ(Open(), 1);
    ASSERT_TRUE(DxCreate(0));
    ASSERT_TRUE(source_.CreateDibSurface(200, 150, 24));
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 200; ++x) source_.SetDibPixel(x, y, Pattern(x, y));
    // The window shows blue.
    ASSERT_TRUE(Device3DClear(gD3DDevice, 0, nullptr, gClearFlags, 0xFF0000FF, 1.0f, 0));
    ASSERT_TRUE(Device3DPresent(gD3DDevice));
  }
  DibSurface& Frame() {
    frame_.ReleaseDibSurface();
    EXPECT_TRUE(CaptureBackBuffer(&frame_));
    return frame_;
  }
  DibSurface source_, frame_;
};

TEST_F(DibPresenterTest, APresentedRectangleReplacesOnlyItsPartOfTheFrame) {
  ASSERT_EQ(source_.PresentDibSurfaceRect(gDibPresenter.windowDc, 300, 200, 10, 20, 30, 40), 1);
  DibSurface& frame = Frame();
  EXPECT_EQ(Pixel(frame, 300, 200), Pattern(10, 20));
  EXPECT_EQ(Pixel(frame, 329, 239), Pattern(39, 59));
  for (auto [x, y] : {std::pair{299, 200}, {330, 200}, {300, 199}, {300, 240}, {0, 0}})
    EXPECT_EQ(Pixel(frame, x, y), 0x0000FFu) << x << "," << y;

  // The whole surface at the window's origin, over what the first call left.
  ASSERT_EQ(source_.PresentDibSurface(), 1);
  DibSurface& whole = Frame();
  EXPECT_EQ(Pixel(whole, 0, 0), Pattern(0, 0));
  EXPECT_EQ(Pixel(whole, 199, 149), Pattern(199, 149));
  EXPECT_EQ(Pixel(whole, 310, 230), Pattern(20, 50));  // the first rectangle is still there
  EXPECT_EQ(Pixel(whole, 200, 0), 0x0000FFu);
}

TEST_F(DibPresenterTest, NoWindowNoDeviceOrAForeignTargetPresentsNothing) {
  EXPECT_EQ(source_.PresentDibSurfaceRect(nullptr, 0, 0, 0, 0, 10, 10), 0);
  int foreign = 0;
  EXPECT_EQ(source_.PresentDibSurfaceRect(&foreign, 0, 0, 0, 0, 10, 10), 0);
  DibSurface empty;
  EXPECT_EQ(empty.PresentDibSurface(), 0);
  EXPECT_EQ(Pixel(Frame(), 5, 5), 0x0000FFu);

  WindowClose();  // the shut-down releases the device and marks the window gone
  uint32_t before = ClockMs();
  EXPECT_EQ(source_.PresentDibSurface(), 0);
  EXPECT_EQ(ClockMs(), before);  // given up at once, no retries
}

}  // namespace
