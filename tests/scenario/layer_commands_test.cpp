// The layer commands: loading into the layers, the background transitions and what they leave as
// the background, copying between layers, the screen clear and the place words.
#include "scene_command_fixture.h"
#include "scenario/layer_commands.h"

namespace commandtest {
namespace {

TEST_F(SceneCommandTest, BgLoadThenBgChangeMakesTheNewBackground) {
  WriteGraphic("BG", "sky.bmp", Picture(800, 600, 0x3366CC, 0));
  gWorkScreen.ClearDibSurface(1);
  EXPECT_EQ(Run(BgLoadCommand, "[sky]"), 1);
  EXPECT_STREQ(scene_->layerNames[1], "sky");
  EXPECT_EQ(scene_->layerKinds[1], 1u);
  EXPECT_EQ(Pixel(*scene_->layerPtr[1], 10, 10), 0x3366CCu);
  EXPECT_EQ(Pixel(gWorkScreen, 10, 10), 0u) << "loading does not redraw";

  EXPECT_EQ(Run(BgChangeCommand, "[0][0][0]"), 0) << "the first call composes the scene only";
  EXPECT_EQ(Run(BgChangeCommand, "[0][0][0]"), 1);
  EXPECT_EQ(scene_->backgroundLayer, 2u);
  EXPECT_STREQ(scene_->layerNames[2], "sky");
  EXPECT_EQ(Pixel(*scene_->layerPtr[2], 10, 10), 0x3366CCu);
  EXPECT_EQ(Pixel(gWorkScreen, 10, 10), 0x3366CCu);
  EXPECT_EQ(scene_->firstCall, 1u) << "ready for the next background command";
}

TEST_F(SceneCommandTest, BgEraseLeavesTheSceneWithoutBackground) {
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
  EXPECT_EQ(Pixel(gWorkScreen, 400, 300), 0xFFFFFFu);
}

TEST_F(SceneCommandTest, CgLoadOfAMissingPictureKeepsTheLayer) {
  WriteGraphic("CG", "ev01.bmp", Picture(800, 600, 0x00FF00, 0));
  EXPECT_EQ(Run(CgLoadCommand, "[3][ev01]"), 1);
  EXPECT_EQ(scene_->layerKinds[3], 0u);
  EXPECT_EQ(Pixel(*scene_->layerPtr[3], 5, 5), 0x00FF00u);
  EXPECT_EQ(Run(CgLoadCommand, "[3][nothere]"), 1);
  EXPECT_STREQ(scene_->layerNames[3], "nothere");
  EXPECT_EQ(Pixel(*scene_->layerPtr[3], 5, 5), 0x00FF00u);
}

// A name longer than its field is refused whole: cut, it could name another picture.
TEST_F(SceneCommandTest, PictureNamesLongerThanTheFieldAreRefused) {
  WriteGraphic("CG", "abcdefghijklmnopqrstuvw.bmp", Picture(800, 600, 0x00FF00, 0));
  const struct {
    const char* args;
    const char* name;
    uint32_t pixel;
  } cases[] = {
      {"[4][abcdefghijklmnopqrstuvwxyz]", "", 0x444444},
      {"[4][abcdefghijklmnopqrstuvw]", "abcdefghijklmnopqrstuvw", 0x00FF00},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    scene_->layerPtr[4]->FillDibRect(0, 0, 799, 599, 0x444444);
    EXPECT_EQ(Run(CgLoadCommand, c.args), 1);
    EXPECT_STREQ(scene_->layerNames[4], c.name);
    EXPECT_EQ(Pixel(*scene_->layerPtr[4], 5, 5), c.pixel);
  }
  Run(BgLoadCommand, "[ＡＢＣＤＥＦＧＨＩＪＫＬＭ]");  // 26 bytes
  EXPECT_STREQ(scene_->layerNames[1], "");
}

TEST_F(SceneCommandTest, DrawCopiesTheInclusiveRectangle) {
  scene_->layerPtr[5]->FillDibRect(0, 0, 799, 599, 0xABCDEF);
  EXPECT_EQ(Run(DrawCommand, "[4][5][10][20][30][40]"), 1);
  const DibSurface& d = *scene_->layerPtr[4];
  EXPECT_EQ(Pixel(d, 10, 20), 0xABCDEFu);
  EXPECT_EQ(Pixel(d, 40, 60), 0xABCDEFu);  // x + w, y + h are inside
  EXPECT_EQ(Pixel(d, 41, 60), 0u);
  EXPECT_EQ(Pixel(d, 40, 61), 0u);
  EXPECT_EQ(Pixel(d, 9, 20), 0u);
}

TEST_F(SceneCommandTest, OutOfRangeLayersDoNothing) {
  scene_->layerPtr[5]->FillDibRect(0, 0, 799, 599, 0xABCDEF);
  for (const char* args : {"[10][5][0][0][10][10]", "[4][-1][0][0][10][10]", "[4][10][0][0][10][10]"}) {
    EXPECT_EQ(Run(DrawCommand, args), 1) << args;
    EXPECT_EQ(Pixel(*scene_->layerPtr[4], 0, 0), 0u) << args;
  }
  EXPECT_EQ(Run(CgLoadCommand, "[10][ev01]"), 1);
  EXPECT_EQ(Run(CgLoadCommand, "[-1][ev01]"), 1);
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
  EXPECT_EQ(scene_->placeWords[1], (uint32_t)-3);
  EXPECT_EQ(scene_->placeWords[2], 9u) << "no command sets the third word";
}

}  // namespace
}  // namespace commandtest
