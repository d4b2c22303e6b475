// The dispatcher: a screen in its slot runs on a common frame built once until it reports done,
// empty slots answer V[0] = 0 at once, a loaded save's re-initialise request, a frame that cannot
// be built, the screens' mouse copy, and the scene screen kept off while a screen draws.
#include "strategy/subframe_func.h"

#include <vector>

#include "base/input.h"
#include "graphics/d3d/texture_list.h"
#include "platform/input.h"
#include "platform/window.h"
#include "scenario/bridge_commands.h"
#include "scenario/bridge_entries.h"
#include "strategy/subframe_data.h"
#include "strategy/subframe_input.h"
#include "subframe_fixture.h"

namespace strategytest {
namespace {

struct Probe {
  int calls = 0;
  int finishAt = 1000;
  int32_t a1 = 0, a2 = 0;
  int32_t stepSeen = -1;
  bool frameUp = false;
  uint32_t skipSeen = 0;
} gProbe;
int gDraws = 0;

void ProbeDraw() { ++gDraws; }

// Marks the shared step word on its first call, so that a second initialisation shows as step 0.
int ProbeScreen(int32_t a1, int32_t a2) {
  if (++gProbe.calls == 1) gSubFrameStep = 7;
  gProbe.a1 = a1;
  gProbe.a2 = a2;
  gProbe.stepSeen = gSubFrameStep;
  gProbe.frameUp = gVMesh && gFadeMesh && TargaWidth(&gTgaVram) == 800 && TableCount(kTableCityMatrix) == 50;
  gProbe.skipSeen = gSkipScreenDraw;
  AddDrawCallback(ProbeDraw);
  if (gProbe.calls < gProbe.finishAt) return 0;
  RemoveDrawCallback(ProbeDraw);
  gScriptScene.V[0] = 42;
  return 1;
}

class SubFrameFuncTest : public SubFrameTest {
 protected:
  void SetUp() override {
    SubFrameTest::SetUp();
    gProbe = Probe();
    gDraws = 0;
    gSubFrameTable[1] = ProbeScreen;
    gSubFrameTable[2] = ProbeScreen;
  }
  void TearDown() override {
    gScriptBridgeEntries.subFrameFunc = nullptr;
    SubFrameTest::TearDown();
  }
};

TEST(SubFrameTableTest, OnlyTheSlotsWithoutAScreenAreEmpty) {
  for (int slot = 0; slot < kSubFrameSlotCount; ++slot) {
    const bool empty = slot == 1 || slot == 2 || slot == 4 || slot == 5 || (slot >= 8 && slot <= 19);
    EXPECT_EQ(gSubFrameTable[slot] == SubFrameNoScreen, empty) << "slot " << slot;
  }
}

TEST_F(SubFrameFuncTest, ScreenRunsOnOneFrameUntilItReportsDone) {
  gProbe.finishAt = 3;
  EXPECT_EQ(Call(1, 11, 22), 0);
  EXPECT_EQ(gSubFrameRunning, 1u);
  EXPECT_EQ(gScriptScene.F[250], 1);
  EXPECT_EQ(Call(1, 11, 22), 0);
  EXPECT_EQ(Call(1, 11, 22), 1);

  EXPECT_EQ(gProbe.calls, 3);
  EXPECT_EQ(gProbe.a1, 11);
  EXPECT_EQ(gProbe.a2, 22);
  EXPECT_TRUE(gProbe.frameUp);
  EXPECT_EQ(gProbe.stepSeen, 7);  // never initialised again while it ran
  EXPECT_EQ(gDraws, 2);           // the draw table renders on the running frames only
  EXPECT_EQ(gScriptScene.V[0], 42);
  // Finished: the frame is down again.
  EXPECT_EQ(gSubFrameRunning, 0u);
  EXPECT_EQ(gVMesh, nullptr);
  EXPECT_EQ(gFadeMesh, nullptr);
  EXPECT_EQ(TargaWidth(&gTgaVram), 0);
  EXPECT_EQ(TableCount(kTableCityMatrix), 0u);
  EXPECT_EQ(FindTextureID(&gTextureList, "VMesh"), -1);
  EXPECT_EQ(FindTextureID(&gTextureList, "FadeMesh"), -1);
  EXPECT_EQ(Boxes(), 0u);
}

TEST_F(SubFrameFuncTest, ReenteringInitialisesOnlyOnRequestOrAnotherScreen) {
  struct Case {
    const char* what;
    int32_t reinitialise;  // F[251] before the second call
    bool tablesFreed;      // the strategy tables freed in between, as a new game does
    int32_t secondScreen;
    int32_t stepSeen;      // 7 kept, 0 built afresh
  } cases[] = {
      {"same screen", 0, false, 1, 7},
      {"loaded save inside the screen", 1, false, 1, 0},
      {"another screen number", 0, false, 2, 0},
      {"same screen after the frame went with the tables", 0, true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gProbe = Probe();
    ASSERT_EQ(Call(1), 0);
    gScriptScene.F[251] = c.reinitialise;
    if (c.tablesFreed) FreeSubFrameData();
    ASSERT_EQ(Call(c.secondScreen), 0);
    EXPECT_EQ(gProbe.stepSeen, c.stepSeen);
    EXPECT_TRUE(gProbe.frameUp);
    EXPECT_EQ(gScriptScene.F[250], c.secondScreen);
    EXPECT_EQ(gScriptScene.F[251], 0);
    gSubFrameRunning = 0;
  }
}

TEST_F(SubFrameFuncTest, EmptySlotsSetV0AndFinishInTheSameCall) {
  struct Case {
    int32_t screen;
    int32_t runningAfter;  // F[250]: set only by numbers that build the frame (below 27)
  } cases[] = {{4, 4}, {8, 8}, {19, 19}, {-3, -3}, {28, 77}, {500, 77}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    gScriptScene.V[0] = 9;
    gScriptScene.F[250] = 77;
    EXPECT_EQ(Call(c.screen), 1);
    EXPECT_EQ(gScriptScene.V[0], 0);
    EXPECT_EQ(gScriptScene.F[250], c.runningAfter);
    EXPECT_EQ(gSubFrameRunning, 0u);
    EXPECT_EQ(gVMesh, nullptr);
  }
  // The result screen gives no result: V[0] stays.
  for (int32_t screen : {22}) {
    SCOPED_TRACE(screen);
    gScriptScene.V[0] = 9;
    EXPECT_EQ(Call(screen), 1);
    EXPECT_EQ(gScriptScene.V[0], 9);
  }
  EXPECT_EQ(Boxes(), 0u);
}

TEST_F(SubFrameFuncTest, WithoutCityMatrixOnlyGiveItemRuns) {
  ASSERT_EQ(std::remove(game_.file("SubFrame/Data/CityMatrix.dat").c_str()), 0);
  gScriptScene.V[0] = 9;
  EXPECT_EQ(Call(1), 1);
  EXPECT_EQ(gProbe.calls, 0);
  EXPECT_EQ(gScriptScene.V[0], 9);
  EXPECT_EQ(gSubFrameRunning, 0u);
  ASSERT_EQ(Boxes(), 1u);
  // A screen that was running when its frame could not be built again is not resumed on nothing.
  gSubFrameRunning = 1;
  gScriptScene.F[250] = 2;
  gScriptScene.F[251] = 1;
  EXPECT_EQ(Call(2), 1);
  EXPECT_EQ(gSubFrameRunning, 0u);
  gScriptScene.F[251] = 0;
  EXPECT_EQ(Call(2), 1);
  EXPECT_EQ(gProbe.calls, 0);
  ASSERT_EQ(Boxes(), 3u);

  EXPECT_EQ(Call(kSlotGiveItem, 0, 5), 1);
  EXPECT_EQ(gSubFrameSave.possession[5], 1);
  EXPECT_EQ(Boxes(), 3u);
}

TEST_F(SubFrameFuncTest, FunctionCommandKeepsTheSceneScreenOffWhileAScreenDraws) {
  gScriptBridgeEntries.subFrameFunc = SubFrameFunc;
  gProbe.finishAt = 2;
  const char* args = "[1][5][6];";
  const char* p = args;
  EXPECT_EQ(FunctionScriptCommand(gScriptScene, p), 0);
  EXPECT_EQ(gProbe.skipSeen, 1u);
  EXPECT_EQ(gSkipScreenDraw, 1u);
  p = args;
  EXPECT_EQ(FunctionScriptCommand(gScriptScene, p), 1);
  EXPECT_EQ(gSkipScreenDraw, 0u);  // handed back to the scene player
  EXPECT_EQ(gProbe.a1, 5);
  EXPECT_EQ(gProbe.a2, 6);
}

TEST_F(SubFrameFuncTest, InputCopyTakesTheMouseAndTheButtonEdges) {
  KeyStateTestReset();
  SubFrameInputUpdate();  // settle on both buttons up
  gMouse.x = 123;
  gMouse.y = 45;
  gMouse.wheelDelta = -120;
  struct Frame {
    int left, right;  // physical state before the call
    SubFrameInput want;
  } frames[] = {
      //        x    y   lp rp lh rh lr rr wheel
      {1, 0, {123, 45, 1, 0, 1, 0, 0, 0, -120}},
      {1, 1, {123, 45, 0, 1, 1, 1, 0, 0, -120}},
      {0, 1, {123, 45, 0, 0, 0, 1, 1, 0, -120}},
      {0, 0, {123, 45, 0, 0, 0, 0, 0, 1, -120}},
      {0, 0, {123, 45, 0, 0, 0, 0, 0, 0, -120}},
  };
  int left = 0, right = 0;
  for (size_t i = 0; i < std::size(frames); ++i) {
    SCOPED_TRACE(i);
    const Frame& f = frames[i];
    if (f.left != left) SendKeyEvent(kVkLButton, !f.left);
    if (f.right != right) SendKeyEvent(kVkRButton, !f.right);
    left = f.left;
    right = f.right;
    WindowPumpMessages();
    SubFrameInputUpdate();
    const SubFrameInput& in = gSubFrameInput;
    EXPECT_EQ(in.x, f.want.x);
    EXPECT_EQ(in.y, f.want.y);
    EXPECT_EQ(in.wheelDelta, f.want.wheelDelta);
    EXPECT_EQ(in.leftPressed, f.want.leftPressed);
    EXPECT_EQ(in.rightPressed, f.want.rightPressed);
    EXPECT_EQ(in.leftHeld, f.want.leftHeld);
    EXPECT_EQ(in.rightHeld, f.want.rightHeld);
    EXPECT_EQ(in.leftReleased, f.want.leftReleased);
    EXPECT_EQ(in.rightReleased, f.want.rightReleased);
  }
  KeyStateTestReset();
}

}  // namespace
}  // namespace strategytest
