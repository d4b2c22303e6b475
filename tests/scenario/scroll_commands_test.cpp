// "SCROLL_BG" and "SCROLL_CG": the frames a scroll takes, where the two pictures stand on the way,
// the still old picture of [S], and the new picture left as the background.
#include "scenario/scroll_commands.h"
#include "scene_command_fixture.h"

namespace commandtest {
namespace {

constexpr uint32_t kOld = 0x112233, kNew = 0x445566;

class ScrollCommandTest : public SceneCommandTest {
 protected:
  void SetUp() override {
    SceneCommandTest::SetUp();
    gSystemConfig.effects = 1;
    WriteGraphic("BG", "next.bmp", Picture(800, 600, kNew, 0));
    WriteGraphic("CG", "next.bmp", Picture(800, 600, kNew, 0));
    scene_->layerPtr[1]->FillDibRect(0, 0, 799, 599, kOld);
    std::strcpy(scene_->layerNames[1], "old");
    scene_->layerKinds[1] = 1;
  }
};

TEST_F(ScrollCommandTest, ScrollRightAtSpeedFourTakesSixtyFourFrames) {
  const char* args = "[next][2]";
  EXPECT_EQ(Run(ScrollBgCommand, args), 0) << "the first call loads and sets up";
  EXPECT_STREQ(scene_->layerNames[2], "old");
  EXPECT_EQ(Pixel(*scene_->layerPtr[1], 0, 0), kNew);
  int frames = 0;
  while (!Run(ScrollBgCommand, args) && frames < 100) {
    ++frames;
    if (frames == 16) {
      // At progress 60 of 256 the eased share left is 0.64: the new picture's right edge at 288,
      // the old picture behind it.
      EXPECT_EQ(Pixel(gWorkScreen, 250, 300), kNew);
      EXPECT_EQ(Pixel(gWorkScreen, 350, 300), kOld);
    }
  }
  EXPECT_EQ(frames, 64);
  EXPECT_EQ(scene_->backgroundLayer, 1u);
  EXPECT_EQ(Pixel(gWorkScreen, 0, 0), kNew);
  EXPECT_EQ(Pixel(gWorkScreen, 799, 599), kNew);
  EXPECT_EQ(scene_->stepCounter, 0);
}

TEST_F(ScrollCommandTest, SpeedDoublesWhileSkippingAndTheOldPictureCanStayStill) {
  const char* args = "[next][0][S][B8]";
  Run(ScrollCgCommand, args);
  EXPECT_EQ(scene_->layerKinds[1], 0u) << "a CG";
  // First frame: the new picture stands almost a whole screen above; the old one has not moved.
  Run(ScrollCgCommand, args, {.ctrl = true});
  EXPECT_EQ(Pixel(gWorkScreen, 10, 598), kOld);
  EXPECT_EQ(Pixel(gWorkScreen, 10, 5), kOld);
  int frames = 1;
  while (!Run(ScrollCgCommand, args, {.ctrl = true}) && frames < 100) ++frames;
  EXPECT_EQ(frames, 16) << "256 / (8 x 2)";
  EXPECT_EQ(Pixel(gWorkScreen, 10, 598), kNew);
}

}  // namespace
}  // namespace commandtest
