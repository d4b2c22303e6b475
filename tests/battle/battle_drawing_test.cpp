// The battle's drawing figures: the water's mesh, the radar's box, the click on it, its colours from
// the floor atlas and its frame without a picture, the shadow picture's camera, the gauge picture,
// the sprite colour and its half transparency while a cell is chosen, the loading bar, the hover map
// of the interface, the edge scroll, effects placed where they run, the turn-order icons under the
// command menu, the unit picked by the mouse ray, the cells and props the camera can see and the
// followed unit standing on its cell however the view turns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/input.h"
#include "base/main_window.h"
#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/camera_orbit.h"
#include "battle/command_menu.h"
#include "battle/command_screens.h"
#include "battle/effect_instance.h"
#include "battle/map_cursor.h"
#include "battle/map_data.h"
#include "battle/map_file.h"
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
#include "graphics/d3d/model_camera.h"
#include "graphics/d3d/texture_object.h"
#include "graphics/gdi/dib_surface.h"
#include "platform/message_box.h"
#include "map_fixture.h"
#include "sim_data_fixture.h"
#include "support/dib_pixels.h"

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
  // The unit sprites drawn alone on a cleared screen, read back.
  static void DrawSprites(DibSurface* shot) {
    ASSERT_TRUE(Device3DClear(gD3DDevice, 0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0));
    ASSERT_TRUE(Device3DBeginScene(gD3DDevice));
    EXPECT_TRUE(DrawUnitSprites());
    Device3DEndScene(gD3DDevice);
    ASSERT_TRUE(CaptureBackBuffer(shot));
  }
  // Where a map point shows on the screen.
  static Vec3 OnScreen(float x, float y, float z) {
    Viewport3D vp;
    Device3DGetViewport(gD3DDevice, &vp);
    Matrix4 identity;
    MatrixIdentity(&identity);
    const Vec3 point = {x, y, z};
    Vec3 at;
    Vec3Project(&at, &point, &vp, &gSimCamera.projection, &gSimCamera.view, &identity);
    return at;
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

// While the attack waits for a cell, every sprite is half transparent except the acting unit's and
// the one under the map cursor.
TEST_F(BattleDevice, ChoosingACellLeavesTheActingUnitAndThePointedOneOpaque) {
  ASSERT_TRUE(InitUnitSprites());
  LockedRect3D locked;
  ASSERT_TRUE(Texture3DLockRect(gUnitSpriteTexture, 0, &locked, nullptr, 0));
  for (int32_t y = 0; y < 512; ++y) std::memset(static_cast<uint8_t*>(locked.bits) + (size_t)y * locked.pitch, 0xFF, 2048);
  Texture3DUnlockRect(gUnitSpriteTexture, 0);
  gSimAmbient = 0xFFFFFFFFu;
  gSimLight.diffuse = {1, 1, 1, 1};
  CameraLookAt(&gSimCamera, 0.7853982f, 0.6283185f, -100.0f, 10.5f, 0.0f, 10.5f);
  ASSERT_TRUE(Device3DSetTransform(gD3DDevice, TS_VIEW, &gSimCamera.view));
  // Across the screen: the acting unit, the pointed one and another.
  const int32_t cells[4][2] = {{}, {4, 16}, {10, 10}, {16, 4}};
  for (int32_t slot = 1; slot <= 3; ++slot) {
    Place(slot, cells[slot][0] + 0.5f, cells[slot][1] + 0.5f);
    gUnits.data[slot].cellX = cells[slot][0], gUnits.data[slot].cellZ = cells[slot][1];
    gUnits.data[slot].action = kUnitActionStand;
  }
  gCurrentUnit = 1;
  gCommandState = kCommandAttack, gAttackStep = 0;
  gMapCursor.visible = 1, gMapCursor.cellX = 10, gMapCursor.cellZ = 10;
  DibSurface shot;
  DrawSprites(&shot);
  ASSERT_FALSE(HasFatalFailure());
  uint32_t seen[4] = {};
  for (int32_t slot = 1; slot <= 3; ++slot) {
    const Unit& u = gUnits.data[slot];
    const Vec3 at = OnScreen(u.position[0], u.position[1] + 1.0f, u.position[2]);
    seen[slot] = qktest::Pixel(shot, (int32_t)at.x, (int32_t)at.y) & 0xFF;
  }
  EXPECT_GT(seen[1], 0xF0u) << "the acting unit";
  EXPECT_GT(seen[2], 0xF0u) << "the unit under the cursor";
  EXPECT_LT(seen[3], 0x90u) << "another unit, half transparent";
  EXPECT_GT(seen[3], 0x60u);
  gMapCursor.visible = 0;
  gCommandState = 1;
  ReleaseUnitSprites();
}

// The command menu lies over the turn-order icons: the mouse on its entries points at no icon.
TEST_F(BattleDevice, TheTurnOrderIconUnderTheCommandMenuTakesNoClick) {
  ASSERT_TRUE(gTurnOrder.Reserve(4, 4));
  gTurnOrder.data[0] = 2, gTurnOrder.count = 1, gTurnPosition = 1;
  Place(2, 5.5f, 5.5f);
  gCommandState = kCommandMenu, gMenuHidden = 0;
  ButtonGroupInit(&gActionMenu, gActionMenuButtons, kActionEntries, 0, 84);
  struct Case {
    const char* name;
    uint32_t menuHidden;
    float cameraX;
  } const cases[] = {{"on a menu entry over the icon", 0, 0.0f}, {"on the icon, the menu hidden", 1, 5.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gMenuHidden = c.menuHidden;
    gCameraTarget = {0, 0, 0};
    gMouse = {};
    gMouse.x = 50, gMouse.y = 240, gMouse.leftPressed = gMouse.leftDown = 1;
    DrawTurnOrderList();  // no icon pictures here: only its pointing counts
    EXPECT_EQ(gCameraTarget.x, c.cameraX);
  }
  gMouse = {};
  gMenuHidden = 0;
  gCommandState = 1;
  gTurnOrder.Free();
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

// However the view has been turned, by Q held for 18 frames or past a full circle, or by E below 0,
// the camera looks down on the unit it follows from 29.4 above and 40.45 away on the side its yaw
// gives, sees the unit's cell, and the unit's own point falls on the foot row of its sprite
// picture: a figure whose feet are on that row stands on its cell.
TEST_F(BattleDevice, HoweverTheViewTurnsTheFollowedUnitStandsOnItsCellInSight) {
  ASSERT_TRUE(InitUnitSprites());
  LockedRect3D locked;  // a picture opaque down to the foot row, clear below it
  ASSERT_TRUE(Texture3DLockRect(gUnitSpriteTexture, 0, &locked, nullptr, 0));
  for (int32_t y = 0; y < 512; ++y)
    std::memset(static_cast<uint8_t*>(locked.bits) + (size_t)y * locked.pitch, y < kUnitSpriteFootRow ? 0xFF : 0,
                2048);
  Texture3DUnlockRect(gUnitSpriteTexture, 0);
  gSimAmbient = 0xFFFFFFFFu;
  gSimLight.diffuse = {1, 1, 1, 1};
  Place(1, 10.5f, 10.5f);
  gFocusUnit = 1;
  struct Case {
    const char* name;
    float turn;
    int32_t frames;
  } const cases[] = {
      {"as the battle starts", 0.0f, 0},         {"Q held for 18 frames", 0.1f, 18},
      {"Q held past a full circle", 0.1f, 60},  {"E held below 0", -0.1f, 12},
      {"E held past a full circle", -0.1f, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(CameraReset());
    for (int32_t i = 0; i < c.frames; ++i) CameraTurn(c.turn);
    EXPECT_LT(std::fabs(gCameraYaw), 6.2831855f);
    const float yaw = 0.7853982f + c.turn * c.frames;
    const float* point = gUnits.data[1].position;
    ASSERT_TRUE(CameraFollow(&gSimCamera, gCameraYaw, -gCameraPitch, -gCameraDistance, point));
    float d[3];
    CameraGetOffset(&gSimCamera, d);
    EXPECT_NEAR(d[0], -40.45f * std::sin(yaw), 0.02f);
    EXPECT_NEAR(d[1], 29.39f, 0.01f);
    EXPECT_NEAR(d[2], -40.45f * std::cos(yaw), 0.02f);
    ASSERT_TRUE(Device3DSetTransform(gD3DDevice, TS_VIEW, &gSimCamera.view));
    ASSERT_TRUE(SimCullCells(&gSimCamera.projection, &gSimCamera.view));
    EXPECT_EQ(gCellVisible.rows[10][10], 1);
    DibSurface shot;
    DrawSprites(&shot);
    ASSERT_FALSE(HasFatalFailure());
    const Vec3 s = OnScreen(point[0], point[1], point[2]);
    int32_t feet = -1;
    for (int32_t y = 0; y < shot.height; ++y)
      if ((qktest::Pixel(shot, (int32_t)s.x, y) & 0xFF) > 0x80) feet = y;
    EXPECT_NEAR(feet, s.y, 2.0f);
  }
  gFocusUnit = 0;
  ReleaseUnitSprites();
}

// The radar on a device, its floor atlas a loose file of the test's game folder.
struct RadarDevice : SimDataFixture {
  void SetUp() override {
    SimDataFixture::SetUp();
    ASSERT_TRUE(DxCreate(0));
    gScreenWidth = 800, gScreenHeight = 600;
    ASSERT_TRUE(gMapObject.cells.Create(2, 1));
    gMapObject.width = 2, gMapObject.height = 1;
  }
  void TearDown() override {
    TextureObjectRelease(&gRadarImage);
    TextureObjectRelease(&gRadarMarks);
    TextureObjectRelease(&gMapObject.textures[3]);
    gMapObject.cells.Free();
    gMapObject.width = gMapObject.height = 0;
    DxRelease();
    SimDataFixture::TearDown();
  }
  static uint32_t RadarPixel(int32_t x, int32_t y) {
    LockedRect3D locked;
    if (!Texture3DLockRect(gRadarImage.texture, 0, &locked, nullptr, 0)) return 0xDEADu;
    const uint32_t p = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.bits) +
                                                         (size_t)y * locked.pitch)[x];
    Texture3DUnlockRect(gRadarImage.texture, 0);
    return p & 0xFFFFFFu;
  }
};

TEST_F(RadarDevice, AnEightBitFloorAtlasColoursTheRadarAndWithoutOneTheFrameStillShows) {
  // An 8 x 8 atlas of palette colours: tile 0 (its top left 2 x 2) orange, the rest dark.
  DibSurface atlas;
  ASSERT_TRUE(atlas.CreateDibSurface(8, 8, 8));
  DibRgbQuad palette[256] = {};
  palette[1] = {40, 100, 200, 0};  // blue, green, red
  palette[2] = {30, 20, 10, 0};
  ASSERT_TRUE(atlas.SetDibPalette(palette));
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) atlas.ScreenRow(y)[x] = x < 2 && y < 2 ? 1 : 2;
  void* file = nullptr;
  uint32_t size = 0;
  ASSERT_TRUE(atlas.SaveDibSurface(&file, &size, 0));
  WriteLoose("MAP_TEXTURE/TEXTURE_07_F.BMP", std::string(static_cast<const char*>(file), size));
  std::free(file);
  gMapObject.textureSet = 7;
  gMapObject.cells.rows[0][1].blocked = 1;
  ASSERT_TRUE(RadarImageCreate(&gMapObject));
  EXPECT_EQ(RadarPixel(1, 1), 0xC86428u) << "the open cell in tile 0's colour";
  EXPECT_EQ(RadarPixel(5, 1), 0x643214u) << "the blocked cell in its dark half";

  // A texture set without its atlas makes no picture; the radar's frame is drawn all the same.
  TextureObjectRelease(&gRadarImage);
  gMapObject.textureSet = 8;
  EXPECT_FALSE(RadarImageCreate(&gMapObject));
  ASSERT_TRUE(TextureObjectCreate(&gRadarMarks, 512, 512, FORMAT_A8R8G8B8));
  ASSERT_TRUE(Device3DBeginScene(gD3DDevice));
  EXPECT_TRUE(DrawRadar(0)) << "the rest of the battle's drawing goes on";
  Device3DEndScene(gD3DDevice);
}

// An 8 x 8 BMP file of the given depth and compression: palette entries 0xRRGGBB, then the pixel
// block as stored (bottom-up rows, or the run-length codes).
std::string AtlasBmp(uint16_t bpp, uint32_t compression, const std::vector<uint32_t>& palette,
                     const std::string& pixels) {
  const uint32_t offset = 54 + 4 * (uint32_t)palette.size();
  std::string b(offset, '\0');
  auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; i++) b[at + i] = char(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put(2, offset + (uint32_t)pixels.size(), 4);
  put(10, offset, 4);
  put(14, 40, 4);
  put(18, 8, 4);
  put(22, 8, 4);
  put(26, 1, 2);
  put(28, bpp, 2);
  put(30, compression, 4);
  put(34, (uint32_t)pixels.size(), 4);
  put(46, (uint32_t)palette.size(), 4);
  for (size_t i = 0; i < palette.size(); i++) put(54 + 4 * i, palette[i], 4);  // blue, green, red, 0
  return b + pixels;
}

// Rows of an 8 x 8 image, bottom-up, each padded to 4 bytes: the top left 2 x 2 pixels (tile 0 of the
// atlas) in `a`, the rest in `b`, each pixel written by `put` into its row.
std::string AtlasRows(int rowBytes, void (*put)(std::string& row, int x, bool inTile)) {
  std::string rows;
  for (int r = 0; r < 8; r++) {
    std::string row((size_t)rowBytes, '\0');
    for (int x = 0; x < 8; x++) put(row, x, r >= 6 && x < 2);
    rows += row;
  }
  return rows;
}

// Every depth the floor texture reads colours the radar: its averaging goes through the same
// loader, and that loader reads run-length files too, so the floor and its radar are both made.
TEST_F(RadarDevice, EveryDepthOfFloorAtlasLoadsAndColoursTheRadar) {
  const uint32_t a = 0xC86428, b = 0x102030;  // tile 0's colour and the rest's
  const std::string rle8 = std::string("\x08\x02\x00\x00", 4) + std::string("\x08\x02\x00\x00", 4) +
                           std::string("\x08\x02\x00\x00", 4) + std::string("\x04\x02\x04\x02\x00\x00", 6) +
                           std::string("\x08\x02\x00\x00", 4) + std::string("\x08\x02\x00\x00", 4) +
                           // an absolute run of three indexes, padded to a whole word
                           std::string("\x00\x03\x01\x01\x02\x00\x05\x02\x00\x00", 10) +
                           std::string("\x02\x01\x06\x02\x00\x00\x00\x01", 8);
  const std::string rle4 = std::string("\x08\x22\x00\x00", 4) + std::string("\x08\x22\x00\x00", 4) +
                           std::string("\x08\x22\x00\x00", 4) + std::string("\x08\x22\x00\x00", 4) +
                           std::string("\x08\x22\x00\x00", 4) + std::string("\x08\x22\x00\x00", 4) +
                           std::string("\x00\x03\x11\x20\x05\x22\x00\x00", 8) +
                           std::string("\x02\x11\x06\x22\x00\x00\x00\x01", 8);
  struct Case {
    const char* what;
    std::string file;
    uint32_t light;
  } cases[] = {
      {"1 bit", AtlasBmp(1, 0, {b, a}, AtlasRows(4, [](std::string& r, int x, bool t) {
                          if (t) r[0] = char(r[0] | 0x80 >> x);
                        })),
       a},
      {"4 bits", AtlasBmp(4, 0, {0, a, b}, AtlasRows(4, [](std::string& r, int x, bool t) {
                           r[x / 2] = char(r[x / 2] | (t ? 1 : 2) << (x & 1 ? 0 : 4));
                         })),
       a},
      {"4 bits run-length", AtlasBmp(4, 2, {0, a, b}, rle4), a},
      {"8 bits", AtlasBmp(8, 0, {0, a, b}, AtlasRows(8, [](std::string& r, int x, bool t) { r[x] = t ? 1 : 2; })), a},
      {"8 bits run-length", AtlasBmp(8, 1, {0, a, b}, rle8), a},
      // 5-5-5 channels (25, 12, 5) widen to (206, 99, 41)
      {"16 bits", AtlasBmp(16, 0, {}, AtlasRows(16, [](std::string& r, int x, bool t) {
                            const uint16_t v = t ? 25 << 10 | 12 << 5 | 5 : 2 << 10 | 4 << 5 | 6;
                            r[2 * x] = char(v), r[2 * x + 1] = char(v >> 8);
                          })),
       0xCE6329},
      {"24 bits", AtlasBmp(24, 0, {}, AtlasRows(24, [](std::string& r, int x, bool t) {
                            const uint32_t c = t ? 0xC86428 : 0x102030;
                            r[3 * x] = char(c), r[3 * x + 1] = char(c >> 8), r[3 * x + 2] = char(c >> 16);
                          })),
       a},
      {"32 bits", AtlasBmp(32, 0, {}, AtlasRows(32, [](std::string& r, int x, bool t) {
                            const uint32_t c = t ? 0xC86428 : 0x102030;
                            r[4 * x] = char(c), r[4 * x + 1] = char(c >> 8), r[4 * x + 2] = char(c >> 16);
                          })),
       a},
  };
  gMapObject.cells.rows[0][1].blocked = 1;
  uint32_t set = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char name[64];
    std::snprintf(name, sizeof name, "MAP_TEXTURE/TEXTURE_%02u_F.BMP", set);
    WriteLoose(name, c.file);
    std::snprintf(name, sizeof name, "MAP_TEXTURE/TEXTURE_%02u_W.BMP", set);
    WriteLoose(name, c.file);
    EXPECT_TRUE(MapTexturesLoad((int32_t)set)) << "the floor and wall atlases load";
    TextureObjectRelease(&gRadarImage);
    ASSERT_TRUE(RadarImageCreate(&gMapObject));
    EXPECT_EQ(RadarPixel(1, 1), c.light) << "the open cell in tile 0's colour";
    EXPECT_EQ(RadarPixel(5, 1), c.light >> 1 & 0x7F7F7Fu) << "the blocked cell in its dark half";
    ++set;
  }
  TextureObjectRelease(&gMapObject.textures[0]);
  TextureObjectRelease(&gMapObject.textures[1]);
}

// A map whose floor atlas cannot be read fails with the loader's box naming that file and the map
// file's own; only a map file that is not there is called missing.
TEST_F(RadarDevice, AnUnreadableFloorAtlasIsNamedAndOnlyAMissingMapIsCalledMissing) {
  MapFileHeader header = FlatHeader(2, 1);
  header.textureSet = 41;
  std::vector<MapCell> cells(2);
  std::memset(cells.data(), 0, sizeof(MapCell) * cells.size());
  std::vector<uint8_t> file;
  MapFileEncode(header, cells.data(), nullptr, &file);
  WriteLoose("MAP_40.DAT", std::string(file.begin(), file.end()));
  WriteLoose("MAP_TEXTURE/TEXTURE_41_F.BMP", "BM not a picture");
  MessageBoxRecorderClear();
  EXPECT_FALSE(DataLoad(40));
  std::vector<std::string> titles;
  for (const MessageBoxRecord& r : MessageBoxRecorded()) titles.push_back(r.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"■MemoryLoad", "■DataSet"}));
  ASSERT_FALSE(MessageBoxRecorded().empty());
  EXPECT_NE(MessageBoxRecorded()[0].text.find("TEXTURE_41_F.BMP"), std::string::npos);

  MessageBoxRecorderClear();
  EXPECT_FALSE(DataLoad(42));
  ASSERT_EQ(MessageBoxRecorded().size(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "■DataLoad");
  EXPECT_NE(MessageBoxRecorded()[0].text.find("MAP_42.DAT"), std::string::npos);
  gMapObject.textureSet = 0;
}

TEST_F(RadarDevice, TheShadowPictureIsTakenFromAboveTheMap) {
  Matrix4 view;
  Device3DGetTransform(gD3DDevice, TS_VIEW, &view);
  ASSERT_TRUE(MiniMapCreate(2));
  // The model library draws the buildings with the picture's own camera: 1024 pixels square,
  // straight down, the map's 2 x 1 cells filling the view.
  EXPECT_EQ(gModelCamera.viewSize.width, 1024u);
  EXPECT_EQ(gModelCamera.viewSize.height, 1024u);
  EXPECT_FLOAT_EQ(gModelCamera.projection._11, 1.0f);  // orthographic: 2 / width
  EXPECT_FLOAT_EQ(gModelCamera.projection._22, 2.0f);  // 2 / height
  const Vec3 centre = {1.0f, 0.0f, 0.5f};
  Vec3 seen;
  Vec3TransformCoord(&seen, &centre, &gModelCamera.view);
  EXPECT_NEAR(seen.x, 0.0f, 1e-5f);
  EXPECT_NEAR(seen.y, 0.0f, 1e-5f);
  EXPECT_NEAR(seen.z, 50.0f, 1e-4f) << "50 below the eye";
  Matrix4 after;
  Device3DGetTransform(gD3DDevice, TS_VIEW, &after);
  EXPECT_EQ(std::memcmp(&after, &view, sizeof view), 0) << "the device's own view is given back";
}

}  // namespace
