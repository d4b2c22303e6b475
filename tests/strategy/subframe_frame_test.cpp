// The common frame: the city matrix lookup, the start-of-game marker set when the frame is built,
// and the shared steps of the screens' step machine (init failure, fades, release).
#include "strategy/subframe_frame.h"

#include "graphics/d3d/model_material.h"
#include "graphics/gdi/targa_blit.h"
#include "platform/clock.h"
#include "subframe_fixture.h"

namespace strategytest {
namespace {

using SubFrameFrameTest = SubFrameTest;

TEST_F(SubFrameFrameTest, InfoNumReadsThePlaceOfTheCityAtItsLevel) {
  TableRows matrix(kTableCityMatrix, 50);
  matrix.Word(26, 0, 2);    // city 2 at level 1
  matrix.Word(26, 5, 4);
  matrix.Word(26, 19, 77);  // place 19 is not a level
  Install(kTableCityMatrix, matrix);
  struct Case {
    int32_t city, level, place, want;
    const char* box;  // expected text, or null for none
  } cases[] = {
      {2, 1, 0, 2, nullptr},
      {2, 1, 19, 77, nullptr},
      {2, 1, 5, -1, "city_info_level error 4 "},
      {2, 1, 20, -1, "place_num error 20"},
      {2, 1, -1, -1, "place_num error -1"},
      {0, 1, 0, -1, "city number error 0"},
      {2, 30, 0, -1, "city_lv error 55 "},
      {2, -30, 0, -1, "city_lv error -5 "},
      {200, 0, 0, -1, "city_lv error 4975 "},  // its level word lies past the F words
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.city << "/" << c.level << "/" << c.place);
    MessageBoxRecorderClear();
    gScriptScene.F[100] = c.city;
    if (c.city >= 1 && 100 + c.city < kScriptVarCount) gScriptScene.F[100 + c.city] = c.level;
    EXPECT_EQ(GetInfoNum(c.place), c.want);
    ASSERT_EQ(Boxes(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(MessageBoxRecorded()[0].title, "Error GetInfoNum");
      EXPECT_EQ(MessageBoxRecorded()[0].text, c.box);
    }
  }
}

TEST_F(SubFrameFrameTest, GaugesAreClearedOnlyOnTheFirstScreenOfTheGame) {
  struct Case {
    int32_t city, city2Level, markerBefore;
    int32_t markerAfter;
    bool cleared;
  } cases[] = {
      {1, 0, 0, 1, true},     // the first screen
      {1, 0, 1, 1, false},    // already marked
      {1, 3, 1, 0, false},    // city 2 reached: re-armed
      {2, 0, 1, 0, false},
      {-500, 0, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.city);
    gScriptScene.F[100] = c.city;
    gScriptScene.F[102] = c.city2Level;
    gScriptScene.F[230] = c.markerBefore;
    for (int i = 0; i < kPersonCount; ++i) gPersons[i].levelGauge = 500;
    ASSERT_EQ(InitToFunc(), 1);
    EXPECT_EQ(gScriptScene.F[230], c.markerAfter);
    EXPECT_EQ(gPersons[15].levelGauge, c.cleared ? 0 : 500);
  }
}

// The frame's 3D set-up binds the model library to its own camera: the device the program made, the
// view and projection it set on the device, the 800x600 target and the grey material for every subset.
TEST_F(SubFrameFrameTest, FrameBindsTheModelLibraryToItsCamera) {
  LsInitLibrary(nullptr, nullptr, nullptr, nullptr, 0, "", "");
  SetModelMaterialMode(1);
  ASSERT_EQ(InitToFunc(), 1);
  ASSERT_EQ(gLsContext.device, gD3DDevice);
  EXPECT_EQ(gLsContext.winding, 1u);
  ASSERT_TRUE(gLsContext.view && gLsContext.projection && gLsContext.viewport);
  Matrix4 view, projection;
  ASSERT_TRUE(Device3DGetTransform(gD3DDevice, TS_VIEW, &view));
  ASSERT_TRUE(Device3DGetTransform(gD3DDevice, TS_PROJECTION, &projection));
  EXPECT_EQ(std::memcmp(gLsContext.view, &view, sizeof view), 0);
  EXPECT_EQ(std::memcmp(gLsContext.projection, &projection, sizeof projection), 0);
  EXPECT_EQ(gLsContext.viewport->width, 800u);
  EXPECT_EQ(gLsContext.viewport->height, 600u);
  EXPECT_EQ(gModelMaterialMode, 0);
  EXPECT_FLOAT_EQ(gModelMaterial.ambient.g, 0.4f);
  EXPECT_FLOAT_EQ(gModelMaterial.emissive.b, 0.1f);
  EXPECT_FLOAT_EQ(gModelMaterial.diffuse.a, 1.0f);
}

struct StepProbe {
  int initResult = 1;
  int releases = 0;
} gStep;
int StepInit() { return gStep.initResult; }
void StepRelease() { ++gStep.releases; }
const SubFrameScreen kStepScreen = {"TestFunc", "InitTestFunc", StepInit, StepRelease};

class SubFrameStepTest : public SubFrameTest {
 protected:
  void SetUp() override {
    SubFrameTest::SetUp();
    gStep = StepProbe();
    ClockSetManual(true, 1000);
    ASSERT_EQ(InitToFunc(), 1);
  }
  void TearDown() override {
    ClockSetManual(false);
    SubFrameTest::TearDown();
  }
  // Runs the step until the step word leaves it; false when it never does.
  static bool RunWhile(int32_t step) {
    for (int frame = 0; frame < 100 && gSubFrameStep == step; ++frame) {
      ClockAdvance(kSubFrameFadeIntervalMs);
      if (SubFrameCommonStep(&kStepScreen, 64, 64) != 0) return false;
    }
    return gSubFrameStep != step;
  }
};

TEST_F(SubFrameStepTest, FailedInitShowsItsBoxReleasesAndFinishes) {
  gStep.initResult = 0;
  EXPECT_EQ(SubFrameCommonStep(&kStepScreen, 64, 64), 1);
  EXPECT_EQ(gStep.releases, 1);
  ASSERT_EQ(Boxes(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "TestFunc");
  EXPECT_EQ(MessageBoxRecorded()[0].text, "InitTestFunc Failed");
}

TEST_F(SubFrameStepTest, ScreenFadesInWaitsForInputFadesOutAndReleases) {
  DcnSetRedraw(0);
  EXPECT_EQ(SubFrameCommonStep(&kStepScreen, 64, 64), 0);
  EXPECT_EQ(gSubFrameStep, 1);
  EXPECT_EQ(gFadeMeshVisible, 1u);
  EXPECT_EQ(DcnGetRedraw(), 1);
  ASSERT_TRUE(RunWhile(1));
  EXPECT_EQ(gSubFrameStep, 2);
  EXPECT_EQ(gFadeMeshVisible, 0u);
  EXPECT_EQ(SubFrameCommonStep(&kStepScreen, 64, 64), -1);  // the screen's own input step

  FillTargaRect(&gTgaVram, 0, 0, 800, 600, 9, 9, 9, 255);
  gSubFrameStep = 45;
  EXPECT_EQ(SubFrameCommonStep(&kStepScreen, 64, 64), 0);
  EXPECT_EQ(gSubFrameStep, 46);
  EXPECT_EQ(gFadeMeshVisible, 1u);
  ASSERT_TRUE(RunWhile(46));
  EXPECT_EQ(gSubFrameStep, 50);
  EXPECT_EQ(TargaPixel(&gTgaVram, 400, 300)[3], 0);  // the canvas cleared behind the black
  EXPECT_EQ(gStep.releases, 0);
  EXPECT_EQ(SubFrameCommonStep(&kStepScreen, 64, 64), 1);
  EXPECT_EQ(gStep.releases, 1);
  EXPECT_EQ(gSubFrameStep, 0);

  gSubFrameStep = 60;
  EXPECT_EQ(SubFrameCommonStep(&kStepScreen, 64, 64), 0);
  EXPECT_EQ(gSubFrameStep, 60);
  EXPECT_EQ(Boxes(), 0u);
}

}  // namespace
}  // namespace strategytest
