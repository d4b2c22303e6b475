#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/game_folders.h"
#include "base/input.h"
#include "base/main_window.h"
#include "base/pak_archive.h"
#include "battle/map_cursor.h"
#include "battle/map_height.h"
#include "battle/map_mesh.h"
#include "battle/sim_camera.h"
#include "graphics/gdi/dib_surface.h"
#include "graphics/d3d/dx_device.h"
#include "map_mesh_fixture.h"
#include "platform/d3dx.h"
#include "platform/paths.h"
#include "support/dib_pixels.h"
#include "support/test_support.h"

namespace {

// A 16 x 16 24-bit BMP file: a sheet of 2 x 2 pixel frames, all grey but frame 14 red.
std::string SheetBmp() {
  const uint32_t w = 16, h = 16, pixels = w * h * 3, size = 54 + pixels;
  std::string b(size, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = char(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  b[26] = 1, b[28] = 24;
  put32(34, pixels);
  for (uint32_t i = 54; i < size; i++) b[i] = char(0x80);
  for (uint32_t y = 2; y < 4; y++)  // rows are stored bottom-up
    for (uint32_t x = 12; x < 14; x++) {
      const size_t at = 54 + ((h - 1 - y) * w + x) * 3;
      b[at] = 0, b[at + 1] = 0, b[at + 2] = char(0xFF);
    }
  return b;
}

struct MapCursorTest : MapMeshFixture {
  qktest::TempDir dir;
  std::string oldGameDir = gGameDir;
  uint32_t oldWidth = gScreenWidth, oldHeight = gScreenHeight;

  void SetUp() override {
    MapMeshFixture::SetUp();
    std::snprintf(gGameDir, sizeof gGameDir, "%s", HostToGamePath(dir.path()).c_str());
    CloseArchive(&gSimulationArchive);
    ASSERT_TRUE(qktest::WriteHostFile(dir.file("DATA/SIMULATION/SYSTEM/CURSOR.bmp"), SheetBmp()));
    gScreenWidth = 800;
    gScreenHeight = 600;
  }
  void TearDown() override {
    CursorRelease(&gMapCursor);
    std::snprintf(gGameDir, sizeof gGameDir, "%s", oldGameDir.c_str());
    gScreenWidth = oldWidth;
    gScreenHeight = oldHeight;
    MapMeshFixture::TearDown();
  }
  // A camera in front of the map (towards -z) and above it, looking at its middle.
  void SetCamera() {
    Matrix4 view, projection;
    const Vec3 eye = {2.0f, 6.0f, -5.0f}, at = {2.0f, 0.0f, 2.0f}, up = {0, 1, 0};
    MatrixLookAtLH(&view, &eye, &at, &up);
    MatrixPerspectiveFovLH(&projection, 0.8f, 800.0f / 600.0f, 0.5f, 100.0f);
    ASSERT_TRUE(Device3DSetTransform(gD3DDevice, TS_VIEW, &view));
    ASSERT_TRUE(Device3DSetTransform(gD3DDevice, TS_PROJECTION, &projection));
  }
  // Puts the mouse where the world point shows on the screen.
  void MouseOver(Vec3 point) {
    Matrix4 view, projection;
    Viewport3D viewport;
    ASSERT_TRUE(Device3DGetTransform(gD3DDevice, TS_VIEW, &view));
    ASSERT_TRUE(Device3DGetTransform(gD3DDevice, TS_PROJECTION, &projection));
    ASSERT_TRUE(Device3DGetViewport(gD3DDevice, &viewport));
    Vec3 screen;
    Vec3Project(&screen, &point, &viewport, &projection, &view, nullptr);
    gMouse.x = (int32_t)std::lround(screen.x);
    gMouse.y = (int32_t)std::lround(screen.y);
  }
};

TEST_F(MapCursorTest, MouseRayPassesThroughThePointUnderTheMouse) {
  SetCamera();
  const Vec3 target = {1.0f, 0.0f, 3.0f};
  MouseOver(target);
  Matrix4 projection, view;
  Vec3 direction, origin;
  ASSERT_TRUE(MouseRay(&projection, &view, &direction, &origin));
  EXPECT_NEAR(origin.x, 2.0f, 1e-4f);
  EXPECT_NEAR(origin.y, 6.0f, 1e-4f);
  EXPECT_NEAR(origin.z, -5.0f, 1e-4f);
  // Where the ray reaches y = 0 lies within a pixel's width of the target.
  const float t = -origin.y / direction.y;
  EXPECT_NEAR(origin.x + t * direction.x, target.x, 0.03f);
  EXPECT_NEAR(origin.z + t * direction.z, target.z, 0.03f);
}

TEST_F(MapCursorTest, PickFindsTopsOnlyNeverWallsSkirtOrSky) {
  MakeCells(4, 4);
  Raise(2, 1, 1.0f);
  ASSERT_TRUE(MapRebuild());
  ASSERT_TRUE(CursorCreate(&gMapCursor, "SYSTEM\\CURSOR.bmp", 2));
  SetCamera();
  struct Case {
    const char* what;
    Vec3 point;
    int32_t x, z;
    float height;
  } cases[] = {
      {"flat top", {0.5f, 0.0f, 0.5f}, 0, 0, 0.0f},
      {"raised top", {2.5f, 1.0f, 1.5f}, 2, 1, 1.0f},
      {"far corner top", {3.7f, 0.0f, 3.6f}, 3, 3, 0.0f},
      {"wall facing the camera", {2.5f, 0.5f, 1.0f}, -1, -1, 0.0f},
      {"skirt", {1.5f, -0.5f, 0.0f}, -1, -1, 0.0f},
      {"beyond the map", {2.0f, 0.0f, 40.0f}, -1, -1, 0.0f},
  };
  for (const Case& c : cases) {
    MouseOver(c.point);
    const int picked = CursorPick(&gMapCursor, gMapObject.meshes[0], &gMapObject);
    EXPECT_EQ(picked, c.x >= 0) << c.what;
    EXPECT_EQ(gMapCursor.visible, uint32_t(c.x >= 0)) << c.what;
    EXPECT_EQ(gMapCursor.cellX, c.x) << c.what;
    EXPECT_EQ(gMapCursor.cellZ, c.z) << c.what;
    if (c.x >= 0) {
      EXPECT_NEAR(gMapCursor.hitHeight, c.height, 1e-4f) << c.what;
      EXPECT_FLOAT_EQ(gMapCursor.meanHeight, c.height) << c.what;
    }
  }
}

// What a ray meets first, walked through the ground's heights in small steps (independently of
// the floor mesh): the top of cell (x, z), or a wall or the skirt (x = z = -1). Hits within a
// hundredth of a cell's edge, and rays that pass that close to other ground on the way (a wall's
// top or corner), are ambiguous and give 0.
int WalkRay(Vec3 origin, Vec3 direction, int32_t* x, int32_t* z) {
  // The stretch of the ray above the map's square, from the slabs of x and z.
  float from = 0, to = 1e9f;
  const float start[2] = {origin.x, origin.z}, step[2] = {direction.x, direction.z};
  const float size[2] = {(float)gMapObject.width, (float)gMapObject.height};
  for (int k = 0; k < 2; ++k) {
    if (step[k] == 0) {
      if (start[k] < 0 || start[k] >= size[k]) return *x = *z = -1, 1;
      continue;
    }
    const float a = -start[k] / step[k], b = (size[k] - start[k]) / step[k];
    from = std::fmax(from, std::fmin(a, b));
    to = std::fmin(to, std::fmax(a, b));
  }
  auto groundAt = [&](float px, float pz) {
    px = std::fmin(std::fmax(px, 0.0f), size[0] - 1e-3f), pz = std::fmin(std::fmax(pz, 0.0f), size[1] - 1e-3f);
    return MapHeightAt(&gMapObject, px, pz);
  };
  const float across = std::sqrt(direction.x * direction.x + direction.z * direction.z), dt = 0.003f / across;
  const float near = 0.01f;
  int32_t lastX = -1, lastZ = -1;
  std::vector<std::pair<int32_t, int32_t>> grazed;  // cells whose ground the ray passed close by
  for (float t = from + 0.5f * dt; t < to; t += dt) {
    const float px = origin.x + t * direction.x, py = origin.y + t * direction.y, pz = origin.z + t * direction.z;
    const int32_t cx = (int32_t)px, cz = (int32_t)pz;
    const float ground = MapHeightAt(&gMapObject, px, pz);
    if (py < ground) {
      const bool entered = cx != lastX || cz != lastZ;
      if (entered && py < ground - 2 * near) return *x = *z = -1, 1;  // a wall or the skirt
      const float fx = px - cx, fz = pz - cz;
      if (entered || fx < near || fx > 1 - near || fz < near || fz > 1 - near) return 0;
      for (const auto& g : grazed)
        if (g != std::make_pair(cx, cz)) return 0;
      return *x = cx, *z = cz, 1;
    }
    const float around[4][2] = {{near, 0}, {-near, 0}, {0, near}, {0, -near}};
    for (const auto& d : around)
      if (py < groundAt(px + d[0], pz + d[1]) + near) grazed.push_back({(int32_t)(px + d[0]), (int32_t)(pz + d[1])});
    lastX = cx, lastZ = cz;
  }
  return *x = *z = -1, 1;  // over the map and on into the sky
}

// Whether the ray meets the height `y` within a hundredth of a cell's edge.
bool NearAnEdge(Vec3 origin, Vec3 direction, float y) {
  if (direction.y == 0) return false;
  const float t = (y - origin.y) / direction.y;
  const float fx = origin.x + t * direction.x - std::floor(origin.x + t * direction.x);
  const float fz = origin.z + t * direction.z - std::floor(origin.z + t * direction.z);
  return fx < 0.01f || fx > 0.99f || fz < 0.01f || fz > 0.99f;
}

// Rolling ground with both diagonals, and terraces whose flat tops stand on walls, seen with the
// battle's own projection: at every camera turn, tilt and distance, a pointer on points all over
// every cell, near its edges as well as at its middle, picks what the ray through it meets first.
TEST_F(MapCursorTest, PickFindsTheCellUnderThePointerAnywhereInItAtEveryCamera) {
  const int32_t n = 12;
  struct Ground {
    const char* what;
    float (*corner)(int32_t x, int32_t z, int corner);  // corner 0..3 of cell (x, z)
  } grounds[] = {
      {"rolling",
       [](int32_t x, int32_t z, int c) {
         const int32_t gx = x + (c >= 2), gz = z + (c == 1 || c == 2);
         return 0.3f * std::sin(0.9f * gx) + 0.25f * std::cos(0.7f * gz);
       }},
      {"terraces", [](int32_t x, int32_t z, int) { return 0.5f * (float)((x / 3 + z / 4) % 3); }},
  };
  const float yaws[] = {0.7853982f, 2.1f, 3.9f, 5.6f};
  const float pitches[] = {0.4f, 0.6283185f, 1.2f};
  const float distances[] = {25.0f, 50.0f, 90.0f};
  const float fractions[] = {0.05f, 0.5f, 0.95f};
  ASSERT_TRUE(CursorCreate(&gMapCursor, "SYSTEM\\CURSOR.bmp", 2));
  ASSERT_TRUE(Sim3DStateSet(1));
  for (const Ground& g : grounds) {
    MakeCells(n, n);
    for (int32_t z = 0; z < n; ++z)
      for (int32_t x = 0; x < n; ++x) {
        MapCell& c = Cell(x, z);
        for (int k = 0; k < 4; ++k) c.heights[k] = g.corner(x, z, k);
        c.diagonal = (uint8_t)((x + z) & 1);
      }
    ASSERT_TRUE(MapRebuild());
    for (float yaw : yaws)
      for (float pitch : pitches)
        for (float distance : distances) {
          SCOPED_TRACE(testing::Message() << g.what << ", yaw " << yaw << " pitch " << pitch << " distance " << distance);
          ASSERT_TRUE(CameraLookAt(&gSimCamera, yaw, pitch, -distance, n / 2.0f, 0.0f, n / 2.0f));
          ASSERT_TRUE(Device3DSetTransform(gD3DDevice, TS_VIEW, &gSimCamera.view));
          int missed = 0, cells = 0;
          for (int32_t z = 0; z < n; ++z)
            for (int32_t x = 0; x < n; ++x)
              for (float fz : fractions)
                for (float fx : fractions) {
                  MouseOver({x + fx, MapHeightAt(&gMapObject, x + fx, z + fz), z + fz});
                  Matrix4 projection, view;
                  Vec3 direction, origin;
                  int32_t wantX, wantZ;
                  if (gMouse.x < 0 || gMouse.y < 0 || gMouse.x >= 800 || gMouse.y >= 600) continue;
                  ASSERT_TRUE(MouseRay(&projection, &view, &direction, &origin));
                  if (!WalkRay(origin, direction, &wantX, &wantZ)) continue;
                  const int picked = CursorPick(&gMapCursor, gMapObject.meshes[0], &gMapObject);
                  if (picked && NearAnEdge(origin, direction, gMapCursor.hitHeight)) continue;
                  cells += wantX >= 0;
                  if (picked == (wantX >= 0) && gMapCursor.cellX == wantX && gMapCursor.cellZ == wantZ) continue;
                  if (++missed <= 3)
                    ADD_FAILURE() << "mouse " << gMouse.x << "," << gMouse.y << " over cell " << x << "," << z << " at "
                                  << fx << "," << fz << ": picked " << gMapCursor.cellX << "," << gMapCursor.cellZ
                                  << ", the ray meets " << wantX << "," << wantZ;
                }
          EXPECT_EQ(missed, 0);
          EXPECT_GT(cells, 100) << "cells under the pointer";
        }
  }
}

TEST_F(MapCursorTest, SetCellClampsIntoTheMapAndFitsTheCorners) {
  MakeCells(3, 2);
  MapCell& last = Cell(2, 1);
  const float heights[4] = {0.0f, 1.0f, 2.0f, 3.0f};
  for (int i = 0; i < 4; i++) last.heights[i] = heights[i];
  last.diagonal = 1;
  ASSERT_TRUE(CursorCreate(&gMapCursor, "SYSTEM\\CURSOR.bmp", 2));
  ASSERT_TRUE(CursorSetCell(&gMapCursor, {7, -1}, &gMapObject));  // -1 taken unsigned: past the end
  EXPECT_EQ(gMapCursor.visible, 1u);
  EXPECT_EQ(gMapCursor.cellX, 2);
  EXPECT_EQ(gMapCursor.cellZ, 1);
  EXPECT_FLOAT_EQ(gMapCursor.meanHeight, 1.5f);

  // Split along 1-3: the fan starts at corner 1, each vertex keeping its corner's place.
  void* bits = nullptr;
  ASSERT_TRUE(VertexBuffer3DLock(gMapCursor.fittedQuad, 0, 128, &bits, LOCK_READONLY));
  const FloorVertex* v = static_cast<const FloorVertex*>(bits);
  const int corners[4] = {1, 2, 3, 0};
  const float cx[4] = {-0.5f, -0.5f, 0.5f, 0.5f}, cz[4] = {-0.5f, 0.5f, 0.5f, -0.5f};
  for (int i = 0; i < 4; i++) {
    EXPECT_FLOAT_EQ(v[i].y, heights[corners[i]]);
    EXPECT_FLOAT_EQ(v[i].x, cx[corners[i]]);
    EXPECT_FLOAT_EQ(v[i].z, cz[corners[i]]);
  }
  EXPECT_FLOAT_EQ(v[0].u, 0.0f);  // corner 1 is the frame's top left
  EXPECT_FLOAT_EQ(v[0].v, 0.0f);
  VertexBuffer3DUnlock(gMapCursor.fittedQuad);

  float u, fv;
  CursorFrameOffset(14, &u, &fv);
  EXPECT_FLOAT_EQ(u, 6 * 0.125f);
  EXPECT_FLOAT_EQ(fv, 1 * 0.125f);
}

TEST_F(MapCursorTest, DrawShowsTheAskedFrameOnTheCell) {
  MakeCells(4, 4);
  ASSERT_TRUE(CursorCreate(&gMapCursor, "SYSTEM\\CURSOR.bmp", 2));
  ASSERT_TRUE(CursorSetCell(&gMapCursor, {2, 1}, &gMapObject));
  // Straight down onto cell (2, 1), +x to the right and +z up the screen.
  Matrix4 view, projection;
  const Vec3 eye = {2.5f, 4.0f, 1.5f}, at = {2.5f, 0.0f, 1.5f}, up = {0, 0, 1};
  MatrixLookAtLH(&view, &eye, &at, &up);
  MatrixPerspectiveFovLH(&projection, 0.8f, 800.0f / 600.0f, 0.5f, 100.0f);
  ASSERT_TRUE(Device3DSetTransform(gD3DDevice, TS_VIEW, &view));
  ASSERT_TRUE(Device3DSetTransform(gD3DDevice, TS_PROJECTION, &projection));
  struct Case {
    int32_t frame;
    uint32_t centre;  // 0xRRGGBB
  } cases[] = {{-1, 0x808080}, {14, 0xFF0000}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Device3DClear(gD3DDevice, 0, nullptr, gClearFlags, 0xFF000000, 1.0f, 0));
    ASSERT_TRUE(Device3DBeginScene(gD3DDevice));
    Device3DSetRenderState(gD3DDevice, RS_LIGHTING, 0);
    ASSERT_TRUE(CursorDrawAt(&gMapCursor, c.frame));
    ASSERT_TRUE(Device3DEndScene(gD3DDevice));
    uint32_t flags = 99;
    Device3DGetTextureStageState(gD3DDevice, 0, TSS_TEXTURETRANSFORMFLAGS, &flags);
    EXPECT_EQ(flags, (uint32_t)TTFF_DISABLE);
    DibSurface frame;
    ASSERT_TRUE(CaptureBackBuffer(&frame));
    auto pixel = [&](int x, int y) { return qktest::Pixel(frame, x, y); };
    EXPECT_EQ(pixel(400, 300), c.centre) << "frame " << c.frame;
    EXPECT_EQ(pixel(20, 20), 0u) << "frame " << c.frame;  // outside the cell
  }
}

TEST_F(MapCursorTest, CreateFailsWithoutTheSheetAndHiddenCursorDrawsNothing) {
  MapCursor cursor;
  EXPECT_FALSE(CursorCreate(&cursor, "SYSTEM\\NOSUCH.bmp", 3));
  EXPECT_EQ(cursor.kind, 3u);
  EXPECT_EQ(cursor.flatQuad, nullptr);
  // Not visible and not forced: nothing is asked of the device, even without buffers.
  EXPECT_TRUE(CursorDrawAt(&cursor, -1));
}

}  // namespace
