// The screen effects: the shake's swings and restore, the flashes' brightness levels and ends, the
// fade that clears the scene, and the rectangle transition to a layer.
#include "scenario/effect_commands.h"
#include "scene_command_fixture.h"

namespace commandtest {
namespace {

class EffectCommandTest : public SceneCommandTest {
 protected:
  void SetUp() override {
    SceneCommandTest::SetUp();
    gSystemConfig.effects = 1;
  }
  // A black screen with one white row (y 300) and one white column (x 400): where they stand shows
  // how far the picture has moved.
  void MarkScreen() {
    gWorkScreen.ClearDibSurface(1);
    gWorkScreen.FillDibRect(0, 300, 799, 300, 0xFFFFFF);
    gWorkScreen.FillDibRect(400, 0, 400, 599, 0xFFFFFF);
  }
  // The shift of the marks (dx, dy); 999 when a mark is not found.
  std::pair<int, int> Shift() const {
    int dx = 999, dy = 999;
    for (int x = 0; x < 800; ++x)
      if (Pixel(gWorkScreen, x, 200) == 0xFFFFFFu && Pixel(gWorkScreen, x, 400) == 0xFFFFFFu) dx = x - 400;
    for (int y = 0; y < 600; ++y)
      if (Pixel(gWorkScreen, 200, y) == 0xFFFFFFu && Pixel(gWorkScreen, 600, y) == 0xFFFFFFu) dy = y - 300;
    return {dx, dy};
  }
};

TEST_F(EffectCommandTest, ShakeSwingsShrinkAndThePictureComesBack) {
  struct Case {
    const char* args;
    std::vector<std::pair<int, int>> swings;
  };
  const Case cases[] = {
      {"[0][3][4][0]", {{0, -12}, {0, 12}, {0, -9}, {0, 9}, {0, -6}, {0, 6}, {0, -3}, {0, 3}}},
      {"[1][2][2][0]", {{-4, 0}, {4, 0}, {-2, 0}, {2, 0}}},
      {"[2][5][1][0]", {{-5, 0}, {0, -5}, {5, 0}, {0, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    MarkScreen();
    ASSERT_EQ(Run(EffectShakeCommand, c.args), 0) << "the first call only keeps the picture";
    for (const auto& swing : c.swings) {
      ASSERT_EQ(Run(EffectShakeCommand, c.args), 0);
      EXPECT_EQ(Shift(), swing);
    }
    EXPECT_EQ(Run(EffectShakeCommand, c.args), 1);
    EXPECT_EQ(Shift(), std::make_pair(0, 0));
    EXPECT_EQ(scene_->firstCall, 1u);
    EXPECT_EQ(scene_->stepCounter, 0);
  }
}

TEST_F(EffectCommandTest, ShakeUncoversBlackAndWaitsBetweenSteps) {
  gWorkScreen.FillDibRect(0, 0, 799, 599, 0x808080);
  Run(EffectShakeCommand, "[0][10][1][2]");
  EXPECT_EQ(Run(EffectShakeCommand, "[0][10][1][2]"), 0) << "two frames of wait first";
  EXPECT_EQ(Run(EffectShakeCommand, "[0][10][1][2]"), 0);
  EXPECT_EQ(Pixel(gWorkScreen, 5, 595), 0x808080u) << "still unmoved while waiting";
  EXPECT_EQ(Run(EffectShakeCommand, "[0][10][1][2]"), 0);
  EXPECT_EQ(Pixel(gWorkScreen, 5, 595), 0u) << "moved up 10: the bottom strip is black";
  EXPECT_EQ(Pixel(gWorkScreen, 5, 589), 0x808080u);
}

TEST_F(EffectCommandTest, ShakeIsSkippedWithoutEffectsOrForAnUnknownKind) {
  gWorkScreen.FillDibRect(0, 0, 799, 599, 0x808080);
  EXPECT_EQ(Run(EffectShakeCommand, "[3][10][2][0]"), 1);
  gSystemConfig.effects = 0;
  EXPECT_EQ(Run(EffectShakeCommand, "[0][10][2][0]"), 1);
  EXPECT_EQ(Pixel(gWorkScreen, 5, 5), 0x808080u);
}

TEST_F(EffectCommandTest, FlashesRunFromWhiteToTheirEnd) {
  scene_->layerPtr[2]->FillDibRect(0, 0, 799, 599, 0x404040);
  scene_->backgroundLayer = 2;
  // Speed 50: the first call composes, then levels 512 - 128 = 384 (s = -50), then the end.
  EXPECT_EQ(Run(EffectFlashCommand, "[50]"), 0);
  EXPECT_EQ(Run(EffectFlashCommand, "[50]"), 0);
  EXPECT_EQ(Pixel(gWorkScreen, 1, 1), 0x9F9F9Fu) << "0x40 half way toward white";
  EXPECT_EQ(Run(EffectFlashCommand, "[50]"), 1);
  EXPECT_EQ(Pixel(gWorkScreen, 1, 1), 0x404040u);

  // The flash-out goes on past normal (s = -100, -150) and ends black.
  EXPECT_EQ(CallsToFinish(EffectFlashOutCommand, "[50]", 10), 5);
  EXPECT_EQ(Pixel(gWorkScreen, 1, 1), 0u);
  EXPECT_EQ(scene_->stepCounter, 0);
}

TEST_F(EffectCommandTest, FlashSpeedZeroMeansOneStepAndNoEffectsMeansNone) {
  gWorkScreen.FillDibRect(0, 0, 799, 599, 0x123456);
  EXPECT_EQ(CallsToFinish(EffectFlashCommand, "[0]", 5), 2);
  gSystemConfig.effects = 0;
  gWorkScreen.FillDibRect(0, 0, 799, 599, 0x123456);
  EXPECT_EQ(Run(EffectFlashCommand, "[10]"), 1);
  EXPECT_EQ(Pixel(gWorkScreen, 1, 1), 0x123456u);
}

TEST_F(EffectCommandTest, FadeOutDarkensThenClearsTheScene) {
  WriteGraphic("BG", "BG00.bmp", Picture(800, 600, 0x000000, 0));
  WriteGraphic("BG", "BG00a.bmp", Picture(800, 600, 0xFFFFFF, 0));
  scene_->layerPtr[2]->FillDibRect(0, 0, 799, 599, 0x808080);
  scene_->backgroundLayer = 2;
  scene_->bustupShown[0] = 1;
  EXPECT_EQ(Run(EffectFadeOutCommand, "[0][50]"), 0);
  EXPECT_STREQ(scene_->layerNames[1], "BG00");
  EXPECT_EQ(Run(EffectFadeOutCommand, "[0][50]"), 0);
  EXPECT_EQ(Pixel(gWorkScreen, 1, 1), 0x404040u) << "half way to black";
  EXPECT_EQ(Run(EffectFadeOutCommand, "[0][50]"), 0);
  EXPECT_EQ(Pixel(gWorkScreen, 1, 1), 0u);
  EXPECT_EQ(Run(EffectFadeOutCommand, "[0][50]"), 1);
  EXPECT_EQ(scene_->backgroundLayer, 0u) << "the scene is cleared";
  EXPECT_EQ(scene_->bustupShown[0], 0u);

  // To white, with speed 0: done on the second call, layer 1 holding the white picture.
  EXPECT_EQ(CallsToFinish(EffectFadeOutCommand, "[1][0]", 5), 2);
  EXPECT_STREQ(scene_->layerNames[1], "BG00a");
  EXPECT_EQ(Pixel(*scene_->layerPtr[1], 1, 1), 0xFFFFFFu);
}

TEST_F(EffectCommandTest, EffectDrawChangesOnlyTheRectangle) {
  gWorkScreen.ClearDibSurface(1);
  scene_->layerPtr[3]->FillDibRect(0, 0, 799, 599, 0xFFFFFF);
  // The line wipe draws inside the rectangle only, then finishes with the whole picture.
  const char* args = "[3][100][100][99][99][3][0][0]";
  EXPECT_EQ(Run(EffectDrawCommand, args), 0);
  EXPECT_EQ(Pixel(gWorkScreen, 500, 500), 0u);
  const int calls = CallsToFinish(EffectDrawCommand, args, 200);
  ASSERT_GT(calls, 0);
  EXPECT_EQ(Pixel(gWorkScreen, 500, 500), 0xFFFFFFu);
  EXPECT_EQ(scene_->stepCounter, 0);
  EXPECT_EQ(Run(EffectDrawCommand, "[12][0][0][10][10][0][0][10]"), 1) << "no such layer: nothing";
}

}  // namespace
}  // namespace commandtest
