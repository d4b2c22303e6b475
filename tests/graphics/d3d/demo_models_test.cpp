// The demo game's models where the game looks for them: every layer mesh loads all its meshes and
// textures without a box, and their tracks move; the animated robot at three times and a composed
// entry (moving mesh, point light, fog, flip-book, stencil mask) match their golden pictures.
// Regenerate the pictures on purpose with QK_REGENERATE_GOLDEN=1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "amf_fixture.h"
#include "graphics/d3d/layer_mesh_draw.h"
#include "graphics/d3d/layer_mesh_object.h"
#include "graphics/d3d/model_material.h"
#include "graphics/d3d/sp_amf.h"
#include "graphics/d3d/x_model_draw.h"
#include "graphics/gdi/lpc_fixture.h"
#include "graphics/gdi/targa_clip.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "x_model_fixture.h"

namespace xtest {
namespace {

// The game's own form of a path below the demo game folder: backslashes between the parts.
std::string GamePath(std::string below) {
  const char* dir = std::getenv("QK_GAME_DIR");
  for (char& c : below)
    if (c == '/') c = '\\';
  return HostToGamePath(dir ? dir : "game") + "\\" + below;
}

class DemoModelTest : public XModelTest {
 protected:
  void SetUp() override {
    XModelTest::SetUp();
    MessageBoxRecorderBegin(0);
    Device3DSetRenderState(gD3DDevice, RS_AMBIENT, 0xFF606060);
    Light3D sun = {};
    sun.type = LIGHT_DIRECTIONAL;
    sun.diffuse = {1, 1, 1, 0};
    sun.direction = {-0.3f, -0.7f, 0.6f};
    Device3DSetLight(gD3DDevice, 0, &sun);
    Device3DLightEnable(gD3DDevice, 0, 1);
    Look(0, 1.5f, -6, 0, 1, 0);
  }
  void TearDown() override {
    MessageBoxRecorderEnd();
    // Textures loaded by name keep a reference in the shared list; they go with this test's device.
    ReleaseAllTextures(&gTextureList);
    XModelTest::TearDown();
  }
  void Look(float ex, float ey, float ez, float ax, float ay, float az) {
    const Vec3 eye = {ex, ey, ez}, at = {ax, ay, az}, up = {0, 1, 0};
    MatrixLookAtLH(gLsContext.view, &eye, &at, &up);
    Device3DSetTransform(gD3DDevice, TS_VIEW, gLsContext.view);
  }
  // Draws the object's entry at the frame into a fresh frame; the number of lit pixels.
  int DrawEntry(LayerMeshObject* o, int32_t group, int32_t entry, int32_t frame, int32_t* signal = nullptr) {
    Begin(0xFF000000);
    Device3DSetRenderState(gD3DDevice, RS_ZENABLE, ZB_TRUE);
    Device3DSetRenderState(gD3DDevice, RS_ALPHABLENDENABLE, 1);
    Matrix4 m;
    MatrixIdentity(&m);
    DrawLayerMeshObject(1, signal, frame, group, entry, m, o, 1.0);
    End();
    Capture();
    int lit = 0;
    for (int y = 0; y < 600; y += 4)
      for (int x = 0; x < 800; x += 4) lit += Pixel(x, y) != 0;
    return lit;
  }
  // Compares the middle of the last capture (400x300 around the centre, where the models stand)
  // with tests/data/graphics/d3d/<name>.bmp within a small tolerance.
  void ExpectGolden(const std::string& name) {
    DibSurface got;
    ASSERT_TRUE(got.CreateDibSurface(400, 300, 24));
    for (int y = 0; y < 300; ++y) std::memcpy(got.ScreenRow(y), frame_.ScreenRow(150 + y) + 200 * 3, 400 * 3);
    const std::string golden = qktest::TestDataDir() + "/graphics/d3d/" + name + ".bmp";
    const char* regenerate = std::getenv("QK_REGENERATE_GOLDEN");
    if (regenerate && *regenerate == '1') {
      ASSERT_TRUE(qktest::WriteHostFile(golden, qktest::FileImage(got, 0)));
      return;
    }
    const std::string file = qktest::ReadHostFile(golden);
    ASSERT_FALSE(file.empty()) << "missing " << golden << " (run with QK_REGENERATE_GOLDEN=1)";
    DibSurface want;
    ASSERT_EQ(want.LoadDibSurface(file.data(), (uint32_t)file.size()), 1);
    ASSERT_EQ(want.width, got.width);
    ASSERT_EQ(want.height, got.height);
    int differing = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) {
        const uint32_t a = qktest::Pixel(got, x, y), b = qktest::Pixel(want, x, y);
        for (int s = 0; s < 24; s += 8)
          if (std::abs((int)(a >> s & 0xFF) - (int)(b >> s & 0xFF)) > 8) {
            ++differing;
            break;
          }
      }
    if (differing > 400 * 300 / 200) {
      const char* dir = std::getenv("QK_BUILD_DIR");
      const std::string actual = std::string(dir ? dir : ".") + "/" + name + "_actual.bmp";
      qktest::WriteHostFile(actual, qktest::FileImage(got, 0));
      ADD_FAILURE() << differing << " pixels differ from " << golden << "; this run's picture: " << actual;
    }
  }
};

TEST_F(DemoModelTest, EveryDemoLayerMeshLoadsItsMeshesAndItsTracksMove) {
  struct Case {
    const char* base;
    int32_t group, entry;
    int32_t frames[2];  // two frames that must look different
  } cases[] = {{"DATA/SIMULATION/MODEL/SKYBOX/SKYBOX", 0, 1, {0, 900}},
               {"DATA/SIMULATION/EFFECT/EFFECT", 0, 0, {2, 20}},
               {"DATA/SIMULATION/EFFECT/EFFECT", 0, 1, {0, 40}},
               {"DATA/SIMULATION/MODEL/BUILDING_01/BUILD01", 1, 3, {0, 15}},
               {"SubFrame/Frame/Select", 0, 0, {0, 30}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    LayerMeshObject o = {nullptr, nullptr, nullptr};
    ASSERT_EQ(LoadLayerMeshObject(&o, GamePath(c.base).c_str()), 1);
    if (!MessageBoxRecorded().empty()) ADD_FAILURE() << MessageBoxRecorded()[0].text;
    ASSERT_NE(o.holders->items, nullptr);
    for (int32_t g = 0; g < o.model->groupCount; ++g)
      for (int32_t e = 0; e < o.model->entriesPerGroup; ++e) {
        LayerMeshEntry* entry = LayerMeshEntryAt(o.model, g, e);
        for (int32_t i = 0; i < entry->layerCount; ++i)
          if (entry->layers[i].sprite.used && entry->layers[i].kind < kLayerSpriteOnly &&
              entry->layers[i].meshName[0]) {
            EXPECT_NE(o.holders->items[entry->layers[i].meshIndex].model, nullptr) << g << "/" << e << "/" << i;
          }
      }
    const bool sky = std::strstr(c.base, "SKYBOX") != nullptr;
    if (sky) {  // the sky stands 200 units away: the battle's far plane
      Look(0, 5, -40, 0, 5, 0);
      MatrixPerspectiveFovLH(gLsContext.projection, 0.78539816f, 800.0f / 600.0f, 1.0f, 400.0f);
      Device3DSetTransform(gD3DDevice, TS_PROJECTION, gLsContext.projection);
    }
    EXPECT_GT(DrawEntry(&o, c.group, c.entry, c.frames[0]), 100);
    DibSurface first;
    ASSERT_TRUE(first.CreateDibSurface(800, 600, 24));
    for (int y = 0; y < 600; ++y) std::memcpy(first.ScreenRow(y), frame_.ScreenRow(y), 800 * 3);
    DrawEntry(&o, c.group, c.entry, c.frames[1]);
    int changed = 0;
    for (int y = 0; y < 600; y += 2)
      for (int x = 0; x < 800; x += 2) changed += Pixel(x, y) != qktest::Pixel(first, x, y);
    EXPECT_GT(changed, 50) << "the picture moves between frames " << c.frames[0] << " and " << c.frames[1];
    if (sky) {
      Look(0, 1.5f, -6, 0, 1, 0);
      MatrixPerspectiveFovLH(gLsContext.projection, 0.78539816f, 800.0f / 600.0f, 1.0f, 100.0f);
      Device3DSetTransform(gD3DDevice, TS_PROJECTION, gLsContext.projection);
    }
    FreeLayerMeshObject(&o);
  }
  LayerMeshObject effect = {nullptr, nullptr, nullptr};
  LoadLayerMeshObject(&effect, GamePath("DATA/SIMULATION/EFFECT/EFFECT").c_str());
  int32_t signal = -1;
  DrawEntry(&effect, 0, 1, 20, &signal);
  EXPECT_EQ(signal, 1) << "the robot's entry signals when it stands";
  Matrix4 m;
  MatrixIdentity(&m);
  EXPECT_EQ(DrawLayerMeshObject(0, nullptr, 31, 0, 0, m, &effect, 1.0), 0) << "the flash has ended";
  FreeLayerMeshObject(&effect);
}

TEST_F(DemoModelTest, TheAnimatedRobotMatchesItsPicturesAtThreeTimes) {
  LayerMeshHolder robot = {nullptr, &list_};
  std::snprintf(gLsContext.dataPath, sizeof gLsContext.dataPath, "%s\\",
                GamePath("DATA/SIMULATION/EFFECT").c_str());
  ASSERT_EQ(LoadXFileHierarchy(&robot, 1, &list_, GamePath("DATA/SIMULATION/EFFECT/ROBOT.x").c_str(), 0), 0);
  SetModelMaterialMode(1);
  SetModelAlpha(1.0f);
  SetModelLighting(0);
  for (float time : {0.0f, 150.0f, 390.0f}) {
    SCOPED_TRACE(time);
    Begin();
    Device3DSetRenderState(gD3DDevice, RS_LIGHTING, 1);
    Device3DSetRenderState(gD3DDevice, RS_ZENABLE, ZB_TRUE);
    Device3DSetRenderState(gD3DDevice, RS_CULLMODE, CULL_NONE);
    Matrix4 world;
    MatrixRotationY(&world, 0.5f);
    AnimateXModel(&robot, &time, world);
    DrawXFrameTree(&robot);
    End();
    Capture();
    EXPECT_NE(Pixel(400, 300), 0u) << "the robot stands in the middle";
    ExpectGolden("robot_" + std::to_string((int)time));
  }
  SetModelMaterialMode(0);
  DestroyXModel(robot.model);
}

// A flip-book sheet of two 16 x 16 images: 0 a yellow square, 1 a cyan frame with a clear middle.
std::string FlipSheet() {
  std::vector<lpctest::Image> images;
  for (int i = 0; i < 2; ++i) {
    lpctest::Image image = {i, 16, 16, {}};
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const bool clear = i == 1 && x >= 4 && x < 12 && y >= 4 && y < 12;
        image.codes.insert(image.codes.end(), {uint8_t(clear ? 0 : 255), uint8_t(clear ? 1 : i + 1)});
      }
      image.codes.insert(image.codes.end(), {0, 0});
    }
    images.push_back(image);
  }
  std::string sheet = lpctest::SheetBytes(2, 32, images);
  lpctest::Put32(sheet, kLpcPaletteOffset + 4, 0xFFFFD000);
  lpctest::Put32(sheet, kLpcPaletteOffset + 8, 0xFF00E0E0);
  return sheet;
}

// A house moving and turning along its keys, lit by a red point light, in linear fog, beside a
// second one that stands still; a quad whose texture a flip-book redraws (the yellow image up to
// frame 20, the cyan one after it); and a stencil mask with a third house seen only through it. The
// meshes, the quad and its flip-book load from a folder of their own through the entry's loader;
// the entry is drawn as the battle's cut-in draws, with the depth and stencil states kept.
TEST_F(DemoModelTest, AComposedEntryMatchesItsPicture) {
  const char* game = std::getenv("QK_GAME_DIR");
  const std::string houses = std::string(game ? game : "game") + "/Data/SIMULATION/MODEL/BUILDING_01/";
  for (const char* file : {"HOUSE.x", "house.tga"})
    ASSERT_TRUE(qktest::WriteHostFile(dir_.file(file), qktest::ReadHostFile(houses + file))) << file;
  ASSERT_TRUE(qktest::WriteHostFile(dir_.file("FLIP.tga"), qktest::Picture(32, 32, 0x203080, 1)));
  ASSERT_TRUE(qktest::WriteHostFile(dir_.file("FLIP.lpc"), FlipSheet()));
  amftest::Anim flip;
  flip.x = flip.y = 8;
  flip.length = 40;
  flip.frames = {{0, 0}, {20, 1}};
  ASSERT_TRUE(qktest::WriteHostFile(dir_.file("FLIP.amf"), amftest::AmfBytes("FLIP", "FLIP", 1, {flip})));

  LayerMeshHeader header;
  DefaultLayerMeshHeader(&header);
  header.layersPerEntry = 7;
  LayerMeshModel model = {};
  ASSERT_EQ(BuildLayerMeshModel(&model, &header), 1);
  LayerMeshEntry* composed = LayerMeshEntryAt(&model, 0, 0);
  auto layer = [&](int i, int32_t kind, int32_t slot, std::vector<LayerMeshKey> keys) -> LayerMeshLayer& {
    LayerMeshLayer& l = composed->layers[i];
    l.sprite.used = l.visible = 1;
    l.kind = kind;
    l.slot = slot;
    l.cullMode = CULL_NONE;
    l.lighting = 1;
    if (kind == kLayerXMesh) std::snprintf(l.meshName, sizeof l.meshName, "HOUSE");
    AllocLayerKeys(&composed->tracks[i], (int32_t)keys.size());
    for (size_t k = 0; k < keys.size(); ++k) composed->tracks[i].keys[k] = keys[k];
    SortLayerTrack(&composed->tracks[i]);
    return l;
  };
  LayerMeshKey k;
  NewLayerKey(&k);
  k.frame = 0;
  LayerMeshKey light = k, fog = k, still = k, a = k, b = k, quad = k, quadEnd = k, mask = k, masked = k;
  light.position[0] = -1.5f, light.position[1] = 1.5f, light.position[2] = -1.5f;
  light.alpha = 10;
  light.colourA[1] = light.colourA[2] = 0;
  light.colourB[0] = light.colourB[1] = light.colourB[2] = 0;
  light.colourC[0] = light.colourC[1] = light.colourC[2] = 0;
  light.scale[0] = 1, light.scale[1] = 0, light.scale[2] = 0;
  fog.alpha = 3;
  fog.colourA[0] = 0.2f, fog.colourA[1] = 0.3f, fog.colourA[2] = 0.6f;
  fog.scale[0] = 5, fog.scale[1] = 16, fog.scale[2] = 0;
  still.position[0] = 2.0f, still.position[2] = 2.0f;
  a.position[0] = -1;
  b.frame = 60;
  b.position[0] = 1;
  b.rotation[1] = 90;
  a.lit = b.lit = 1;
  quad.position[0] = quadEnd.position[0] = -0.9f;
  quad.position[1] = quadEnd.position[1] = 1.6f;
  quad.position[2] = quadEnd.position[2] = -1.0f;
  quadEnd.frame = 60;
  mask.position[0] = 0.85f, mask.position[1] = 1.5f, mask.position[2] = -1.0f;
  mask.scale[0] = mask.scale[1] = 1.4f;
  masked.position[0] = 0.85f, masked.position[1] = 0.9f, masked.position[2] = -1.0f;
  masked.rotation[1] = 30;
  layer(0, kLayerPointLight, 1, {light});
  layer(1, kLayerFog, 2, {fog});
  layer(2, kLayerXMesh, 3, {still});
  layer(3, kLayerXMesh, 4, {a, b});
  LayerMeshLayer& sprite = layer(4, kLayerQuad, 5, {quad, quadEnd});
  std::snprintf(sprite.meshName, sizeof sprite.meshName, "FLIP");
  std::snprintf(sprite.textureName, sizeof sprite.textureName, "FLIP.tga");
  std::snprintf(sprite.sprite.amfName, sizeof sprite.sprite.amfName, "FLIP.amf");
  sprite.sprite.amfAnim = 0;
  sprite.plane = 2;
  sprite.width = sprite.height = 0.6f;
  sprite.lighting = 0;
  // A mask over the upper right, then a house that shows only through it; neither tests depth (the
  // mask leaves the depth function at "equal").
  for (int i : {5, 6}) {
    LayerMeshLayer& l = layer(i, i == 5 ? kLayerStencil : 3, 6 + i, {i == 5 ? mask : masked});
    std::snprintf(l.meshName, sizeof l.meshName, "%s", i == 5 ? "FLIP" : "HOUSE");
    l.zEnable = l.zWrite = 0;
    l.cullMode = i == 5 ? CULL_NONE : CULL_CW;
  }
  LayerMeshHolders holders = {0, nullptr};
  AddLayerMeshAll(0, 0, &model, &holders, &gTextureList, HostToGamePath(dir_.path()).c_str());
  for (const MessageBoxRecord& box : MessageBoxRecorded()) ADD_FAILURE() << box.title << ": " << box.text;
  ASSERT_NE(holders.items, nullptr);
  EXPECT_NE(holders.items[composed->layers[4].meshIndex].model, nullptr);
  EXPECT_EQ(composed->layers[4].sprite.amfTexture, FindTextureID(&gTextureList, "FLIP.tga"));

  // The flip-book copies clip to the screen's rectangle, as every screen's frame set-up leaves it.
  const ClipRect clip = gClipRect;
  const int clipping = GetClipEnable();
  SetClipRect(0, 0, 800, 600);
  Device3DSetRenderState(gD3DDevice, RS_AMBIENT, 0xFF202020);
  auto draw = [&](int32_t frame) {
    Begin(0xFF000000);
    Device3DSetRenderState(gD3DDevice, RS_ZENABLE, ZB_TRUE);
    Matrix4 m;
    MatrixIdentity(&m);
    DrawLayerMeshKeepStates(1, nullptr, frame, 0, 0, &model, &holders, m, 1.0);
    End();
    Capture();
  };
  // On the quad: a point of the image's ring, one in its middle, and the texture around the image;
  // the house in the mask's window, and where it would reach below the window.
  const int points[5][2] = {{252, 225}, {270, 225}, {240, 200}, {525, 250}, {525, 315}};
  const struct {
    int32_t frame;
    uint32_t want[5];
  } times[] = {{10, {0xFFD000, 0xFFD000, 0x203080, 0xC85947, 0}}, {30, {0x00E0E0, 0, 0x203080, 0xC85947, 0}}};
  for (const auto& t : times) {
    SCOPED_TRACE(t.frame);
    draw(t.frame);
    for (int i = 0; i < 5; ++i) {
      const uint32_t got = Pixel(points[i][0], points[i][1]);
      for (int shift = 0; shift < 24; shift += 8)
        EXPECT_NEAR((int)(got >> shift & 0xFF), (int)(t.want[i] >> shift & 0xFF), 8)
            << std::hex << got << " at " << std::dec << points[i][0] << ", " << points[i][1];
    }
  }
  int lit = 0;
  for (int y = 0; y < 600; y += 4)
    for (int x = 0; x < 800; x += 4) lit += Pixel(x, y) != 0;
  EXPECT_GT(lit, 200);
  ExpectGolden("layer_entry");
  Device3DSetRenderState(gD3DDevice, RS_FOGENABLE, 0);
  Device3DLightEnable(gD3DDevice, 1, 0);
  gClipRect = clip;
  SetClipEnable(clipping);
  ReleaseSpAmfAll();
  FreeLayerMeshList(&holders);
  FreeLayerMeshModel(&model);
}

}  // namespace
}  // namespace xtest
