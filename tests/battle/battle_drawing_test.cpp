// The battle's drawing figures: the water's mesh, the radar's box and the click on it, the gauge
// picture, the sprite colour, the loading bar, the hover map of the interface, the edge scroll,
// the unit picked by the mouse ray and the cells and props the camera can see.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/input.h"
#include "base/main_window.h"
#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/effect_instance.h"
#include "battle/map_data.h"
#include "battle/map_props.h"
#include "battle/radar_map.h"
#include "battle/sim_camera.h"
#include "battle/sim_draw.h"
#include "battle/sim_state.h"
#include "battle/unit.h"
#include "battle/unit_sprites.h"
#include "battle/water_surface.h"
#include "graphics/d3d/dx_device.h"
#include "platform/d3dx.h"
#include "platform/message_box.h"

namespace {

TEST(BattleDrawing, WaterOfA20By12MapRepeatsItsPictureEveryTwoCells) {
  float v[20][8];
  WaterVertices(20.0f, 12.0f, v);
  // The surface is the last quad: its far corner takes (10, 6), and it lies at height 0, normal up.
  EXPECT_FLOAT_EQ(v[18][6], 10.0f);
  EXPECT_FLOAT_EQ(v[18][7], 6.0f);
  for (int k = 16; k < 20; ++k) EXPECT_FLOAT_EQ(v[k][4], 1.0f);
  // Every wall runs u from 0 to W/2 and hangs one unit down.
  for (int q = 0; q < 4; ++q) {
    float lowest = 1, highestU = 0;
    for (int k = 0; k < 4; ++k) lowest = std::fmin(lowest, v[q * 4 + k][1]), highestU = std::fmax(highestU, v[q * 4 + k][6]);
    EXPECT_FLOAT_EQ(lowest, -1.0f) << q;
    EXPECT_FLOAT_EQ(highestU, 10.0f) << q;
  }
}

TEST(BattleDrawing, TheRadarPictureFitsItsBoxAndAClickFindsTheCell) {
  struct Case {
    float iw, ih, x0, y0, sw, sh;
  } const cases[] = {
      {81, 81, 650, 45, 106, 106},        // square: the whole box
      {161, 81, 650, 73.32f, 106, 53.33f},  // twice as wide: 106 x 53 lower down
      {41, 81, 650 + (106 - 53.65f) * 57 / 106, 45, 53.65f, 106},
  };
  for (const Case& c : cases) {
    float x0, y0, sw, sh;
    RadarPictureBox(c.iw, c.ih, &x0, &y0, &sw, &sh);
    EXPECT_NEAR(x0, c.x0, 0.05f) << c.iw;
    EXPECT_NEAR(y0, c.y0, 0.05f) << c.iw;
    EXPECT_NEAR(sw, c.sw, 0.05f) << c.iw;
    EXPECT_NEAR(sh, c.sh, 0.05f) << c.iw;
  }
  gMapObject.width = 20, gMapObject.height = 20;
  float x0, y0, sw, sh;
  RadarPictureBox(81, 81, &x0, &y0, &sw, &sh);
  gRadarAngle = 0;
  struct Click {
    int32_t mx, my, x, z;
  } const clicks[] = {{703, 98, 10, 10}, {0, 98, 0, 10}, {799, 0, 19, 19}, {703, 599, 10, 0}};
  for (const Click& c : clicks) {
    gMouse.x = c.mx, gMouse.y = c.my;
    int32_t x = -1, z = -1;
    RadarPointToCell(&x, &z);
    EXPECT_EQ(x, c.x) << c.mx << "," << c.my;
    EXPECT_EQ(z, c.z) << c.mx << "," << c.my;
  }
  gMapObject.width = gMapObject.height = 0;
}

TEST(BattleDrawing, TheGaugeFillsItsBarsInProportion) {
  struct Case {
    int32_t hp, hpMax, filled;
  } const cases[] = {{0, 10, 0}, {5, 0, 0}, {10, 10, 58}, {50, 100, 29}};
  for (const Case& c : cases) {
    uint32_t pixels[9][60];
    PaintUnitGauge(&pixels[0][0], 60, c.hp, c.hpMax, 0, 0);
    int32_t green = 0, grey = 0;
    for (int x = 0; x < 60; ++x) green += pixels[2][x] == 0xFF10EF21u, grey += pixels[2][x] == 0xFF424242u;
    EXPECT_EQ(green, c.filled) << c.hp << "/" << c.hpMax;
    EXPECT_EQ(green + grey, 58);
    EXPECT_EQ(pixels[0][0], 0xFF10189Cu);
    EXPECT_EQ(pixels[6][1], 0xFF424242u) << "SP of 0 / 0 is empty";
  }
}

TEST(BattleDrawing, SpritesTakeTheSceneLightsColourAndTheBarItsProgress) {
  const float white[3] = {1, 1, 1}, none[3] = {0, 0, 0}, half[3] = {0.5f, 0.5f, 0.5f};
  EXPECT_EQ(SpriteColour(0xFF606060u, white), 0xFFFFFFFFu);
  EXPECT_EQ(SpriteColour(0xFF606060u, none), 0xFF3F3F3Fu);  // 0x60 x 102 / 255 + 25 = 38 + 25
  EXPECT_EQ(SpriteColour(0xFF000000u, half), 0xFF8C8C8Cu);  // 25 + 230 x 0.5 = 140
  EXPECT_EQ(LoadingBarWidth(50), 357);
  EXPECT_EQ(LoadingBarWidth(0), 0);
  EXPECT_EQ(LoadingBarWidth(100), 715);
  int32_t places[8];
  ASSERT_EQ(DigitPlaces(305, 4, places), 3);
  EXPECT_EQ(places[0], 5);
  EXPECT_EQ(places[2], 3);
  EXPECT_EQ(DigitPlaces(0, 4, places), 1);
}

TEST(BattleDrawing, TheMouseFindsTheInterfaceAndTheWindowEdgeScrolls) {
  struct Case {
    int32_t x, y, item;
  } const cases[] = {{760, 158, 17}, {770, 137, 18}, {640, 30, 19}, {630, 50, 20}, {150, 45, 33},
                     {150, 60, 34},  {700, 100, 21}, {15, 500, 1},   {789, 590, 6},  {400, 300, -1}};
  for (const Case& c : cases) EXPECT_EQ(HoverItemAt(c.x, c.y), c.item) << c.x << "," << c.y;
  EXPECT_EQ(EdgeScrollDirection(400, 5, 800, 600), 0);    // top edge: away from the viewer
  EXPECT_EQ(EdgeScrollDirection(795, 300, 800, 600), 2);  // right
  EXPECT_EQ(EdgeScrollDirection(5, 595, 800, 600), 5);    // bottom left corner
  EXPECT_EQ(EdgeScrollDirection(400, 300, 800, 600), -1);
  // Up on the screen of the reset camera (looking towards +x and +z) is +x+z on the map.
  EXPECT_EQ(ScreenToMapDirection({-28, 29, -28}, {0, 0, 0}, 0), 1);
}

TEST(BattleDrawing, AFlyingEffectWithTheSkipKeyArrivesAfterTwoFramesAndADelayWaits) {
  gEffects.Free();
  const CellPoint from = {0, 0}, to = {3, 0};
  ASSERT_TRUE(EffectAdd(6, 32, &from, 1.0f, 0, 0, &to, 0, 0, 0, 0, 0));
  gEffects.data[0].flightFrames = 6;
  ASSERT_TRUE(EffectAdd(6, 32, &from, 1.0f, 0, 0, nullptr, 0, 10, 0, 0, 0));
  gSimSkipKey = 1;
  ASSERT_TRUE(EffectsRun());
  EXPECT_EQ(gEffects.count, 2);
  ASSERT_TRUE(EffectsRun());
  EXPECT_EQ(gEffects.count, 1) << "the flight arrived";
  gSimSkipKey = 0;
  EXPECT_EQ(gEffects.data[0].param, 4) << "the delayed one still waits";
  gEffects.Free();
}

// The drawing takes each effect's world matrix from the record: it must follow the flight and the
// scale animation frame by frame, from the frame the effect starts in.
TEST(BattleDrawing, AnEffectIsDrawnWhereItFliesAtTheScaleItHasGrownTo) {
  gEffects.Free();
  const CellPoint from = {0, 0}, to = {4, 0};
  ASSERT_TRUE(EffectAdd(6, 32, &from, 2.0f, 0, 0, &to, 0, 0, 0, 0, 0));
  gEffects.data[0].flightFrames = 4;
  EffectWord(gEffects.data[0], 25) = 10 * 10000 + 4 * 100;  // to 1.0 over four frames
  struct Frame {
    float x, y, scale;
  } const frames[] = {
      {0.5f, 0.25f, 1.4f},     // as started: 2.0 x 0.7
      {0.5f, 0.25f, 0.5f},     // the flight's first frame is still at the start
      {1.5f, 0.1875f, 0.7f},   // a quarter of the way, down toward the ground
      {2.5f, 0.125f, 1.0f},
  };
  for (size_t i = 0; i < std::size(frames); ++i) {
    if (i > 0) {
      ASSERT_TRUE(EffectsRun());
    }
    ASSERT_EQ(gEffects.count, 1);
    Matrix4 w;
    EffectWorld(gEffects.data[0], &w);
    EXPECT_FLOAT_EQ(w._11, frames[i].scale) << i;
    EXPECT_FLOAT_EQ(w._22, frames[i].scale) << i;
    EXPECT_FLOAT_EQ(w._33, frames[i].scale) << i;
    EXPECT_FLOAT_EQ(w._41, frames[i].x) << i;
    EXPECT_FLOAT_EQ(w._42, frames[i].y) << i;
    EXPECT_FLOAT_EQ(w._43, 0.5f) << i;
    EXPECT_FLOAT_EQ(w._44, 1.0f) << i;
  }
  gEffects.Free();
}

struct BattleDevice : ::testing::Test {
  void SetUp() override {
    MessageBoxRecorderBegin(0);
    ASSERT_TRUE(DxCreate(0));
    gScreenWidth = 800, gScreenHeight = 600;
    ASSERT_TRUE(Sim3DStateSet(1));
    ASSERT_TRUE(gMapObject.cells.Create(20, 20));
    gMapObject.width = gMapObject.height = 20;
    ASSERT_TRUE(gUnits.Reserve(4, 10));
    gUnits.count = 4;
  }
  void TearDown() override {
    gUnits.Free();
    gMapObject.cells.Free();
    gMapObject.width = gMapObject.height = 0;
    gCellVisible.Free();
    gPropVisible.Free();
    DxRelease();
    MessageBoxRecorderEnd();
  }
  void Place(int32_t slot, float x, float z) {
    Unit& u = gUnits.data[slot];
    u.index = slot;
    u.position[0] = x, u.position[1] = 0, u.position[2] = z;
  }
};

TEST_F(BattleDevice, TheNearerUnitUnderTheRayIsPickedAndAMissPicksNone) {
  CameraLookAt(&gSimCamera, 0.7853982f, 0.6283185f, -50.0f, 10.5f, 0.0f, 10.5f);
  Place(1, 10.5f, 10.5f);
  Place(2, 9.5f, 9.5f);  // nearer the camera, in front of slot 1
  const Vec3 at = {10.5f, 1.0f, 10.5f};
  Vec3 direction = {at.x - gSimCamera.eye.x, at.y - gSimCamera.eye.y, at.z - gSimCamera.eye.z};
  PickUnit(&gSimCamera.eye.x, &direction.x);
  EXPECT_EQ(gPickedUnit, 2u);
  gUnits.data[2].position[0] = 15.5f;
  PickUnit(&gSimCamera.eye.x, &direction.x);
  EXPECT_EQ(gPickedUnit, 1u);
  direction = {0, 1, 0};
  PickUnit(&gSimCamera.eye.x, &direction.x);
  EXPECT_EQ(gPickedUnit, 0u);
}

TEST_F(BattleDevice, CellsOnScreenAreSeenAndThoseBehindTheCameraAreNot) {
  CameraLookAt(&gSimCamera, 0.7853982f, 0.6283185f, -50.0f, 2.5f, 0.0f, 2.5f);
  ASSERT_TRUE(Device3DSetTransform(gD3DDevice, TS_VIEW, &gSimCamera.view));
  ASSERT_TRUE(SimCullCells(&gSimCamera.projection, &gSimCamera.view));
  // The culling screen starts at (200, 100): the looked-at cell projects to the screen's centre,
  // (600, 400) of that rectangle, and is seen; the far corner of the map lies outside the narrow view.
  EXPECT_EQ(gCellVisible.rows[2][2], 1);
  EXPECT_EQ(gCellVisible.rows[19][19], 0);
  int seen = 0;
  for (uint32_t i = 0; i < gCellVisible.bytes; ++i) seen += gCellVisible.data[i];
  EXPECT_GT(seen, 1);
  EXPECT_LT(seen, 400);
}

}  // namespace
