// "SELECTWORD" driven a frame at a time: the darkened scene with the choices fading in, a mouse
// decision writing the result variable at once, the closing cross-fade back to the scene, and the
// limit of nine choices.
#include "scenario/choice_command.h"
#include "scene_command_fixture.h"

namespace commandtest {
namespace {

// A mid grey whose half, 0x404040, is exact, so the darkened scene can be compared without any
// rounding.
constexpr uint32_t kBackground = 0x808080;

class ChoiceCommandTest : public SceneCommandTest {
 protected:
  void SetUp() override {
    SceneCommandTest::SetUp();
    // The stage is a global that outlives a test, and two of the tests here stop before the
    // closing fade has ended. Without this reset the next test would begin in the middle of a
    // selection.
    gChoiceStage = 0;
    ASSERT_TRUE(gSelectFrame.CreateDibSurface(528, 120, 24));
    gSelectFrame.FillDibRect(0, 0, 527, 119, 0xFF00FF);     // the key: the button's picture shows
    gSelectFrame.FillDibRect(0, 0, 527, 1, 0x00FF00);       // a green top edge on the normal look
    ASSERT_TRUE(gChoiceScreen.CreateDibSurface(528, 3520, 24));
    ASSERT_TRUE(gSceneWorkScreens[0].CreateDibSurface(800, 600, 24));
    // The same grey goes into the background layer and onto the work screen, so the scene looks
    // the same before the choices open and after they close.
    scene_->layerPtr[2]->FillDibRect(0, 0, 799, 599, kBackground);
    scene_->backgroundLayer = 2;
    gWorkScreen.FillDibRect(0, 0, 799, 599, kBackground);
  }
  void TearDown() override {
    gSelectFrame.ReleaseDibSurface();
    gChoiceScreen.ReleaseDibSurface();
    gSceneWorkScreens[0].ReleaseDibSurface();
    SceneCommandTest::TearDown();
  }
  // One frame with the mouse at (x, y).
  int Frame(const std::string& args, int32_t x, int32_t y, bool press = false, bool release = false) {
    // Must come before the mouse fields, which would otherwise be overwritten by the empty input.
    SetInput({});
    gMouse.x = x;
    gMouse.y = y;
    gMouse.leftPressed = press;
    gMouse.leftDown = press;
    gMouse.leftReleased = release;
    // Parsing starts from the first argument again in every frame, just as a command that returned
    // 0 is called again with the same text.
    const char* p = args.c_str();
    int result = SelectWordCommand(*scene_, p);
    ClockAdvance(33);
    return result;
  }
};

TEST_F(ChoiceCommandTest, SecondOfThreeChoicesWritesTwoThenTheSceneComesBack) {
  gSystemConfig.effects = 1;
  // The arguments are x, y, the index of the result variable, the number of choices, and then the
  // texts.
  const std::string args = "[136][100][5][3][はい][いいえ][たぶん]";
  // The choices are 63 pixels apart, so the second one starts at y = 163. The extra 30 puts the
  // mouse well inside it.
  const int32_t secondX = 400, secondY = 100 + 63 + 30;

  // Stage 0 builds; the cross-fade at 20 a frame then needs several frames to show the choices.
  int fadeFrames = 0;
  // The limit of 20 frames keeps a selection that never opens from hanging the run; the assertion
  // after the loop then reports it.
  while (gChoiceStage != 2 && fadeFrames < 20) {
    // At (0, 0) the mouse is over no choice, so the frames keep their normal look and the green
    // edge can be checked below.
    ASSERT_EQ(Frame(args, 0, 0), 0);
    ++fadeFrames;
  }
  ASSERT_EQ(gChoiceStage, 2u);
  EXPECT_GT(fadeFrames, 3);
  EXPECT_EQ(Pixel(gSceneWorkScreens[0], 20, 20), kBackground) << "the screen behind the choices is kept";
  EXPECT_EQ(Pixel(gWorkScreen, 20, 20), 0x404040u) << "the scene darkened to half";
  EXPECT_EQ(Pixel(gWorkScreen, 140, 100 + 63), 0x00FF00u) << "the second choice's frame at x, y + 63";
  EXPECT_EQ(gChoiceButtons[1].x, 136);
  EXPECT_EQ(gChoiceButtons[1].y, 163);
  // Index 3 is the first button beyond the three choices and has to be hidden.
  EXPECT_EQ(gChoiceButtons[3].hidden, 1);

  EXPECT_EQ(Frame(args, secondX, secondY, true), 0);
  EXPECT_EQ(scene_->V[5], 0) << "a press alone decides nothing";
  EXPECT_EQ(Frame(args, secondX, secondY, false, true), 0);
  EXPECT_EQ(scene_->V[5], 2) << "written at the decision, before the closing fade";
  EXPECT_EQ(gChoiceStage, 3u);

  int closeFrames = 0, result = 0;
  while (!result && closeFrames < 20) {
    result = Frame(args, 0, 0);
    ++closeFrames;
  }
  EXPECT_EQ(result, 1);
  EXPECT_GT(closeFrames, 3) << "the closing cross-fade runs over frames";
  EXPECT_EQ(Pixel(gWorkScreen, 20, 20), kBackground);
  EXPECT_EQ(Pixel(gWorkScreen, 140, 163), kBackground) << "no choice left on the screen";
  // With the first-call flag set and the counter at 0, the scene is ready for whichever command
  // runs next.
  EXPECT_EQ(scene_->firstCall, 1u);
  EXPECT_EQ(scene_->stepCounter, 0);
}

TEST_F(ChoiceCommandTest, VariableOutsideTheArrayReceivesNothing) {
  // Index 300 is past the end of V. The selection itself must still work, so only the write is
  // left out.
  const std::string args = "[136][100][300][2][a][b]";
  int frames = 0;
  while (gChoiceStage != 2 && frames++ < 5) Frame(args, 0, 0);
  ASSERT_EQ(gChoiceStage, 2u);
  // With y at 100, the point (400, 130) lies in the first choice. The press and the release take a
  // frame each, as the decision falls on the release.
  Frame(args, 400, 130, true);
  Frame(args, 400, 130, false, true);
  EXPECT_EQ(gChoiceStage, 3u) << "the first choice is decided";
  for (int32_t v : scene_->V) EXPECT_EQ(v, 0);
}

TEST_F(ChoiceCommandTest, MoreThanNineChoicesAreCutWithABox) {
  const std::string args = "[136][0][0][10][1][2][3][4][5][6][7][8][9][10];";
  const char* p = args.c_str();
  SetInput({});
  EXPECT_EQ(SelectWordCommand(*scene_, p), 0);
  // The tenth text is dropped but still parsed. Otherwise the script would go on in the middle of
  // the argument list.
  EXPECT_EQ(*p, ';') << "every text is stepped over";
  EXPECT_EQ(scene_->choiceCount, 9);
  EXPECT_STREQ(scene_->choiceTexts[8], "9");
  ASSERT_EQ(MessageBoxRecorded().size(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "大変！");
  p = args.c_str();
  SelectWordCommand(*scene_, p);
  EXPECT_EQ(MessageBoxRecorded().size(), 1u) << "only the first call warns";
  // Empties the recorder, so that the expected box is not left behind for later checks.
  MessageBoxRecorderClear();
}

}  // namespace
}  // namespace commandtest
