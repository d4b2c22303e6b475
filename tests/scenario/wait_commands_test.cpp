// The waits: the timed wait on the hand-driven clock and what ends it early, and the two waits
// for the player's click or Enter.
#include "scenario/wait_commands.h"
#include "scene_command_fixture.h"

namespace commandtest {
namespace {

class WaitCommandTest : public SceneCommandTest {
 protected:
  // One call at the current clock, without the fixture's frame step.
  int WaitNow(const char* args, const Input& in = {}) {
    SetInput(in);
    const char* p = args;
    return WaitCommand(*scene_, p);
  }
};

TEST_F(WaitCommandTest, WaitEndsWhenItsTimeHasPassed) {
  EXPECT_EQ(WaitNow("[1000]"), 0);
  EXPECT_EQ(gWaitStart, ClockMs());
  ClockAdvance(999);
  EXPECT_EQ(WaitNow("[1000]"), 0);
  ClockAdvance(1);
  EXPECT_EQ(WaitNow("[1000]"), 1);
  EXPECT_EQ(scene_->firstCall, 1u);
  // A second wait right behind it (the same command, so no new start is marked) times afresh.
  EXPECT_EQ(WaitNow("[50]"), 0);
  ClockAdvance(49);
  EXPECT_EQ(WaitNow("[50]"), 0);
}

TEST_F(WaitCommandTest, WaitGivesWayToSkipping) {
  struct Case {
    const char* what;
    Input in;
    uint32_t skipMode;
  };
  const Case cases[] = {
      {"Ctrl held", {.ctrl = true}, 0},
      {"skip mode", {}, 2},
      {"Shift with no voice playing", {.shift = true}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene_->skipMode = c.skipMode;
    EXPECT_EQ(WaitNow("[1000]", c.in), 1);
    scene_->skipMode = 0;
  }
  // Held in the middle of a wait, Ctrl ends it too, and the next wait starts afresh.
  EXPECT_EQ(WaitNow("[1000]"), 0);
  EXPECT_EQ(WaitNow("[1000]", {.ctrl = true}), 1);
  EXPECT_EQ(WaitNow("[1000]"), 0);
}

TEST_F(SceneCommandTest, ClickWaitsEndOnTheirInputs) {
  struct Case {
    const char* what;
    Input in;
    int lclick, key;
  };
  gMouse.leftPressed = 0;
  const Case cases[] = {
      {"nothing", {}, 0, 0},
      {"Enter", {.enter = true}, 1, 1},
      {"Alt+Enter", {.enter = true, .alt = true}, 0, 0},
      {"left released", {.click = true}, 0, 1},
      {"Ctrl held", {.ctrl = true}, 1, 1},
      {"Shift with no voice", {.shift = true}, 1, 1},
      {"right click", {.rightClick = true}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(LClickWaitCommand, "", c.in), c.lclick);
    EXPECT_EQ(Run(KeyWaitCommand, "", c.in), c.key);
  }
  // The left press ends only the click wait.
  SetInput({});
  gMouse.leftPressed = 1;
  const char* p = "";
  EXPECT_EQ(LClickWaitCommand(*scene_, p), 1);
  EXPECT_EQ(KeyWaitCommand(*scene_, p), 0);
  EXPECT_EQ(scene_->textX, 750) << "the icon stands at the bottom right meanwhile";
  EXPECT_EQ(scene_->textY, 550);
}

}  // namespace
}  // namespace commandtest
