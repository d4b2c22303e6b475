#include "scenario/scene_transition.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/game_folders.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "scene_fixture.h"
#include "support/test_support.h"

namespace {

using scenetest::Grey;
using scenetest::Pixel;

constexpr uint32_t kWhite = 0xFFFFFF;

class SceneTransitionTest : public scenetest::SmallSceneTest {
 protected:
  uint32_t Step(int32_t kind, int32_t param, int32_t speed) {
    return SceneTransition(*scene_, &picture_, rect_, kind, param, speed);
  }
  // Calls until the transition reports its end; 0 when it has not ended after `limit` calls.
  int CallsToEnd(int32_t kind, int32_t param, int32_t speed, int limit = 2000) {
    for (int n = 1; n <= limit; ++n)
      if (Step(kind, param, speed)) return n;
    return 0;
  }
  // The picture a kind ends on.
  uint32_t FinalColour(int32_t kind) const {
    return kind == 15 ? kWhite : kind >= 13 ? kCompose : kNew;
  }
  DibRect rect_ = {0, 0, kW - 1, kH - 1};
};

// How long each kind runs on a 64x48 screen, and that it ends on its picture with the counters
// cleared; its first frame has not reached the end and a middle frame shows a mixture.
TEST_F(SceneTransitionTest, EveryKindRunsItsFramesAndEndsOnItsPicture) {
  struct Case {
    int32_t kind, param, speed;
    int calls;
  } cases[] = {
      {0, 0, 0, 1},      {1, 0, 20, 6},      {1, 0, 0, 101},    {2, 0, 20, 6},     {3, 0, 0, 21},
      {3, 0, 1, 41},     {4, 5, 0, 21},      {5, 0, 0, 27},     {5, 5, 0, 35},     {6, 0, 0, 15},
      {6, 2, 0, 19},     {7, 0, 0, 15},      {7, 2, 0, 19},     {8, 0, 0, 19},     {9, 0, 0, 19},
      {10, 0, 1, 306},   {10, 0, 10, 32},    {10, 5, 0, 322},   {11, 0, 1, 124},   {11, 2, 1, 132},
      {12, 0, 1, 148},   {12, 2, 4, 41},    {13, 1, 16, 17},   {15, 0, 16, 17},   {15, 0, -3, 257},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " param " + std::to_string(c.param));
    SetUp();
    MessageBoxRecorderBegin(0);  // kind 13 here has no rule image
    for (int n = 1; n < c.calls; ++n) {
      ASSERT_EQ(Step(c.kind, c.param, c.speed), 0u) << "call " << n;
      if (n == 1) { EXPECT_GT(CountOther(FinalColour(c.kind)), 0) << "the first frame is not the end"; }
      // Without its rule image kind 13 holds the old picture; over-exposure leaves black black.
      if (n == c.calls / 2 && c.kind != 13 && c.kind != 15) {
        EXPECT_GT(CountOther(FinalColour(c.kind)), 0) << "a middle frame is not the end";
        EXPECT_GT(CountOther(kOld), 0) << "a middle frame has left the old picture";
      }
    }
    ASSERT_EQ(Step(c.kind, c.param, c.speed), 1u);
    MessageBoxRecorderEnd();
    EXPECT_EQ(CountOther(FinalColour(c.kind)), 0);
    EXPECT_EQ(scene_->stepCounter, 0);
    EXPECT_EQ(scene_->waitCounter, 0u);
  }
}

// A layer takes the size of the picture a script loads into it: every kind that moves to the
// picture ends on it as the background shows it, at the top left over black.
TEST_F(SceneTransitionTest, APictureOfAnotherSizeEndsPlacedAtTheTopLeft) {
  struct Case {
    int32_t kind, param, speed;
  } cases[] = {{0, 0, 0}, {1, 0, 20}, {2, 0, 20}, {3, 0, 0}, {4, 5, 0},  {5, 0, 0},  {6, 2, 0},
               {7, 0, 0}, {8, 0, 0},  {9, 0, 0},  {10, 0, 10}, {11, 0, 4}, {12, 2, 4}};
  struct Size {
    int32_t w, h;
  } sizes[] = {{kW / 2, kH / 3}, {kW + 16, kH + 8}};
  for (const Size& size : sizes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " kind " + std::to_string(c.kind));
      SetUp();
      scenetest::Solid(&screen_, kW, kH, 32, 0x405060);
      scenetest::Solid(&picture_, size.w, size.h, 24, kNew);
      ASSERT_GT(CallsToEnd(c.kind, c.param, c.speed), 0);
      int wrong = 0;
      for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) wrong += Pixel(screen_, x, y) != (x < size.w && y < size.h ? kNew : 0u);
      EXPECT_EQ(wrong, 0);
      EXPECT_EQ(picture_.width, size.w) << "the layer keeps its own size";
    }
  }
}

TEST_F(SceneTransitionTest, SkippingAndCtrlDoubleTheSpeed) {
  struct Case {
    int32_t kind, speed;
    uint32_t skipMode;
    bool ctrl;
    int calls;
  } cases[] = {
      {3, 1, 0, true, 61},   // a wait of 2: each step lasts 3 frames
      {3, 1, 2, false, 61},
      {1, 10, 0, true, 6},   // 20 percent a frame
      {10, 5, 1, false, 32},
  };
  for (const Case& c : cases) {
    SetUp();
    scene_->skipMode = c.skipMode;
    if (c.ctrl) gKeyState[kVkControl] = kKeyHeld;
    EXPECT_EQ(CallsToEnd(c.kind, 0, c.speed), c.calls) << "kind " << c.kind;
  }
}

TEST_F(SceneTransitionTest, CrossFadeLevelsFollowThePercentage) {
  EXPECT_EQ(Step(1, 0, 20), 0u);
  EXPECT_EQ(Pixel(screen_, 5, 5), kOld) << "the first call only keeps the old picture";
  for (uint32_t level : {51u, 102u, 153u, 204u}) {
    EXPECT_EQ(Step(1, 0, 20), 0u);
    EXPECT_EQ(Pixel(screen_, 5, 5), Grey(200 * level >> 8));
  }
  EXPECT_EQ(Step(1, 0, 20), 1u);
  EXPECT_EQ(Pixel(screen_, 5, 5), kNew);
}

TEST_F(SceneTransitionTest, WhiteFadeStartsWhiteAndStillRunsWithEffectsOff) {
  EXPECT_EQ(Step(2, 0, 20), 0u);
  EXPECT_EQ(Pixel(screen_, 0, 0), kWhite);
  EXPECT_EQ(Step(2, 0, 20), 0u);  // brightness 512 - 51
  EXPECT_EQ(Pixel(screen_, 0, 0), Grey(200 + ((55 * 205) >> 8)));

  SetUp();
  gSystemConfig.effects = 0;
  EXPECT_EQ(CallsToEnd(2, 0, 20), 4) << "twice the step: half the frames";
  EXPECT_EQ(CountOther(kNew), 0);
}

// With screen effects off every kind but 2 cuts to where it would end; 13 to 15 also commit the
// background.
TEST_F(SceneTransitionTest, EffectsOffCutsOnTheFirstCall) {
  for (int32_t kind = 0; kind <= 15; ++kind) {
    if (kind == 2) continue;
    SetUp();
    gSystemConfig.effects = 0;
    EXPECT_EQ(Step(kind, 0, 1), 1u) << "kind " << kind;
    EXPECT_EQ(CountOther(FinalColour(kind)), 0) << "kind " << kind;
    EXPECT_EQ(scene_->backgroundLayer, kind >= 13 ? 2u : 0u) << "kind " << kind;
  }
}

TEST_F(SceneTransitionTest, UnknownKindsDrawNothingAndNeverEnd) {
  for (int32_t kind : {16, -1, 99}) {
    SetUp();
    gSystemConfig.effects = 0;
    for (int n = 0; n < 5; ++n) EXPECT_EQ(Step(kind, 0, 0), 0u);
    EXPECT_EQ(CountOther(kOld), 0);
  }
}

// The lines each blind kind has copied after its first drawing calls (speed 0: one step a call).
TEST_F(SceneTransitionTest, BlindKindsCopyTheirLines) {
  struct Case {
    int32_t kind, param;
    int calls;
    std::set<int32_t> rows, columns;
  } cases[] = {
      {3, 0, 1, {0, 20, 40}, {}},
      {3, 0, 2, {0, 1, 20, 21, 40, 41}, {}},
      {3, 4, 1, {47, 27, 7}, {}},
      {3, 5, 1, {}, {0, 20, 40, 60}},
      {3, 6, 1, {}, {63, 43, 23, 3}},
      {5, 0, 2, {0, 1, 24}, {}},  // the second band starts one step later
      {5, 4, 1, {47}, {}},
      {5, 5, 2, {}, {0, 1, 32}},
      {5, 6, 1, {}, {63}},
      {6, 0, 2, {0, 1, 12, 46, 47, 35}, {}},
      {6, 2, 1, {}, {0, 63}},
      {7, 0, 1, {23, 24}, {}},
      {7, 2, 1, {}, {31, 32}},
      {8, 0, 1, {0, 47}, {0, 63}},
      {8, 0, 2, {0, 47, 12, 35}, {0, 63, 16, 47}},
      {9, 0, 1, {23, 24}, {31, 32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " param " + std::to_string(c.param) + " calls " +
                 std::to_string(c.calls));
    SetUp();
    for (int n = 0; n < c.calls; ++n) ASSERT_EQ(Step(c.kind, c.param, 0), 0u);
    for (int32_t y = 0; y < kH; ++y) {
      for (int32_t x = 0; x < kW; ++x) {
        bool copied = c.rows.count(y) || c.columns.count(x);
        ASSERT_EQ(Pixel(screen_, x, y), copied ? kNew : kOld) << "at " << x << ", " << y;
      }
    }
  }
}

// Sliding bands push the band's own part of the picture in from the starting edge.
TEST_F(SceneTransitionTest, SlidingBandsPushThePictureIn) {
  for (int32_t y = 0; y < kH; ++y) picture_.FillDibRect(0, y, kW - 1, y, Grey(y * 4));
  ASSERT_EQ(Step(4, 0, 0), 0u);
  EXPECT_EQ(Pixel(screen_, 3, 0), Grey(19 * 4)) << "band 0 shows its last row first";
  EXPECT_EQ(Pixel(screen_, 3, 20), Grey(39 * 4));
  EXPECT_EQ(Pixel(screen_, 3, 1), kOld);
  ASSERT_EQ(Step(4, 0, 0), 0u);
  EXPECT_EQ(Pixel(screen_, 3, 0), Grey(18 * 4));
  EXPECT_EQ(Pixel(screen_, 3, 1), Grey(19 * 4));
  EXPECT_EQ(Pixel(screen_, 3, 2), kOld);

  SetUp();
  for (int32_t x = 0; x < kW; ++x) picture_.FillDibRect(x, 0, x, kH - 1, Grey(x * 3));
  ASSERT_EQ(Step(4, 5, 0), 0u);  // rightward
  EXPECT_EQ(Pixel(screen_, 0, 9), Grey(19 * 3));
  EXPECT_EQ(Pixel(screen_, 20, 9), Grey(39 * 3));
  EXPECT_EQ(Pixel(screen_, 1, 9), kOld);
}

// The soft wipes' gradients: a line at level l shows old x (256 - l) + new x l, in 256ths.
TEST_F(SceneTransitionTest, SoftWipesLayGradientsBehindTheirFronts) {
  auto level = [](uint32_t l) { return Grey(200 * l >> 8); };
  struct Case {
    int32_t kind, param, calls;
    std::vector<std::pair<int32_t, uint32_t>> rows;  // row, expected colour
  } cases[] = {
      // downward: front at row p, the level rising by one a row behind it
      {10, 0, 101, {{0, level(100)}, {47, level(53)}}},
      {10, 4, 101, {{47, level(100)}, {0, level(53)}}},
      // closing in: row 0 at level p x 256 / 100; the last row waits for the end
      {11, 0, 11, {{0, level(25)}, {46, level(25)}, {47, kOld}, {23, kOld}}},
      // opening from the middle (row 23), the upper gradient drawn last
      {12, 0, 11, {{23, level(25)}, {34, kOld}, {0, kOld}, {47, kOld}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " param " + std::to_string(c.param));
    SetUp();
    for (int n = 0; n < c.calls; ++n) ASSERT_EQ(Step(c.kind, c.param, 1), 0u);
    for (auto [y, colour] : c.rows) EXPECT_EQ(Pixel(screen_, 30, y), colour) << "row " << y;
  }
}

TEST_F(SceneTransitionTest, TheRectangleBoundsTheStepsButNotTheEnd) {
  rect_ = {8, 4, 39, 27};
  ASSERT_EQ(Step(3, 0, 0), 0u);
  EXPECT_EQ(Pixel(screen_, 8, 4), kNew);
  EXPECT_EQ(Pixel(screen_, 39, 24), kNew);
  EXPECT_EQ(Pixel(screen_, 7, 4), kOld);
  EXPECT_EQ(Pixel(screen_, 40, 4), kOld);
  EXPECT_EQ(Pixel(screen_, 8, 0), kOld);
  EXPECT_EQ(CountOther(kOld), 32 * 2);
  EXPECT_EQ(CallsToEnd(3, 0, 0), 20);
  EXPECT_EQ(CountOther(kNew), 0);

  SetUp();
  rect_ = {8, 4, 39, 27};
  for (int n = 0; n < 40; ++n) ASSERT_EQ(Step(10, 0, 1), 0u);
  EXPECT_EQ(Pixel(screen_, 20, 4), Grey(200 * 39 >> 8)) << "the front starts at the rectangle's top";
  EXPECT_EQ(Pixel(screen_, 20, 3), kOld);
  EXPECT_EQ(Pixel(screen_, 7, 10), kOld);
}

TEST_F(SceneTransitionTest, RuleWipeChangesBrightRulePixelsFirstAndEndsOnTheComposition) {
  qktest::TempDir game;
  std::snprintf(gGameDir, sizeof gGameDir, "%s", HostToGamePath(game.path()).c_str());
  DibSurface rule;
  scenetest::Solid(&rule, kW, kH, 24, 0);
  rule.FillDibRect(0, 0, kW / 2 - 1, kH - 1, kWhite);
  ASSERT_TRUE(qktest::WriteHostFile(game.file("Data/Graphic/MaskBlend_03.tga"), scenetest::FileImage(rule, 1)));

  ASSERT_EQ(Step(13, 3, 16), 0u);
  EXPECT_EQ(scene_->backgroundLayer, 2u);
  EXPECT_EQ(Pixel(old_, 0, 0), kOld) << "the screen is kept as the old picture";
  ASSERT_EQ(Step(13, 3, 16), 0u);  // level 16: v = 255 + 24 on the bright half
  EXPECT_EQ(Pixel(screen_, 0, 0), (255 * 46) >> 8);
  EXPECT_EQ(Pixel(screen_, kW - 1, 0), kOld);
  EXPECT_EQ(CallsToEnd(13, 3, 16), 15);
  EXPECT_EQ(CountOther(kCompose), 0);
  gGameDir[0] = 0;
}

TEST_F(SceneTransitionTest, TileBreakCrumblesTheOldPictureOntoTheComposition) {
  ASSERT_EQ(Step(14, 0, 0), 0u);
  EXPECT_EQ(scene_->backgroundLayer, 2u);
  EXPECT_EQ(CountOther(kOld), 0);
  ASSERT_EQ(Step(14, 0, 0), 0u);
  EXPECT_EQ(Pixel(screen_, 1, 1), kOld) << "the top row of tiles crumbles";
  int calls = CallsToEnd(14, 0, 0);
  EXPECT_GT(calls, 10);
  EXPECT_EQ(CountOther(kCompose), 0);
}

TEST_F(SceneTransitionTest, WhiteOutLeavesTheScreenWhite) {
  scenetest::Solid(&screen_, kW, kH, 32, Grey(100));
  ASSERT_EQ(Step(15, 0, 64), 0u);
  EXPECT_EQ(scene_->backgroundLayer, 2u);
  ASSERT_EQ(Step(15, 0, 64), 0u);
  uint32_t brighter = Pixel(screen_, 0, 0) & 0xFF;
  EXPECT_GT(brighter, 100u);
  EXPECT_LT(brighter, 255u);
  EXPECT_EQ(CallsToEnd(15, 0, 64), 3);
  EXPECT_EQ(CountOther(kWhite), 0);
  EXPECT_EQ(screen_.ScreenRow(0)[3], 0xFF) << "the white screen stays opaque";
}

TEST_F(SceneTransitionTest, DarkenedScreenIsBrightenedFirst) {
  gSystemConfig.effects = 0;
  scene_->dimmed = 1;
  scenetest::Solid(scene_->dimLayer, kW, kH, 24, kOld);
  EXPECT_EQ(Step(0, 0, 0), 1u);
  EXPECT_EQ(scene_->dimmed, 0u);
}

}  // namespace
