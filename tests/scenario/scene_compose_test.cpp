#include "scenario/scene_compose.h"

#include <gtest/gtest.h>

#include <string>

#include "scene_fixture.h"
#include "scenario/system_screens.h"

namespace {

using scenetest::Pixel;
using scenetest::Solid;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBack = 0x303030;

class SceneComposeTest : public scenetest::SmallSceneTest {
 protected:
  void SetUp() override {
    SmallSceneTest::SetUp();
    Solid(scene_->layerPtr[2], kW, kH, 24, kBack);
  }
  // Slot `slot` shows a 10x10 opaque square of `colour` whose centre column is at x, top at y.
  void Bustup(int slot, uint32_t colour, int32_t x, int32_t y) {
    Solid(&scene_->bustupSurfaces[slot], kW, kH, 32, colour);
    scene_->bustupRects[slot] = {0, 0, 9, 9};
    scene_->bustupX[slot] = x;
    scene_->bustupY[slot] = y;
    scene_->bustupShown[slot] = 1;
  }
};

TEST_F(SceneComposeTest, BackgroundIsTheLayerOrOpaqueBlack) {
  scenetest::Solid(&screen_, kW, kH, 32, 0x777777);
  screen_.ScreenRow(0)[3] = 0;
  ComposeBackground(*scene_, &screen_);
  EXPECT_EQ(CountOther(0), 0);
  EXPECT_EQ(screen_.ScreenRow(0)[3], 0xFF) << "black and opaque";

  scene_->backgroundLayer = 2;
  ComposeBackground(*scene_, &screen_);
  EXPECT_EQ(CountOther(kBack), 0);

  scene_->backgroundLayer = 40;  // no such layer
  ComposeBackground(*scene_, &screen_);
  EXPECT_EQ(CountOther(0), 0);
}

// A layer holding a picture of another size (a layer takes the size of what a script loads) shows
// it at the top left, cut at the screen's edges, over opaque black: never the screen of before.
TEST_F(SceneComposeTest, ABackgroundOfAnotherSizeIsPlacedAtTheTopLeftOverBlack) {
  struct Case {
    int32_t w, h;
    uint32_t bpp;
  } cases[] = {{20, 10, 24}, {kW + 30, kH + 5, 24}, {kW, 7, 24}, {3, kH + 1, 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "x" + std::to_string(c.bpp));
    for (DibSurface* target : {&screen_, &compose_}) {
      Solid(target, kW, kH, target->bpp, 0x777777);
      Solid(scene_->layerPtr[3], c.w, c.h, c.bpp, kRed);
      scene_->backgroundLayer = 3;
      ComposeBackground(*scene_, target);
      int wrong = 0;
      for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
          const uint32_t want = x < c.w && y < c.h ? Pixel(*scene_->layerPtr[3], 0, 0) : 0u;
          wrong += Pixel(*target, x, y) != want;
        }
      EXPECT_EQ(wrong, 0) << target->bpp << "-bit target";
      if (target == &screen_) {
        EXPECT_EQ(screen_.ScreenRow(kH - 1)[4 * (kW - 1) + 3], 0xFF) << "opaque";
      }
    }
  }
}

// Later slots cover earlier ones; a see-through pixel shows what lies under it; the picture is
// placed by its centre.
TEST_F(SceneComposeTest, BustupsAreLaidInSlotOrder) {
  scene_->backgroundLayer = 2;
  Bustup(0, kRed, 20, 10);   // columns 16..25
  Bustup(1, kGreen, 24, 10);  // columns 20..29
  scene_->bustupSurfaces[1].ScreenRow(5)[4 * 5 + 3] = 0;  // (5, 5) of slot 1 is transparent
  ComposeScene(*scene_, &screen_);
  EXPECT_EQ(Pixel(screen_, 15, 12), kBack);
  EXPECT_EQ(Pixel(screen_, 16, 12), kRed);
  EXPECT_EQ(Pixel(screen_, 20, 12), kGreen);
  EXPECT_EQ(Pixel(screen_, 25, 15), kRed) << "slot 1's clear pixel shows slot 0";
  EXPECT_EQ(Pixel(screen_, 29, 19), kGreen);
  EXPECT_EQ(Pixel(screen_, 30, 12), kBack);
  EXPECT_EQ(Pixel(screen_, 20, 20), kBack);

  scene_->bustupShown[1] = 0;
  ComposeScene(*scene_, &screen_);
  EXPECT_EQ(Pixel(screen_, 20, 12), kRed) << "a hidden slot is not drawn";
}

// A bust-up reaching into the screen is clipped by the blit; one whose position lies wholly
// outside is not drawn, even where its last column would touch the edge.
TEST_F(SceneComposeTest, BustupsOffTheScreenAreSkippedAndPartlyVisibleOnesClipped) {
  struct Case {
    int32_t x, y;  // centre and top
    int drawn;     // pixels of the square on the screen
  } cases[] = {
      {-4, 0, 2 * 10},            // left edge at -8: columns 8 and 9 show
      {-5, 0, 0},                 // left edge at -9
      {kW + 4, 0, 0},             // left edge at the screen's width
      {kW + 3, 0, 10},            // left edge on the last column
      {20, -8, 2 * 10},
      {20, -9, 0},
      {20, kH, 0},
      {20, kH - 1, 10},
  };
  for (const Case& c : cases) {
    SetUp();
    scene_->backgroundLayer = 2;
    Bustup(2, kRed, c.x, c.y);
    ComposeScene(*scene_, &screen_);
    EXPECT_EQ(kW * kH - CountOther(kRed), c.drawn) << c.x << ", " << c.y;
  }
}

TEST_F(SceneComposeTest, MessageWindowCoversTheSceneWhileOn) {
  DibSurface target;
  Solid(&target, 800, 600, 32, 0);
  Solid(&gMessageFrame, 800, 600, 32, 0x0000C0);
  gMessageFrame.FillDibRect(20, 420, 20, 420, 0xFFFFFF);  // alpha 0: see-through
  Bustup(0, kRed, 400, 400);
  Solid(&scene_->bustupSurfaces[0], 800, 600, 32, kRed);
  scene_->bustupRects[0] = {0, 0, 99, 99};  // rows 400..499 at columns 351..450

  ComposeScene(*scene_, &target);
  EXPECT_EQ(Pixel(target, 400, 405), kRed) << "window off";

  scene_->windowOn = 1;
  ComposeScene(*scene_, &target);
  EXPECT_EQ(Pixel(target, 400, 411), kRed);
  EXPECT_EQ(Pixel(target, 400, 412), 0x0000C0u) << "the window lies over the bust-ups";
  EXPECT_EQ(Pixel(target, 16, 595), 0x0000C0u);
  EXPECT_EQ(Pixel(target, 785, 412), 0x0000C0u);
  EXPECT_EQ(Pixel(target, 15, 500), 0u);
  EXPECT_EQ(Pixel(target, 786, 500), 0u);
  EXPECT_EQ(Pixel(target, 100, 596), 0u);
  EXPECT_EQ(Pixel(target, 20, 420), 0u);
  gMessageFrame.ReleaseDibSurface();
}

}  // namespace
