// The demo game's story, as the build packs it, runs from its first statement to its end through
// the whole command table, with the player clicking every frame: every command it uses reads its
// arguments as written, and the choice leaves its answer.
#include <cstdlib>

#include "base/main_window.h"
#include "base/pak_archive.h"
#include "scene_command_fixture.h"
#include "scenario/script_command_table.h"
#include "scenario/script_commands.h"

namespace commandtest {
namespace {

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

  // Enter every frame: it moves the messages on and, in the choice, decides the first answer.
  int frames = 0, done = 0;
  while (!done && frames < 3000) {
    SetInput(frames % 2 ? Input{.enter = true} : Input{});
    done = ScriptRun(*scene_, 0);
    ClockAdvance(33);
    ++frames;
  }
  EXPECT_EQ(done, 1) << "ended after " << frames << " frames";
  EXPECT_EQ(scene_->V[1], 1) << "the first answer was taken";
}

}  // namespace
}  // namespace commandtest
