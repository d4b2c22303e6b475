// The picture commands run from a script through the installed table: each stops the frame or lets
// the script go on as its way of running says, and stray arguments meet the interpreter's box.
#include <vector>

#include "base/main_window.h"
#include "scene_command_fixture.h"
#include "scenario/script_command_table.h"
#include "scenario/script_commands.h"
#include "script_fixture.h"

namespace commandtest {
namespace {

class SceneScriptTest : public SceneCommandTest {
 protected:
  void SetUp() override {
    SceneCommandTest::SetUp();
    gMainWindow = 1;
    InstallScriptCommandTable();
  }
  void TearDown() override {
    SetScriptCommandTable(nullptr, 0);
    gMainWindow = 0;
    SceneCommandTest::TearDown();
  }
  void Load(const std::string& text) {
    ASSERT_TRUE(qktest::WriteHostFile(game_.file("Data/Script/TEST.cs"), scripttest::Encode(text)));
    ASSERT_EQ(ScriptLoad(*scene_, "TEST"), 1);
  }
  // ScriptRun once a frame until it stops for good or max frames have run.
  std::vector<int> RunFrames(int max) {
    std::vector<int> results;
    for (int i = 0; i < max; ++i) {
      results.push_back(ScriptRun(*scene_, 0));
      ClockAdvance(33);
      if (results.back()) break;
    }
    return results;
  }
};

TEST_F(SceneScriptTest, CommandsStopTheFrameAsTheirWaysSay) {
  WriteGraphic("BG", "sky.bmp", Picture(800, 600, 0x3366CC, 0));
  WriteGraphic("Bu", "girl.tga", Picture(200, 300, 0xFF8000, 1));
  Load("#(0){\n"
       "$BGLOAD[sky];\n"               // once: frame 1
       "$BGCHANGE[0][0][0];\n"         // blocking: composes on frame 2, changes on frame 3
       "$BUSTUPLOAD[0][girl];\n"       // once: frame 4
       "$BUSTUPINIT[0][0][0];\n"       // immediate
       "$BUSTUPDRAW[0][0];\n"          // blocking, done at once: frame 5
       "$PLACESET[3][4];\n"            // immediate, and on to the end: frame 6
       "$MESSAGEWINON;\n"
       "calc(W[0] = 1);\n"
       "}\n");
  EXPECT_EQ(RunFrames(10), (std::vector<int>{0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(scene_->backgroundLayer, 2u);
  EXPECT_EQ(scene_->bustupShown[0], 1u);
  EXPECT_EQ(scene_->bustupY[0], 301);
  EXPECT_EQ(scene_->placeWords[1], 4u);
  EXPECT_EQ(scene_->windowOn, 1u);
  EXPECT_EQ(scene_->W[0], 1);
  EXPECT_EQ(Pixel(gWorkScreen, 10, 10), 0x3366CCu);
  EXPECT_EQ(Pixel(gWorkScreen, 400, 400), 0xFF8000u) << "the bust-up stands on the background";
}

TEST_F(SceneScriptTest, StrayArgumentIsReportedAndTheScriptGoesOn) {
  Load("#(0){\n"
       "$BUSTUPCLEAR[1];\n"
       "calc(W[0] = 1);\n"
       "}\n");
  EXPECT_EQ(RunFrames(5), (std::vector<int>{1}));
  ASSERT_EQ(MessageBoxRecorded().size(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "np err");
  EXPECT_EQ(scene_->W[0], 1);
  MessageBoxRecorderClear();
}

}  // namespace
}  // namespace commandtest
