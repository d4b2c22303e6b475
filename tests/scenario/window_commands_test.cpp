// "MESSAGEWINDOWDRAW" and "MESSAGEWINDOWERASE": the cross-fade's pace, what skipping and the effects
// option do to it, and the window states that make them finish at once.
#include "scene_command_fixture.h"
#include "scenario/screen_dimming.h"
#include "scenario/window_commands.h"

namespace commandtest {
namespace {

// A call shows the blend for the counter it finds and then adds the speed. At 20 a frame, five
// calls take the counter from 0 to 100 and the sixth finishes. With Ctrl the step is 40: three
// calls pass 100 and the fourth finishes. With effects off, speed 0 or the window already in the
// wanted state, the first call reports 1.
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
    // The reset comes before the case's own settings, so that nothing a former fade left in the
    // scene reaches this one.
    SceneReset(*scene_);
    scene_->windowOn = c.windowOnBefore;
    gSystemConfig.effects = c.effects;
    EXPECT_EQ(CallsToFinish(c.handler, c.args, 20, c.in), c.calls) << c.what;
    EXPECT_EQ(scene_->windowOn, c.handler == MessageWindowDrawCommand ? 1u : 0u) << c.what;
    EXPECT_EQ(scene_->stepCounter, 0) << c.what << ": a finished fade leaves the counter idle";
  }
}

// Over full-screen text (the scene darkened) a window fade of any speed ends on the bright scene,
// and the screen no longer counts as darkened.
TEST_F(SceneCommandTest, AWindowFadeOverTheDarkenedSceneEndsTheDarkening) {
  const struct {
    const char* what;
    int (*handler)(ScriptScene&, const char*&);
    const char* args;
  } cases[] = {
      {"draw, speed 0", MessageWindowDrawCommand, "[0]"},
      {"draw, 20 a frame", MessageWindowDrawCommand, "[20]"},
      {"erase, speed 0", MessageWindowEraseCommand, "[0]"},
      {"erase, 20 a frame", MessageWindowEraseCommand, "[20]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SceneReset(*scene_);
    scene_->windowOn = c.handler == MessageWindowEraseCommand;
    // Mid grey makes the darkening measurable: 0x808080 halves to 0x404040. The pixel read at
    // (400, 100) lies outside the message window, so the window's own picture cannot hide the
    // result.
    scene_->layerPtr[2]->FillDibRect(0, 0, 799, 599, 0x808080);
    scene_->backgroundLayer = 2;
    gSystemConfig.effects = 0;  // darkened at once
    DimScreen(*scene_, 0);
    ASSERT_EQ(scene_->dimmed, 1u);
    ASSERT_EQ(Pixel(gWorkScreen, 400, 100), 0x404040u);
    // Effects go back on so that the nonzero speed really runs as a fade; left off, both speeds
    // would finish at once.
    gSystemConfig.effects = 1;
    EXPECT_GT(CallsToFinish(c.handler, c.args, 20, {.ctrl = true}), 0);
    EXPECT_EQ(scene_->dimmed, 0u);
    EXPECT_EQ(Pixel(gWorkScreen, 400, 100), 0x808080u);
  }
}

TEST_F(SceneCommandTest, WindowFadeBlendsTowardTheComposedWindow) {
  gSystemConfig.effects = 1;
  gMessageFrame.FillDibRect(16, 0, 785, 183, 0xFFFFFFFF);  // an opaque white window, black scene
  gWorkScreen.ClearDibSurface(1);
  ASSERT_EQ(Run(MessageWindowDrawCommand, "[50]"), 0);
  EXPECT_EQ(Pixel(gWorkScreen, 400, 500), 0u) << "the first frame still shows the old screen";
  ASSERT_EQ(Run(MessageWindowDrawCommand, "[50]"), 0);
  // The second call blends at counter 50, so white over black comes out near 0x80; the bounds
  // leave room for rounding.
  uint32_t half = Pixel(gWorkScreen, 400, 500);
  EXPECT_GT(half & 0xFF, 0x60u);
  EXPECT_LT(half & 0xFF, 0xA0u);
  EXPECT_EQ(Run(MessageWindowDrawCommand, "[50]"), 1);
  EXPECT_EQ(Pixel(gWorkScreen, 400, 500), 0xFFFFFFu);
  EXPECT_EQ(Pixel(gWorkScreen, 400, 100), 0u) << "only the window changed";
}

// The counter goes to 10, by the new speed to 70, then past 100, and the fourth call finishes. A
// speed kept from the first call would give 20 at the second.
TEST_F(SceneCommandTest, RunningFadeReadsItsSpeedAgainEachFrame) {
  gSystemConfig.effects = 1;
  ASSERT_EQ(Run(MessageWindowDrawCommand, "[10]"), 0);
  EXPECT_EQ(scene_->stepCounter, 10);
  ASSERT_EQ(Run(MessageWindowDrawCommand, "[60]"), 0);
  EXPECT_EQ(scene_->stepCounter, 70);
  EXPECT_EQ(Run(MessageWindowDrawCommand, "[60]"), 0);
  EXPECT_EQ(Run(MessageWindowDrawCommand, "[60]"), 1);
}

// The count shows a step of 1 in place of the -5: a hundred calls bring the counter to 100 and the
// next one finishes. Added as it stands, -5 would lead away from 100.
TEST_F(SceneCommandTest, NegativeFadeSpeedStillEnds) {
  gSystemConfig.effects = 1;
  EXPECT_EQ(CallsToFinish(MessageWindowDrawCommand, "[-5]", 200), 101);
}

}  // namespace
}  // namespace commandtest
