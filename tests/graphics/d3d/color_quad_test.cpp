// Colour quads: the fade's alphas frame by frame, the hold limit, and the texel rewritten only
// for a new colour.
#include <gtest/gtest.h>

#include <cstring>

#include "d3d_fixture.h"
#include "graphics/d3d/color_quad.h"

namespace {

class ColorQuadTest : public D3dTest {
 protected:
  // Draws one step over black and returns the red channel at the centre (the fade's alpha when
  // fading a white quad), or -1 when the call drew nothing.
  int Step() {
    Begin(0xFF000000);
    AlphaBlend();
    EXPECT_TRUE(ColorQuadDraw(&quad_));
    End();
    Capture();
    const uint32_t p = Pixel(400, 300);
    return p ? int(p >> 16) : -1;
  }
  ColorQuad quad_;
};

TEST_F(ColorQuadTest, FadeInRisesInTheSpecifiedAlphasThenStops) {
  ASSERT_TRUE(ColorQuadCreate(&quad_, 800, 600));
  ASSERT_TRUE(ColorQuadStart(&quad_, 1, 10, 0xFFFFFFFF));
  for (int i = 1; i <= 10; i++) {
    const int alpha = i * 255 / 10;  // 25, 51, ... 255
    EXPECT_NEAR(Step(), alpha, 1) << "frame " << i;
    EXPECT_EQ(quad_.vertices[0].diffuse >> 24, uint32_t(alpha));
  }
  EXPECT_EQ(Step(), -1);  // the eleventh draws nothing
}

TEST_F(ColorQuadTest, FadeOutFallsAndAHoldLimitKeepsTheCounter) {
  ASSERT_TRUE(ColorQuadCreate(&quad_, 800, 600));
  ASSERT_TRUE(ColorQuadStart(&quad_, 0, 4, 0xFFFFFFFF));
  quad_.holdLimit = 2;
  EXPECT_NEAR(Step(), 255 - 63, 1);
  EXPECT_NEAR(Step(), 255 - 127, 1);
  EXPECT_NEAR(Step(), 255 - 127, 1);  // held at 2 of 4
  quad_.holdLimit = 0;
  EXPECT_NEAR(Step(), 255 - 191, 1);
  EXPECT_EQ(Step(), -1);  // alpha 0 at the end: nothing visible
  EXPECT_EQ(Step(), -1);
}

TEST_F(ColorQuadTest, StartWithTheSameColourLeavesTheTexelAlone) {
  ASSERT_TRUE(ColorQuadCreate(&quad_, 800, 600));
  ASSERT_TRUE(ColorQuadStart(&quad_, 1, 5, 0xFF102030));
  LockedRect3D lr;
  ASSERT_TRUE(Texture3DLockRect(quad_.texture, 0, &lr, nullptr, 0));
  uint32_t texel;
  memcpy(&texel, lr.bits, 4);
  EXPECT_EQ(texel, 0xFF102030u);
  const uint32_t marker = 0x00ABCDEF;  // written behind the quad's back
  memcpy(lr.bits, &marker, 4);
  Texture3DUnlockRect(quad_.texture, 0);
  ASSERT_TRUE(ColorQuadStart(&quad_, 0, 8, 0xFF102030));
  EXPECT_EQ(quad_.frames, 8);
  EXPECT_EQ(quad_.counter, 0);
  ASSERT_TRUE(Texture3DLockRect(quad_.texture, 0, &lr, nullptr, LOCK_READONLY));
  memcpy(&texel, lr.bits, 4);
  Texture3DUnlockRect(quad_.texture, 0);
  EXPECT_EQ(texel, marker);
  ASSERT_TRUE(ColorQuadStart(&quad_, 0, 8, 0xFF405060));
  EXPECT_EQ(quad_.colour, 0xFF405060u);
}

}  // namespace
