// The demo game's story, as the build packs it, runs from its first statement to its end through
// the whole command table, with the player clicking every frame: every command it uses reads its
// arguments as written, the choice leaves its answer, and the story's battle is asked for in the
// order a battle runs (the battle library is not part of this test: a stand-in answers its frames
// with the round limit's event, which the story takes as the end of the battle).
#include <cstdlib>
#include <vector>

#include "scenario/bridge_entries.h"

#include "base/main_window.h"
#include "base/pak_archive.h"
#include "scene_command_fixture.h"
#include "scenario/script_command_table.h"
#include "scenario/script_commands.h"

namespace commandtest {
namespace {

std::vector<int32_t> gBattleOps;
int32_t gAnswer = 0;
ScriptScene* gStoryScene = nullptr;

int BattleStandIn(const int32_t args[kSimulationArgCount]) {
  gBattleOps.push_back(args[0]);
  if (args[0] == 1) gAnswer = gStoryScene->V[1];  // the battle clears V
  if (args[0] == 3) {
    gStoryScene->V[1] = 1;  // a round starts ...
    gStoryScene->V[7] = 1;  // ... past the round limit
  }
  return 1;
}

class DemoStoryTest : public SceneCommandTest {
 protected:
  void TearDown() override {
    SetScriptCommandTable(nullptr, 0);
    gMainWindow = 0;
    for (PakArchive* a : {&gScriptArchive, &gBgArchive, &gCgArchive, &gBustupArchive, &gSystemArchive}) CloseArchive(a);
    gSelectFrame.ReleaseDibSurface();
    gChoiceScreen.ReleaseDibSurface();
    gSceneWorkScreens[0].ReleaseDibSurface();
    SceneCommandTest::TearDown();
  }
};

TEST_F(DemoStoryTest, StartSceneRunsToItsEndWithAChoice) {
  const char* game = std::getenv("QK_GAME_DIR");
  if (!game) GTEST_SKIP() << "QK_GAME_DIR is not set";
  const std::string pack = std::string(game) + "/Pack/";
  if (!OpenArchive(&gScriptArchive, (pack + "SCRIPT.pak").c_str())) GTEST_SKIP() << "the demo game is not built";
  ASSERT_EQ(OpenArchive(&gBgArchive, (pack + "BG.pak").c_str()), 1);
  ASSERT_EQ(OpenArchive(&gBustupArchive, (pack + "BUSTUP.pak").c_str()), 1);
  ASSERT_EQ(OpenArchive(&gSystemArchive, (pack + "SYSTEM.pak").c_str()), 1);
  ASSERT_EQ(LoadSystemImage(&gSelectFrame, "SelectFrame"), 1);
  ASSERT_TRUE(gChoiceScreen.CreateDibSurface(gSelectFrame.width, gSelectFrame.width / 3 * 20, 24));
  ASSERT_TRUE(gSceneWorkScreens[0].CreateDibSurface(800, 600, 24));
  gMainWindow = 1;
  InstallScriptCommandTable();
  ASSERT_EQ(ScriptLoad(*scene_, "QK_START"), 1);
  gBattleOps.clear();
  gStoryScene = scene_.get();
  gScriptBridgeEntries.simulationCommand = BattleStandIn;

  // Enter every frame: it moves the messages on and, in the choice, decides the first answer.
  int frames = 0, done = 0;
  while (!done && frames < 3000) {
    SetInput(frames % 2 ? Input{.enter = true} : Input{});
    done = ScriptRun(*scene_, 0);
    ClockAdvance(33);
    ++frames;
  }
  gScriptBridgeEntries.simulationCommand = nullptr;
  EXPECT_EQ(done, 1) << "ended after " << frames << " frames";
  EXPECT_EQ(gAnswer, 1) << "the first answer was taken";
  // Round limit, build, title, one frame that ends it, the result screen.
  EXPECT_EQ(gBattleOps, (std::vector<int32_t>{5, 1, 2, 3, 4}));
  EXPECT_EQ(scene_->V[0], 0) << "a battle ended by its round limit is a draw";
}

}  // namespace
}  // namespace commandtest
