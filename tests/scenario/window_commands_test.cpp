// "MESSAGEWINDOWDRAW" and "MESSAGEWINDOWERASE": the cross-fade's pace, what skipping and the effects
// option do to it, and the window states that make them finish at once.
#include "scene_command_fixture.h"
#include "scenario/window_commands.h"

namespace commandtest {
namespace {

TEST_F(SceneCommandTest, WindowFadesTakeTheirFrames) {
  struct Case {
    const char* what;
    int (*handler)(ScriptScene&, const char*&);
    uint32_t windowOnBefore;
    uint32_t effects;
    const char* args;
    Input in;
    int calls;  // until the handler reports 1
  } cases[] = {
      {"draw, 20 a frame", MessageWindowDrawCommand, 0, 1, "[20]", {}, 6},  // start, 20..80, done
      {"draw, Ctrl doubles", MessageWindowDrawCommand, 0, 1, "[20]", {.ctrl = true}, 4},
      {"draw, effects off", MessageWindowDrawCommand, 0, 0, "[20]", {}, 1},
      {"draw, speed 0", MessageWindowDrawCommand, 0, 1, "[0]", {}, 1},
      {"draw, already on", MessageWindowDrawCommand, 1, 1, "[20]", {}, 1},
      {"erase, 20 a frame", MessageWindowEraseCommand, 1, 1, "[20]", {}, 6},
      {"erase, effects off", MessageWindowEraseCommand, 1, 0, "[20]", {}, 1},
      {"erase, already off", MessageWindowEraseCommand, 0, 1, "[20]", {}, 1},
  };
  for (const Case& c : cases) {
    SceneReset(*scene_);
    scene_->windowOn = c.windowOnBefore;
    gSystemConfig.effects = c.effects;
    EXPECT_EQ(CallsToFinish(c.handler, c.args, 20, c.in), c.calls) << c.what;
    EXPECT_EQ(scene_->windowOn, c.handler == MessageWindowDrawCommand ? 1u : 0u) << c.what;
    EXPECT_EQ(scene_->stepCounter, 0) << c.what << ": a finished fade leaves the counter idle";
  }
}

TEST_F(SceneCommandTest, WindowFadeBlendsTowardTheComposedWindow) {
  gSystemConfig.effects = 1;
  gMessageFrame.FillDibRect(16, 0, 785, 183, 0xFFFFFFFF);  // an opaque white window, black scene
  gWorkScreen.ClearDibSurface(1);
  ASSERT_EQ(Run(MessageWindowDrawCommand, "[50]"), 0);
  EXPECT_EQ(Pixel(gWorkScreen, 400, 500), 0u) << "the first frame still shows the old screen";
  ASSERT_EQ(Run(MessageWindowDrawCommand, "[50]"), 0);
  uint32_t half = Pixel(gWorkScreen, 400, 500);
  EXPECT_GT(half & 0xFF, 0x60u);
  EXPECT_LT(half & 0xFF, 0xA0u);
  EXPECT_EQ(Run(MessageWindowDrawCommand, "[50]"), 1);
  EXPECT_EQ(Pixel(gWorkScreen, 400, 500), 0xFFFFFFu);
  EXPECT_EQ(Pixel(gWorkScreen, 400, 100), 0u) << "only the window changed";
}

TEST_F(SceneCommandTest, RunningFadeReadsItsSpeedAgainEachFrame) {
  gSystemConfig.effects = 1;
  ASSERT_EQ(Run(MessageWindowDrawCommand, "[10]"), 0);
  EXPECT_EQ(scene_->stepCounter, 10);
  ASSERT_EQ(Run(MessageWindowDrawCommand, "[60]"), 0);
  EXPECT_EQ(scene_->stepCounter, 70);
  EXPECT_EQ(Run(MessageWindowDrawCommand, "[60]"), 0);
  EXPECT_EQ(Run(MessageWindowDrawCommand, "[60]"), 1);
}

TEST_F(SceneCommandTest, NegativeFadeSpeedStillEnds) {
  gSystemConfig.effects = 1;
  EXPECT_EQ(CallsToFinish(MessageWindowDrawCommand, "[-5]", 200), 101);
}

}  // namespace
}  // namespace commandtest
