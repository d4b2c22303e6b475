/*
 * Runs the picture loaders against real files and archives written for each test, then checks the
 * return value together with the size, depth and pixels of the target surface. A test writes a
 * loose file or opens an archive, puts a picture name into the scene, calls the loader and reads
 * pixels back, telling the source apart by its colour. Surfaces are painted with a known colour
 * beforehand, so a failed load can be shown to have left them alone. The archives are globals
 * shared with the loaders and have to be closed between tests.
 */
#include "scenario/scene_images.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/pak_archive.h"
#include "graphics/gdi/cps_image.h"
#include "scene_command_fixture.h"
#include "scene_fixture.h"
#include "scenario/system_screens.h"

namespace {

using commandtest::Picture;
using commandtest::Pixel;

// One colour for each possible origin of a pixel: the archive entry, the loose file, or what the
// surface held before the load.
constexpr uint32_t kArchived = 0x0000AA, kLoose = 0x00BB00, kBefore = 0x444444;

// A ".cps" container around an image file image.
std::string Cps(const std::string& image) {
  // The encoder allocates the output and the caller frees it. The string is built with an explicit
  // size because the packed bytes may contain zeros.
  void* out = nullptr;
  uint32_t size = 0;
  EXPECT_EQ(CpsEncode(image.data(), (uint32_t)image.size(), 3, &out, &size), 1);
  std::string cps((const char*)out, size);
  std::free(out);
  return cps;
}

// A 32-bit TGA file image, every pixel `raw` with this alpha.
std::string Tga32(int32_t w, int32_t h, uint32_t raw, uint8_t alpha) {
  DibSurface s;
  scenetest::Solid(&s, w, h, 32, 0);
  // Solid forces alpha to 0xFF on 32-bit surfaces, so a second fill is needed to put the requested
  // alpha in the top byte.
  s.FillDibRect(0, 0, w - 1, h - 1, raw | (uint32_t)alpha << 24);
  return scenetest::FileImage(s, 1);
}

class SceneImagesTest : public commandtest::SceneCommandTest {
 protected:
  void TearDown() override {
    // These archives outlive the fixture, so one left open would still answer lookups in the next
    // test.
    for (PakArchive* a : {&gBgArchive, &gCgArchive, &gBustupArchive}) CloseArchive(a);
    SceneCommandTest::TearDown();
  }
  // Replaces whatever the archive had open. A failed assertion here returns from this helper only;
  // the calling test runs on with the failure recorded.
  void OpenPak(PakArchive* archive, const char* file, const std::vector<PakSourceEntry>& entries) {
    std::string path = HostToGamePath(game_.file(file));
    CloseArchive(archive);
    ASSERT_EQ(WriteArchive(path.c_str(), entries), 1);
    ASSERT_EQ(OpenArchive(archive, path.c_str()), 1);
  }
  // Sets only what LayerLoad looks up; the layer's surface is untouched until the load.
  void Name(int layer, const char* name, uint32_t kind) {
    std::snprintf(scene_->layerNames[layer], kLayerNameSize, "%s", name);
    scene_->layerKinds[layer] = kind;
  }
};

// Backgrounds (".bmp" entries) and CGs (".cps" entries) come from their archive when it is open and
// holds them, else from the loose file; with neither the layer keeps its picture.
TEST_F(SceneImagesTest, LayerPicturesComeFromTheArchiveFirstThenTheLooseFile) {
  struct Case {
    uint32_t kind;  // 1 background, 0 CG
    bool archiveOpen, inArchive, loose;
    int result;
    uint32_t colour;
  } cases[] = {
      {1, true, true, true, 1, kArchived},  {1, true, false, true, 1, kLoose},
      {1, false, false, true, 1, kLoose},   {1, true, false, false, 0, kBefore},
      {0, true, true, true, 1, kArchived},  {0, true, false, true, 1, kLoose},
      {0, false, false, true, 1, kLoose},   {0, false, false, false, 0, kBefore},
  };
  int index = 0;
  for (const Case& c : cases) {
    // A name of its own for each case: the game folder keeps the loose files of the earlier ones.
    std::string name = "Hill" + std::to_string(index++);
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " archive " + std::to_string(c.archiveOpen) +
                 std::to_string(c.inArchive) + " loose " + std::to_string(c.loose));
    // Each case gets a fresh scene and closed archives. The first pass tears down the set-up the
    // framework made, and the framework's own final TearDown matches the last SetUp here.
    TearDown();
    SetUp();
    bool bg = c.kind == 1;
    std::string archived = Picture(800, 600, kArchived, 0);
    if (c.archiveOpen) {
      // The archive is never empty, so a case with inArchive false tests a failed lookup by name
      // in a valid archive.
      std::vector<PakSourceEntry> entries = {{"Other.bmp", archived}};
      if (c.inArchive) entries.push_back({name + (bg ? ".bmp" : ".cps"), bg ? archived : Cps(archived)});
      OpenPak(bg ? &gBgArchive : &gCgArchive, bg ? "BG.pak" : "CG.pak", entries);
    }
    // The loose file is a ".bmp" for both kinds; only the archive entry of a CG is a ".cps".
    if (c.loose) WriteGraphic(bg ? "BG" : "CG", name + ".bmp", Picture(800, 600, kLoose, 0));
    scene_->layerPtr[3]->FillDibRect(0, 0, 799, 599, kBefore);
    Name(3, name.c_str(), c.kind);
    EXPECT_EQ(LayerLoad(*scene_, 3), c.result);
    EXPECT_EQ(Pixel(*scene_->layerPtr[3], 5, 5), c.colour);
    EXPECT_EQ(scene_->layerPtr[3]->bpp, 24u);
  }
}

TEST_F(SceneImagesTest, LayerTakesThePicturesSizeButKeepsItsDepthAtScreenSize) {
  WriteGraphic("CG", "Tall.bmp", Picture(8, 12, kLoose, 0));
  Name(4, "Tall", 0);
  ASSERT_EQ(LayerLoad(*scene_, 4), 1);
  EXPECT_EQ(scene_->layerPtr[4]->width, 8);
  EXPECT_EQ(scene_->layerPtr[4]->height, 12);

  // The file is 32-bit but of the layer's own 800x600 size, so the pixels must be converted into
  // the 24-bit surface.
  DibSurface deep;
  scenetest::Solid(&deep, 800, 600, 32, kLoose);
  WriteGraphic("CG", "Deep.bmp", scenetest::FileImage(deep, 0));
  Name(5, "Deep", 0);
  ASSERT_EQ(LayerLoad(*scene_, 5), 1);
  EXPECT_EQ(scene_->layerPtr[5]->bpp, 24u);
  EXPECT_EQ(Pixel(*scene_->layerPtr[5], 799, 599), kLoose);
}

// The work screen goes to the screen texture at 800x600x32 and the scene is composed, kept and
// darkened on layers 7 to 9: a picture of another size is refused there, in either kind.
TEST_F(SceneImagesTest, ScreenSizedSurfacesRefuseAPictureOfAnotherSize) {
  WriteGraphic("CG", "Small.bmp", Picture(320, 240, kLoose, 0));
  WriteGraphic("BG", "Small.bmp", Picture(320, 240, kLoose, 0));
  WriteGraphic("CG", "Large.bmp", Picture(1024, 768, kLoose, 0));
  for (int layer : {0, 7, 8, 9}) {
    for (const char* name : {"Small", "Large"}) {
      for (uint32_t kind : {0u, 1u}) {
        // Large.bmp is written to the CG folder only; as a background it would fail for being
        // absent, which says nothing about its size.
        if (kind == 1 && name[0] == 'L') continue;
        SCOPED_TRACE("layer " + std::to_string(layer) + " " + name + " kind " + std::to_string(kind));
        DibSurface* surface = scene_->layerPtr[layer];
        const uint32_t bpp = surface->bpp;
        surface->FillDibRect(0, 0, 799, 599, kBefore);
        Name(layer, name, kind);
        EXPECT_EQ(LayerLoad(*scene_, layer), 0);
        EXPECT_EQ(surface->width, 800);
        EXPECT_EQ(surface->height, 600);
        EXPECT_EQ(surface->bpp, bpp);
        EXPECT_EQ(Pixel(*surface, 5, 5), kBefore);
      }
    }
  }
  // The same file loads here, so the refusals above come from the target layer and not from an
  // unreadable picture.
  Name(6, "Small", 0);
  EXPECT_EQ(LayerLoad(*scene_, 6), 1) << "a picture layer still takes the picture's size";
  EXPECT_EQ(scene_->layerPtr[6]->width, 320);

  // The gallery's fade target keeps the screen's size; its scroll picture takes its own.
  scenetest::Solid(&gNextScreen, 800, 600, 24, kBefore);
  EXPECT_EQ(CgLoadToSurface(&gNextScreen, "Small"), 0);
  EXPECT_EQ(gNextScreen.width, 800);
  EXPECT_EQ(Pixel(gNextScreen, 5, 5), kBefore);
  gNextScreen.ReleaseDibSurface();
  DibSurface scrollPicture;
  scenetest::Solid(&scrollPicture, 800, 600, 24, kBefore);
  ASSERT_EQ(CgLoadToSurface(&scrollPicture, "Large"), 1);
  EXPECT_EQ(scrollPicture.width, 1024);
  EXPECT_EQ(Pixel(scrollPicture, 1000, 700), kLoose);
}

TEST_F(SceneImagesTest, EmptyNamesAndBadNumbers) {
  EXPECT_EQ(LayerLoad(*scene_, 3), 1) << "an empty name loads nothing and succeeds";
  // No name has been set in this fresh scene, so slot 0 is empty and succeeds just as the layer
  // does. CgLoadToSurface below differs: an empty name is a failure there.
  EXPECT_EQ(BustupLoad(*scene_, 0, 100, 100, 100), 1);
  EXPECT_EQ(LayerLoad(*scene_, 10), 0);
  EXPECT_EQ(BustupLoad(*scene_, 3, 100, 100, 100), 0);
  EXPECT_EQ(CgLoadToSurface(scene_->layerPtr[3], ""), 0);
  EXPECT_EQ(CgLoadToSurface(scene_->layerPtr[3], nullptr), 0);
}

TEST_F(SceneImagesTest, BustupsComeFromTheArchiveFirstWithTheirAlpha) {
  // Mika exists in both places with different colour and alpha, so either value reveals the
  // source; Rin is only a loose file.
  OpenPak(&gBustupArchive, "BUSTUP.pak", {{"Mika.cps", Cps(Tga32(30, 40, kArchived, 0x80))}});
  WriteGraphic("Bu", "Mika.tga", Tga32(30, 40, kLoose, 0xFF));
  WriteGraphic("Bu", "Rin.tga", Tga32(30, 40, kLoose, 0xFF));
  std::snprintf(scene_->bustupNames[0], kLayerNameSize, "Mika");
  std::snprintf(scene_->bustupNames[1], kLayerNameSize, "Rin");
  ASSERT_EQ(BustupLoad(*scene_, 0, 100, 100, 100), 1);
  ASSERT_EQ(BustupLoad(*scene_, 1, 100, 100, 100), 1);
  EXPECT_EQ(Pixel(scene_->bustupSurfaces[0], 3, 3), kArchived);
  EXPECT_EQ(scene_->bustupSurfaces[0].ScreenRow(3)[4 * 3 + 3], 0x80);
  EXPECT_EQ(Pixel(scene_->bustupSurfaces[1], 3, 3), kLoose);
  // Rectangle edges are inclusive: a width of 30 gives right = 29.
  EXPECT_EQ(scene_->bustupRects[0].right, 29);
  EXPECT_EQ(scene_->bustupRects[0].bottom, 39);

  std::snprintf(scene_->bustupNames[1], kLayerNameSize, "Nobody");
  EXPECT_EQ(BustupLoad(*scene_, 1, 50, 50, 50), 0);
  EXPECT_EQ(Pixel(scene_->bustupSurfaces[1], 3, 3), kLoose) << "a missing picture leaves the slot";
  // The failed call asked for 50, yet the slot keeps the 100 of its last successful load.
  EXPECT_EQ(scene_->bustupRed[1], 100);
}

TEST_F(SceneImagesTest, BustupRectangleIsLimitedToTheScreenAndColoursScaled) {
  WriteGraphic("Bu", "Wide.tga", Tga32(900, 700, 0x80C8F0, 0xC0));
  std::snprintf(scene_->bustupNames[2], kLayerNameSize, "Wide");
  // The three numbers are percentages for red, green and blue. Green 0xC8 is 200, doubled to 400
  // and held at 255; blue 0xF0 is 240, halved to 120.
  ASSERT_EQ(BustupLoad(*scene_, 2, 100, 200, 50), 1);
  EXPECT_EQ(scene_->bustupRects[2].right, 799);
  EXPECT_EQ(scene_->bustupRects[2].bottom, 599);
  // Pixel (10, 10), four bytes in the order blue, green, red, alpha.
  const uint8_t* px = scene_->bustupSurfaces[2].ScreenRow(10) + 4 * 10;
  EXPECT_EQ(px[0], 0xF0 / 2) << "blue halved";
  EXPECT_EQ(px[1], 255) << "green doubled, limited to 255";
  EXPECT_EQ(px[2], 0x80) << "red unchanged";
  EXPECT_EQ(px[3], 0xC0) << "alpha unchanged";
  EXPECT_EQ(scene_->bustupGreen[2], 200);
}

TEST_F(SceneImagesTest, CommitBackgroundMovesLayerOneIntoTwo) {
  scene_->layerPtr[1]->FillDibRect(0, 0, 799, 599, kLoose);
  Name(1, "Hill", 1);
  scene_->layerReserved[1] = 0;
  CommitBackground(*scene_);
  EXPECT_EQ(Pixel(*scene_->layerPtr[2], 400, 300), kLoose);
  EXPECT_STREQ(scene_->layerNames[2], "Hill");
  EXPECT_EQ(scene_->layerKinds[2], 1u);
  EXPECT_EQ(scene_->backgroundLayer, 2u);
}

// The demo game's pictures, as the build packs them, load under the names its story uses.
TEST_F(SceneImagesTest, DemoPicturesLoadFromTheBuiltArchives) {
  const char* game = std::getenv("QK_GAME_DIR");
  if (!game) GTEST_SKIP() << "QK_GAME_DIR is not set";
  const std::string pack = std::string(game) + "/Pack/";
  if (!OpenArchive(&gBgArchive, (pack + "BG.pak").c_str())) GTEST_SKIP() << "the demo game is not built";
  // Once the background archive opens the game counts as built, so a missing second or third
  // archive is a failure and not a skip.
  ASSERT_EQ(OpenArchive(&gCgArchive, (pack + "CG.pak").c_str()), 1);
  ASSERT_EQ(OpenArchive(&gBustupArchive, (pack + "BUSTUP.pak").c_str()), 1);
  for (const char* bg : {"BG01", "BG02"}) {
    Name(1, bg, 1);
    // Clearing to 0 first means a non-zero pixel can only come from the new load.
    scene_->layerPtr[1]->ClearDibSurface(0);
    ASSERT_EQ(LayerLoad(*scene_, 1), 1) << bg;
    EXPECT_NE(Pixel(*scene_->layerPtr[1], 0, 0), 0u) << bg;
  }
  DibSurface cg;
  ASSERT_EQ(CgLoadToSurface(&cg, "CG01"), 1);
  EXPECT_EQ(cg.width, 800);
  EXPECT_EQ(cg.height, 600);
  for (int slot : {0, 1}) {
    std::snprintf(scene_->bustupNames[slot], kLayerNameSize, "BU0%d", slot + 1);
    ASSERT_EQ(BustupLoad(*scene_, slot, 100, 100, 100), 1);
    // Inclusive edges again: the figures are 300x520, and column 150 of row 400 below lies inside
    // them.
    EXPECT_EQ(scene_->bustupRects[slot].right, 299);
    EXPECT_EQ(scene_->bustupRects[slot].bottom, 519);
    EXPECT_EQ(scene_->bustupSurfaces[slot].ScreenRow(0)[3], 0) << "clear around the figure";
    EXPECT_EQ(scene_->bustupSurfaces[slot].ScreenRow(400)[4 * 150 + 3], 0xFF) << "the figure is opaque";
  }
}

}  // namespace
