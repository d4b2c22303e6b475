// The blocking cross-fade: its levels frame by frame, the cut when effects are off, a window that
// goes inactive or away during the fade.
#include "scenario/cross_fade_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/app_frame.h"
#include "base/main_window.h"
#include "base/system_config.h"
#include "system_screens_fixture.h"

namespace {

using screentest::Pixel;

// The frame step the fade runs: it notes what the work screen shows at each frame and can take the
// window away or make it inactive for a few frames.
struct FrameScript {
  std::vector<uint32_t> seen;  // blue of the work screen's first pixel, per frame
  size_t goneAt = 0;           // frame number (1-based) at which the window is gone; 0 never
  size_t inactiveFrom = 0, inactiveTo = 0;  // frames during which the window is inactive
} gScript;

int ScriptedFrameStep() {
  gScript.seen.push_back(Pixel(gWorkScreen, 0, 0) & 0xFF);
  size_t frame = gScript.seen.size();
  gWindowActive = !(frame >= gScript.inactiveFrom && frame < gScript.inactiveTo);
  return gScript.goneAt == 0 || frame < gScript.goneAt;
}

// What a level of the fade from black to white shows.
uint32_t Shade(uint32_t level) { return level >= 256 ? 255 : 255 * level >> 8; }

class CrossFadeTest : public screentest::SystemScreensTest {
 protected:
  void SetUp() override {
    SystemScreensTest::SetUp();
    CreateScreens();
    savedEntries_ = gAppFrameEntries;
    gAppFrameEntries.frameStep = ScriptedFrameStep;
    gScript = FrameScript();
    gSystemConfig.effects = 1;
    gWindowActive = 1;
    gWorkScreen.ClearDibSurface(1);
    ASSERT_TRUE(white_.CreateDibSurface(800, 600, 24));
    white_.FillDibRect(0, 0, 799, 599, 0xFFFFFF);
    // The frame on show before the fade.
    ASSERT_TRUE(Device3DClear(gD3DDevice, 0, nullptr, gClearFlags, 0xFFFF0000, 1.0f, 0));
    ASSERT_TRUE(Device3DPresent(gD3DDevice));
  }
  void TearDown() override {
    gAppFrameEntries = savedEntries_;
    gSystemConfig = kSystemConfigDefaults;
    gWindowActive = 0;
    SystemScreensTest::TearDown();
  }
  AppFrameEntries savedEntries_;
  DibSurface white_;
};

TEST_F(CrossFadeTest, EachFrameBlendsOneStepFurtherAndTheLastShowsTheTargetWhole) {
  struct Case {
    uint32_t step;
    std::vector<uint32_t> levels;
  } cases[] = {
      {16, {0, 16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 208, 224, 240, 256}},
      {64, {0, 64, 128, 192, 256}},
      {24, {0, 24, 48, 72, 96, 120, 144, 168, 192, 216, 240, 264}},  // past 256: shown as 256
  };
  for (const Case& c : cases) {
    gWorkScreen.ClearDibSurface(1);
    gScript = FrameScript();
    ASSERT_EQ(CrossFadeScreen(c.step, &white_, 1), 1) << c.step;
    // The opening frame and the first fade frame still show the old screen; each later frame shows
    // the level drawn in the frame before it.
    std::vector<uint32_t> expected = {0, 0};
    for (size_t i = 0; i + 1 < c.levels.size(); ++i) expected.push_back(Shade(c.levels[i]));
    EXPECT_EQ(gScript.seen, expected) << c.step;
    EXPECT_EQ(Pixel(gWorkScreen, 400, 300), 0xFFFFFFu) << c.step;
    EXPECT_EQ(Pixel(Frame(), 400, 300), 0xFFFFFFu) << c.step;  // and it was presented
  }
}

TEST_F(CrossFadeTest, WithEffectsOffTheTargetIsCutInUnlessTheCallerForbidsIt) {
  gSystemConfig.effects = 0;
  gNextScreen.CopyDibSurface(&white_);
  ASSERT_EQ(CrossFadeScreen(16, nullptr, 1), 1);
  EXPECT_EQ(gScript.seen.size(), 1u);  // the opening frame only
  EXPECT_EQ(Pixel(gWorkScreen, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(Pixel(Frame(), 0, 0), 0xFF0000u);  // nothing drawn or presented

  gWorkScreen.ClearDibSurface(1);
  gScript = FrameScript();
  ASSERT_EQ(CrossFadeScreen(16, nullptr, 0), 1);
  EXPECT_EQ(gScript.seen.size(), 18u);
  EXPECT_EQ(Pixel(Frame(), 0, 0), 0xFFFFFFu);
}

TEST_F(CrossFadeTest, AnInactiveWindowHoldsTheFadeWhereItStood) {
  gScript.inactiveFrom = 4;  // the fade's third frame and the two after it
  gScript.inactiveTo = 7;
  ASSERT_EQ(CrossFadeScreen(64, &white_, 1), 1);
  // Levels 0 and 64 drawn, then three frames without a step, then 128, 192, 256.
  std::vector<uint32_t> expected = {0, 0, 0, Shade(64), Shade(64), Shade(64), Shade(64), Shade(128), Shade(192)};
  EXPECT_EQ(gScript.seen, expected);
  EXPECT_EQ(Pixel(gWorkScreen, 0, 0), 0xFFFFFFu);
}

TEST_F(CrossFadeTest, AWindowThatGoesAwayEndsTheFadeWithZero) {
  for (size_t goneAt : {1u, 2u, 4u}) {
    gWorkScreen.ClearDibSurface(1);
    gScript = FrameScript();
    gScript.goneAt = goneAt;
    EXPECT_EQ(CrossFadeScreen(16, &white_, 1), 0) << goneAt;
    EXPECT_EQ(gScript.seen.size(), goneAt);
  }
}

}  // namespace
