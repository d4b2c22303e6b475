#include "graphics/d3d/line_list.h"

#include <gtest/gtest.h>

#include "d3d_fixture.h"

namespace {

class LineListTest : public D3dTest {
 protected:
  void TearDown() override {
    LineListDestroy(&lines_);
    D3dTest::TearDown();
  }
  void DrawAndCapture() {
    Begin();
    ASSERT_TRUE(LineListDraw(&lines_));
    End();
    Capture();
  }
  LineList lines_;
};

// With identity view and projection, x and y are clip coordinates: pixel (px, py) has its centre
// at x = (px + 0.5) / 400 - 1, y = 1 - (py + 0.5) / 300.
float X(int px) { return (px + 0.5f) / 400.0f - 1.0f; }
float Y(int py) { return 1.0f - (py + 0.5f) / 300.0f; }

TEST_F(LineListTest, LinesAreDrawnUnlitAtTheirPixels) {
  LineListInit(&lines_);
  const LineVertex v[4] = {{X(100), Y(50), 0.5f, 0xFFFF0000}, {X(300), Y(50), 0.5f, 0xFFFF0000},
                           {X(100), Y(80), 0.5f, 0xFF00FF00}, {X(100), Y(200), 0.5f, 0xFF00FF00}};
  ASSERT_TRUE(LineListCreate(&lines_, v, sizeof v));
  EXPECT_EQ(lines_.lineCount, 2u);
  Begin();
  Device3DSetRenderState(gD3DDevice, RS_LIGHTING, 1);
  ASSERT_TRUE(LineListDraw(&lines_));
  uint32_t lighting = 0;
  Device3DGetRenderState(gD3DDevice, RS_LIGHTING, &lighting);
  EXPECT_EQ(lighting, 1u) << "lighting is back on after the draw";
  End();
  Capture();
  EXPECT_EQ(Pixel(200, 50), 0xFF0000u);
  EXPECT_EQ(Pixel(100, 150), 0x00FF00u);
  EXPECT_EQ(Pixel(200, 60), 0u);
  EXPECT_EQ(Pixel(350, 50), 0u);
}

TEST_F(LineListTest, TheWorldMovesThenScales) {
  // After Translation(0.5, 0, 0) x Scaling(0.5) a point p lands on (p + t) * 0.5; the line is
  // placed so that it lands on row 200 from pixel 450 to 550.
  LineListInit(&lines_);
  const float y = 2 * Y(200);
  const LineVertex v[2] = {{2 * X(450) - 0.5f, y, 0.5f, 0xFFFF0000}, {2 * X(550) - 0.5f, y, 0.5f, 0xFFFF0000}};
  ASSERT_TRUE(LineListCreate(&lines_, v, sizeof v));
  LineListSetWorld(&lines_, 0.5f, 0.0f, 0.0f, 0.5f);
  DrawAndCapture();
  EXPECT_EQ(Pixel(500, 200), 0xFF0000u);
  EXPECT_EQ(Pixel(500, 198), 0u);
  EXPECT_EQ(Pixel(500, 202), 0u);
  EXPECT_EQ(Pixel(440, 200), 0u);
  EXPECT_EQ(Pixel(560, 200), 0u);
}

TEST_F(LineListTest, NoBufferNoDraw) {
  LineListInit(&lines_);
  EXPECT_EQ(LineListDraw(&lines_), 0);
  EXPECT_EQ(LineListCreate(&lines_, nullptr, 32), 0);
}

}  // namespace
