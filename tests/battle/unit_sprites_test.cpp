// Every picture of the units' sprite sets drawn as the battle draws it: for each class, animation,
// frame and facing the set's own cell lands in the shared texture where its animation puts it, and
// the part of the sprite quad drawn about the picture puts every pixel where the whole quad puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/game_folders.h"
#include "base/main_window.h"
#include "battle/sim_camera.h"
#include "battle/unit_sprites.h"
#include "graphics/d3d/amf_animation.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/screen_texture.h"
#include "graphics/gdi/dib_surface.h"
#include "graphics/gdi/lpc_sheet.h"
#include "platform/message_box.h"
#include "support/dib_pixels.h"
#include "support/test_support.h"

namespace {

constexpr int32_t kAnims = 3, kFrames = 2, kFacings = 8, kFrameTicks = 5;
constexpr int32_t kTexture = 512, kScreenW = 800, kScreenH = 600;
constexpr uint32_t kBackground = 0x204060u;
// Where each animation puts its pictures: inside the texture at odd places, over its right edge
// (where the sampling wraps round to the left one) and over its left and bottom edges.
constexpr int32_t kPlaces[kAnims][2] = {{101, 57}, {505, 2}, {-4, 498}};

// Cell n of a class's sheet: a size of its own (odd or even), transparent margins of their own
// widths on each side, and a colour no other cell of any class has.
struct Cell {
  int32_t w, h, left, top, right, bottom;
  uint32_t colour;  // 0xRRGGBB
};
Cell CellOf(int32_t unitClass, int32_t n) {
  return {9 + n * 5 % 14, 11 + n * 7 % 20, n % 4, n % 3, n / 4 % 3, n / 3 % 4,
          (uint32_t)(0x20 + 4 * n) << 16 | (unitClass == 1 ? 0x40u : 0xC0u) << 8 | (uint32_t)(0xF0 - 4 * n)};
}

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// "UNIT_nn.lpc": cell n in palette colour 1 + n; frame f of animation a shows cells (2a + f) x 8 + facing.
std::string SheetOf(int32_t unitClass) {
  uint32_t palette[256] = {};
  std::vector<LpcSheetImage> images;
  for (int32_t n = 0; n < kAnims * kFrames * kFacings; ++n) {
    const Cell c = CellOf(unitClass, n);
    palette[1 + n] = 0xFF000000u | c.colour;
    LpcSheetImage image{(uint32_t)c.w, (uint32_t)c.h, std::vector<uint16_t>((size_t)c.w * c.h, 0)};
    for (int32_t y = c.top; y < c.h - c.bottom; ++y)
      for (int32_t x = c.left; x < c.w - c.right; ++x) image.pixels[(size_t)y * c.w + x] = (uint16_t)(0xFF00 | (1 + n));
    images.push_back(image);
  }
  std::vector<uint8_t> out;
  EncodeLpcSheet(palette, images, &out);
  return Bytes(out);
}

std::string AmfOf(int32_t unitClass) {
  AmfSet set;
  std::snprintf(set.name, sizeof set.name, "UNIT_%02d", unitClass);
  set.imagesPerFrame = kFacings;
  EXPECT_TRUE(AmfSetInitAnims(&set, kAnims));
  for (int32_t a = 0; a < kAnims; ++a) {
    AmfAnim& anim = set.anims[a];
    EXPECT_TRUE(AmfAnimInit(&anim, kFrames));
    anim.loopStart = 0;
    anim.length = kFrames * kFrameTicks;
    anim.x = kPlaces[a][0], anim.y = kPlaces[a][1];
    for (int32_t f = 0; f < kFrames; ++f) anim.frames[f] = {f * kFrameTicks, a * kFrames + f, 1.0f};
  }
  std::vector<uint8_t> out;
  EncodeAmf(&set, &out);
  return Bytes(out);
}

struct UnitSpriteDevice : ::testing::Test {
  void SetUp() override {
    MessageBoxRecorderBegin(0);
    std::snprintf(gDataRootPath, sizeof gDataRootPath, "%s", dir_.path().c_str());
    for (int32_t unitClass : {1, 65}) {
      char name[32];
      std::snprintf(name, sizeof name, "SubFrame/Unit/UNIT_%02d", unitClass);
      ASSERT_TRUE(qktest::WriteHostFile(dir_.file(name) + ".amf", AmfOf(unitClass)));
      ASSERT_TRUE(qktest::WriteHostFile(dir_.file(name) + ".lpc", SheetOf(unitClass)));
    }
    ASSERT_TRUE(DxCreate(0));
    gScreenWidth = 800, gScreenHeight = 600;
    ASSERT_TRUE(Sim3DStateSet(0));  // the states and the linear filter of the battle's 3D passes
    ASSERT_TRUE(InitUnitSprites());
  }
  void TearDown() override {
    ReleaseUnitSprites();
    DxRelease();
    gDataRootPath[0] = '\0';
    for (const MessageBoxRecord& box : MessageBoxRecorded()) ADD_FAILURE() << box.title << ": " << box.text;
    MessageBoxRecorderEnd();
  }
  // One battle frame: the image copied into the shared texture, then each strip drawn whole or as
  // the battle draws it.
  std::vector<uint32_t> Frame(int32_t unitClass, int32_t anim, int32_t image, const ScreenVertex (*strips)[4],
                              int32_t count, bool whole) {
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(Device3DClear(gD3DDevice, 0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000u | kBackground, 1, 0));
    EXPECT_TRUE(Device3DBeginScene(gD3DDevice));
    EXPECT_TRUE(DrawUnitSpriteImage(unitClass, anim, image));
    for (int32_t i = 0; i < count; ++i)
      EXPECT_TRUE(whole ? DrawScreenStrip(gUnitSpriteTexture, strips[i]) : DrawUnitSpriteStrip(strips[i]));
    EXPECT_TRUE(Device3DEndScene(gD3DDevice));
    DibSurface shot;
    EXPECT_TRUE(CaptureBackBuffer(&shot));
    for (int32_t y = 0; y < kScreenH; ++y)
      for (int32_t x = 0; x < kScreenW; ++x) pixels.push_back(qktest::Pixel(shot, x, y));
    return pixels;
  }
  qktest::TempDir dir_;
};

// Two sets, the first class that has one and the last, loaded for a battle and again after the
// battle's end has freed them, the other way round. Each picture is seen through a quad larger
// than the texture (left) and through one smaller (right). Each quad's corner lies just before a
// pixel's centre and its far edges just past one, so that the pixels along its edges sample across
// the texture's edges, where the sampling wraps round to the other side.
TEST_F(UnitSpriteDevice, EveryCellOfEverySetDrawsWhereTheWholeQuadDrawsIt) {
  const struct Round {
    const char* name;
    int32_t classes[2];
  } rounds[] = {{"the first battle", {1, 65}}, {"loaded again after the battle's end", {65, 1}}};
  constexpr int32_t kViews = 2;
  const struct View {
    float scale, x, y;  // screen pixels a texel (512 of them a whole number and a little), and
                        // about where the animation's place shows
  } views[kViews] = {{1.3675f, 200.0f, 300.0f}, {0.7034f, 421.0f, 380.0f}};
  for (const Round& round : rounds) {
    SCOPED_TRACE(round.name);
    for (int32_t unitClass : round.classes) ASSERT_TRUE(LoadUnitSprite(unitClass));
    for (int32_t unitClass : round.classes)
      for (int32_t a = 0; a < kAnims; ++a)
        for (int32_t f = 0; f < kFrames; ++f)
          for (int32_t facing = 0; facing < kFacings; ++facing) {
            SCOPED_TRACE(::testing::Message() << "class " << unitClass << ", animation " << a << ", frame " << f
                                              << ", facing " << facing);
            int32_t event = 0, image = -1;
            GetUnitSpriteFrame(unitClass, a, f * kFrameTicks + 2, facing, &event, &image);
            const int32_t n = (a * kFrames + f) * kFacings + facing;
            ASSERT_EQ(image, n);
            ScreenVertex strips[kViews][4];
            for (int32_t v = 0; v < kViews; ++v) {
              const float s = views[v].scale, size = kTexture * s;
              const float left = std::floor(views[v].x - kPlaces[a][0] * s) + 0.95f;
              const float top = std::floor(views[v].y - kPlaces[a][1] * s) + 0.95f;
              const ScreenVertex strip[4] = {{left, top, 0.5f, 1, 0xFFFFFFFFu, 0, 0},
                                             {left + size, top, 0.5f, 1, 0xFFFFFFFFu, 1, 0},
                                             {left, top + size, 0.5f, 1, 0xFFFFFFFFu, 0, 1},
                                             {left + size, top + size, 0.5f, 1, 0xFFFFFFFFu, 1, 1}};
              std::copy(strip, strip + 4, strips[v]);
            }
            const std::vector<uint32_t> whole = Frame(unitClass, a, image, strips, kViews, true);
            const std::vector<uint32_t> part = Frame(unitClass, a, image, strips, kViews, false);
            // The same pixels drawn, each of the same colour but for the rounding of its
            // interpolation (the part's triangles have other corners).
            EXPECT_EQ(qktest::UnlikePixels(whole, part, kBackground, 2), 0);
            // In each half of the screen, the cell's own colour covers the screen rectangle of the
            // cell's opaque part (as far as the texture holds it), up to half a texel of filtering
            // and a pixel of the grid at each edge.
            const Cell c = CellOf(unitClass, n);
            const int32_t x0 = std::max(0, kPlaces[a][0] + c.left), x1 = std::min(kTexture, kPlaces[a][0] + c.w - c.right);
            const int32_t y0 = std::max(0, kPlaces[a][1] + c.top), y1 = std::min(kTexture, kPlaces[a][1] + c.h - c.bottom);
            for (int32_t v = 0; v < kViews; ++v) {
              SCOPED_TRACE(::testing::Message() << "scale " << views[v].scale);
              int32_t box[4] = {kScreenW, kScreenH, -1, -1};
              for (int32_t y = 0; y < kScreenH; ++y)
                for (int32_t x = v * kScreenW / 2; x < (v + 1) * kScreenW / 2; ++x)
                  if (part[(size_t)y * kScreenW + x] == c.colour)
                    box[0] = std::min(box[0], x), box[1] = std::min(box[1], y), box[2] = std::max(box[2], x + 1),
                    box[3] = std::max(box[3], y + 1);
              ASSERT_GE(box[2], 0) << "the cell's colour is seen";
              const float s = views[v].scale, left = strips[v][0].x, top = strips[v][0].y;
              const float want[4] = {left + x0 * s, top + y0 * s, left + x1 * s, top + y1 * s};
              for (int k = 0; k < 4; ++k) EXPECT_NEAR(box[k], want[k], s / 2 + 1) << "edge " << k;
            }
          }
    ReleaseUnitSpriteSets();
  }
}

}  // namespace
