// The layer commands: loading into the layers, the background transitions and what they leave as
// the background, copying between layers, the screen clear and the place words.
#include "scene_command_fixture.h"
#include "scenario/bustup_commands.h"
#include "scenario/layer_commands.h"
#include "scenario/scroll_commands.h"

namespace commandtest {
namespace {

// A command handler returns 0 when it must be called again with the same arguments and 1 when the
// script may go on, so the repeated calls here stand for successive frames.
TEST_F(SceneCommandTest, BgLoadThenBgChangeMakesTheNewBackground) {
  WriteGraphic("BG", "sky.bmp", Picture(800, 600, 0x3366CC, 0));
  // The screen starts black, so the 0 expected after loading shows that the picture went into
  // layer 1 and nowhere else.
  gWorkScreen.ClearDibSurface(1);
  EXPECT_EQ(Run(BgLoadCommand, "[sky]"), 1);
  EXPECT_STREQ(scene_->layerNames[1], "sky");
  EXPECT_EQ(scene_->layerKinds[1], 1u);
  EXPECT_EQ(Pixel(*scene_->layerPtr[1], 10, 10), 0x3366CCu);
  EXPECT_EQ(Pixel(gWorkScreen, 10, 10), 0u) << "loading does not redraw";

  EXPECT_EQ(Run(BgChangeCommand, "[0][0][0]"), 0) << "the first call composes the scene only";
  EXPECT_EQ(Run(BgChangeCommand, "[0][0][0]"), 1);
  // The picture was loaded into layer 1 but ends up in layer 2 together with its name, and
  // `backgroundLayer` records that layer number. Later composition relies on all three agreeing.
  EXPECT_EQ(scene_->backgroundLayer, 2u);
  EXPECT_STREQ(scene_->layerNames[2], "sky");
  EXPECT_EQ(Pixel(*scene_->layerPtr[2], 10, 10), 0x3366CCu);
  EXPECT_EQ(Pixel(gWorkScreen, 10, 10), 0x3366CCu);
  EXPECT_EQ(scene_->firstCall, 1u) << "ready for the next background command";
}

TEST_F(SceneCommandTest, BgEraseLeavesTheSceneWithoutBackground) {
  // Sets by hand what a finished background change leaves behind: a filled layer 2, its number as
  // the background, and the same grey on the screen. `backgroundLayer` 0 afterwards means no
  // background, which is composed as black.
  scene_->layerPtr[2]->FillDibRect(0, 0, 799, 599, 0x808080);
  scene_->backgroundLayer = 2;
  gWorkScreen.FillDibRect(0, 0, 799, 599, 0x808080);
  EXPECT_EQ(CallsToFinish(BgEraseCommand, "[0][0][0]", 5), 2);
  EXPECT_EQ(scene_->backgroundLayer, 0u);
  EXPECT_EQ(Pixel(gWorkScreen, 400, 300), 0u);
}

TEST_F(SceneCommandTest, BgDrawCrossFadesToThePlainPicture) {
  gSystemConfig.effects = 1;
  WriteGraphic("BG", "sky.bmp", Picture(800, 600, 0xFFFFFF, 0));
  gWorkScreen.ClearDibSurface(1);
  Run(BgLoadCommand, "[sky]");
  // The first call composes; kind 1 at 50 then shows levels 0 and 128 and finishes on the third.
  EXPECT_EQ(CallsToFinish(BgDrawCommand, "[1][0][50]", 10), 4);
  EXPECT_EQ(scene_->backgroundLayer, 2u);
  // A blend left standing at level 128 would be grey, so pure white shows that the finishing call
  // puts up the picture itself.
  EXPECT_EQ(Pixel(gWorkScreen, 400, 300), 0xFFFFFFu);
}

TEST_F(SceneCommandTest, CgLoadOfAMissingPictureKeepsTheLayer) {
  WriteGraphic("CG", "ev01.bmp", Picture(800, 600, 0x00FF00, 0));
  EXPECT_EQ(Run(CgLoadCommand, "[3][ev01]"), 1);
  // A CG load records kind 0, where the background load records 1 for its layer.
  EXPECT_EQ(scene_->layerKinds[3], 0u);
  EXPECT_EQ(Pixel(*scene_->layerPtr[3], 5, 5), 0x00FF00u);
  EXPECT_EQ(Run(CgLoadCommand, "[3][nothere]"), 1);
  // The name is replaced even though no file was found, while the pixels stay. The command still
  // returns 1, so a missing picture does not stop the script.
  EXPECT_STREQ(scene_->layerNames[3], "nothere");
  EXPECT_EQ(Pixel(*scene_->layerPtr[3], 5, 5), 0x00FF00u);
}

// A name longer than its field is refused whole (cut, it could name another picture): the layer or
// slot keeps its picture and the name it had, which the next save records.
TEST_F(SceneCommandTest, PictureNamesLongerThanTheFieldAreRefused) {
  // This file carries the first 23 letters of the 26-letter name used below. If the long name were
  // cut to 23 letters instead of refused, the load would find this picture and turn layer 4 green.
  WriteGraphic("CG", "abcdefghijklmnopqrstuvw.bmp", Picture(800, 600, 0x00FF00, 0));
  const struct {
    int (*handler)(ScriptScene&, const char*&);
    const char* args;
    char* field;
    const char* name;
  } cases[] = {
      {CgLoadCommand, "[4][abcdefghijklmnopqrstuvwxyz]", scene_->layerNames[4], "old"},
      {CgLoadCommand, "[4][abcdefghijklmnopqrstuvw]", scene_->layerNames[4], "abcdefghijklmnopqrstuvw"},
      {BgLoadCommand, "[ＡＢＣＤＥＦＧＨＩＪＫＬＭ]", scene_->layerNames[1], "old"},  // 26 bytes
      {BustupLoadCommand, "[2][abcdefghijklmnopqrstuvwxyz][50][50][50]", scene_->bustupNames[2], "old"},
      {ScrollCgCommand, "[abcdefghijklmnopqrstuvwxyz][0]", scene_->layerNames[1], "old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // The accepted case paints layer 4 green and renames it, so the grey fill and the name "old"
    // are put back before each case. Otherwise a refusal could not be told from an earlier result.
    scene_->layerPtr[4]->FillDibRect(0, 0, 799, 599, 0x444444);
    std::snprintf(c.field, kLayerNameSize, "old");
    // The scroll command returns 0 from its first call even when its name is refused; the three
    // load commands finish in one call.
    EXPECT_EQ(Run(c.handler, c.args), c.handler == ScrollCgCommand ? 0 : 1);
    EXPECT_STREQ(c.field, c.name);
    if (c.field == scene_->layerNames[4]) {
      // The expected name also tells the expected colour: "old" means refused and still grey, the
      // 23-letter name means loaded and green.
      EXPECT_EQ(Pixel(*scene_->layerPtr[4], 5, 5), c.name[0] == 'o' ? 0x444444u : 0x00FF00u);
    }
  }
  EXPECT_EQ(scene_->bustupRed[2], 100) << "a refused bust-up keeps its colours";
}

TEST_F(SceneCommandTest, DrawCopiesTheInclusiveRectangle) {
  scene_->layerPtr[5]->FillDibRect(0, 0, 799, 599, 0xABCDEF);
  // The arguments are target layer, source layer, x, y, w and h. With x 10 and w 30 the last
  // column is 40, and with y 20 and h 40 the last row is 60, so 31 by 41 pixels are copied.
  EXPECT_EQ(Run(DrawCommand, "[4][5][10][20][30][40]"), 1);
  const DibSurface& d = *scene_->layerPtr[4];
  EXPECT_EQ(Pixel(d, 10, 20), 0xABCDEFu);
  EXPECT_EQ(Pixel(d, 40, 60), 0xABCDEFu);  // x + w, y + h are inside
  EXPECT_EQ(Pixel(d, 41, 60), 0u);
  EXPECT_EQ(Pixel(d, 40, 61), 0u);
  EXPECT_EQ(Pixel(d, 9, 20), 0u);
}

// A layer takes the size of the picture loaded into it: the rectangle is copied where both
// layers have it.
TEST_F(SceneCommandTest, DrawBetweenLayersOfOtherSizesCopiesWhatBothHold) {
  // The source ends at (29, 19). The requested rectangle runs from (10, 10) to (50, 50), so only
  // columns 10 to 29 and rows 10 to 19 can be copied.
  ASSERT_TRUE(scene_->layerPtr[5]->CreateDibSurface(30, 20, 24));
  scene_->layerPtr[5]->FillDibRect(0, 0, 29, 19, 0xABCDEF);
  EXPECT_EQ(Run(DrawCommand, "[4][5][10][10][40][40]"), 1);
  const DibSurface& d = *scene_->layerPtr[4];
  EXPECT_EQ(Pixel(d, 10, 10), 0xABCDEFu);
  EXPECT_EQ(Pixel(d, 29, 19), 0xABCDEFu);
  EXPECT_EQ(Pixel(d, 30, 19), 0u);
  EXPECT_EQ(Pixel(d, 29, 20), 0u);
  EXPECT_EQ(Pixel(d, 9, 10), 0u);

  EXPECT_EQ(Run(DrawCommand, "[5][4][0][0][799][599]"), 1) << "into the smaller one, cut at its edges";
  // Layer 4 is still black at (0, 0), so this pixel of layer 5 changes from the fill colour to 0
  // and proves that the copy ran. The corner (29, 19) gets back the colour that the first copy put
  // into layer 4.
  EXPECT_EQ(Pixel(*scene_->layerPtr[5], 0, 0), 0u);
  EXPECT_EQ(Pixel(*scene_->layerPtr[5], 29, 19), 0xABCDEFu);
}

TEST_F(SceneCommandTest, OutOfRangeLayersDoNothing) {
  scene_->layerPtr[5]->FillDibRect(0, 0, 799, 599, 0xABCDEF);
  // Layer numbers run from 0 to 9, so 10 and -1 are the nearest values outside. The cases cover a
  // bad target and a bad source, and each returns 1 so that the script continues.
  for (const char* args : {"[10][5][0][0][10][10]", "[4][-1][0][0][10][10]", "[4][10][0][0][10][10]"}) {
    EXPECT_EQ(Run(DrawCommand, args), 1) << args;
    EXPECT_EQ(Pixel(*scene_->layerPtr[4], 0, 0), 0u) << args;
  }
  EXPECT_EQ(Run(CgLoadCommand, "[10][ev01]"), 1);
  EXPECT_EQ(Run(CgLoadCommand, "[-1][ev01]"), 1);
  // A refused layer number must not write a name anywhere, unlike a missing picture in a valid
  // layer, which does leave its name.
  for (const auto& name : scene_->layerNames) EXPECT_STREQ(name, "");
}

TEST_F(SceneCommandTest, ScreenClearAndPlaceSet) {
  scene_->bustupShown[0] = scene_->bustupShown[2] = 1;
  scene_->windowOn = scene_->textDone = 1;
  scene_->backgroundLayer = 2;
  EXPECT_EQ(Run(ScreenClearCommand, ""), 1);
  EXPECT_EQ(scene_->bustupShown[0] + scene_->bustupShown[1] + scene_->bustupShown[2], 0u);
  EXPECT_EQ(scene_->windowOn, 0u);
  EXPECT_EQ(scene_->textDone, 0u);
  EXPECT_EQ(scene_->backgroundLayer, 0u);

  scene_->placeWords[2] = 9;
  EXPECT_EQ(Run(PlaceSetCommand, "[12][-3]"), 1);
  EXPECT_EQ(scene_->placeWords[0], 12u);
  // A negative word is stored in an unsigned field by wrapping, so -3 is compared as its 32-bit
  // unsigned form.
  EXPECT_EQ(scene_->placeWords[1], (uint32_t)-3);
  EXPECT_EQ(scene_->placeWords[2], 9u) << "no command sets the third word";
}

}  // namespace
}  // namespace commandtest
