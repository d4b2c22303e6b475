// The title and the scene player: which title buttons the player may use, the menu coming in, a new
// game starting "QK_START" whose first message the scene player shows, and the message bar taking
// its own clicks without advancing the message.
#include "scenario/title_mode.h"

#include <gtest/gtest.h>

#include "game_modes_fixture.h"
#include "platform/message_box.h"
#include "scenario/choice_command.h"
#include "scenario/quick_save.h"
#include "scenario/scenario_mode.h"
#include "scenario/system_file.h"

namespace {

using modetest::kBack1;
using modetest::kBack2;
using modetest::kPart;
using modetest::Pixel;

// The screen position inside title button i.
constexpr int32_t TitleButtonX = 40 + 120;
constexpr int32_t TitleButtonY(int32_t i) { return 40 + 68 * i + 34; }

int gSuspendFile = 0;
int SuspendFile() { return gSuspendFile; }

class TitleTest : public modetest::GameModesTest {
 protected:
  void EnterTitle() {
    ASSERT_EQ(TitleMode(1), 1);
    ASSERT_EQ(gGameMode, kModeTitle);
    ASSERT_EQ(TitleMode(0), 1);
    ASSERT_EQ(gTitleState, kTitleFirstPicture);
  }
  void ToMenu() {
    EnterTitle();
    gKeyState[kVkControl] = kKeyHeld;
    ASSERT_EQ(TitleMode(0), 1);
    gKeyState[kVkControl] = kKeyUp;
    ASSERT_EQ(TitleMode(0), 1);
    ASSERT_EQ(gTitleState, kTitleRunning);
  }
};

TEST_F(TitleTest, ButtonsAreGreyedOutByWhatThePlayerHasDone) {
  struct Case {
    int32_t usedSlots, completed, suspended;
    int continueOff, loadOff, galleryOff, movieOff;
  } cases[] = {
      {0, 0, 0, 1, 1, 1, 1},
      {3, 0, 0, 1, 0, 1, 1},
      {0, 1, 0, 1, 1, 0, 0},
      {0, 0, 1, 0, 1, 1, 1},
  };
  gSimulationEntries.checkSuspendFile = SuspendFile;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.usedSlots << " slots, completed " << c.completed << ", suspended " << c.suspended);
    gGameMode = -1;
    gUsedSlotCount = c.usedSlots;
    gScriptScene.S[0] = c.completed;
    gSuspendFile = c.suspended;
    EnterTitle();
    EXPECT_EQ(gTitleButtons[kTitleContinue].disabled, c.continueOff);
    EXPECT_EQ(gTitleButtons[kTitleLoad].disabled, c.loadOff);
    EXPECT_EQ(gTitleButtons[kTitleGallery].disabled, c.galleryOff);
    EXPECT_EQ(gTitleButtons[kTitleMovie].disabled, c.movieOff);
    for (int32_t b : {kTitleNewGame, kTitleConfig, kTitleQuit, kTitleTutorial}) EXPECT_EQ(gTitleButtons[b].disabled, 0) << b;
  }
  gScriptScene.S[0] = 0;
}

TEST_F(TitleTest, EnteringSavesSystemDatAndTheMenuComesInAfterFifteenFrames) {
  EnterTitle();
  EXPECT_EQ(qktest::ReadHostFile(save_.file("System.dat")).size(), kSystemFileBytes);
  EXPECT_EQ(Pixel(gWorkScreen, 400, 300), kBack1);
  for (int frame = 1; frame < kTitleFirstPictureFrames; ++frame) ASSERT_EQ(TitleMode(0), 1);
  EXPECT_EQ(gTitleState, kTitleFirstPicture);
  ASSERT_EQ(TitleMode(0), 1);
  EXPECT_EQ(gTitleState, kTitleDrawMenu);
  ASSERT_EQ(TitleMode(0), 1);
  EXPECT_EQ(gTitleState, kTitleRunning);
  EXPECT_EQ(Pixel(gWorkScreen, 400, 300), kBack2);
  EXPECT_EQ(Pixel(gWorkScreen, TitleButtonX, TitleButtonY(kTitleNewGame)), kPart);
  EXPECT_EQ(Pixel(gWorkScreen, 20, 20), kBack2);  // outside the column
  EXPECT_TRUE(MessageBoxRecorded().empty());
}

TEST_F(TitleTest, NewGameStartsTheStoryAndTheSceneEndsBackAtTheTitle) {
  WriteScript("QK_START", "#(0)\n{\n\t$MESSAGEWINON;\n\t$MESSAGE[0][][はじまりの朝。];\n}\n");
  ToMenu();
  Click(TitleButtonX, TitleButtonY(kTitleNewGame), [] { ASSERT_EQ(TitleMode(0), 1); });
  ASSERT_EQ(gGameMode, kModeScenario);
  EXPECT_STREQ(gScriptScene.scriptName, "QK_START");
  EXPECT_EQ(gScriptScene.commandIndex, kCommandMessage);
  EXPECT_EQ(gScriptScene.messageActive, 1u);  // the first message is on its way

  for (int frame = 0; frame < 200 && !gScriptScene.textDone; ++frame) ASSERT_EQ(ScenarioMode(0), 1);
  ASSERT_EQ(gScriptScene.textDone, 1u);

  // A click on the bar's quick save is the bar's: the message keeps waiting. Quick load is
  // greyed out until then.
  ASSERT_EQ(gQuickSave[0], 0);
  ASSERT_EQ(ScenarioBarRefresh(&gWorkScreen), 1);
  EXPECT_EQ(gBarButtons[kBarQuickLoad].disabled, 1);
  Click(553 + 20, 429 + 16, [] { ASSERT_EQ(ScenarioMode(0), 1); });
  EXPECT_NE(gQuickSave[0], 0);
  EXPECT_EQ(gBarButtons[kBarQuickLoad].disabled, 0);
  EXPECT_EQ(gScriptScene.messageActive, 1u);
  EXPECT_EQ(gGameMode, kModeScenario);

  // A click on the scene goes on; the script ends and the title comes back.
  Click(400, 200, [] { ASSERT_EQ(ScenarioMode(0), 1); });
  for (int frame = 0; frame < 5 && gGameMode == kModeScenario; ++frame) ASSERT_EQ(ScenarioMode(0), 1);
  EXPECT_EQ(gGameMode, kModeTitle);
  EXPECT_EQ(gTitleState, kTitleEnter);
  EXPECT_TRUE(MessageBoxRecorded().empty());
}

// In a choice the arrows and Enter belong to the choice: the message bar neither goes into keyboard
// mode for them nor hovers a button.
TEST_F(TitleTest, DuringAChoiceTheKeysLeaveTheMessageBarAlone) {
  WriteScript("QK_START",
              "#(0)\n{\n\t$MESSAGEWINON;\n\t$MESSAGE[0][][どちらへ？];\n"
              "\t$SELECTWORD[136][100][1][2][北へ][南へ];\n}\n");
  ToMenu();
  Click(TitleButtonX, TitleButtonY(kTitleNewGame), [] { ASSERT_EQ(TitleMode(0), 1); });
  ASSERT_EQ(gGameMode, kModeScenario);
  for (int frame = 0; frame < 200 && !gScriptScene.textDone; ++frame) ASSERT_EQ(ScenarioMode(0), 1);
  Click(400, 200, [] { ASSERT_EQ(ScenarioMode(0), 1); });
  // The choice's stage is only the choice's once its command runs: another choice may have left it.
  auto choiceShown = [] { return gScriptScene.commandIndex == kCommandSelectWord && gChoiceStage == 2; };
  for (int frame = 0; frame < 50 && !choiceShown(); ++frame) ASSERT_EQ(ScenarioMode(0), 1);
  ASSERT_EQ(gScriptScene.commandIndex, kCommandSelectWord);
  ASSERT_EQ(gChoiceStage, 2u);
  for (uint8_t key : {kVkLeft, kVkRight, kVkReturn, kVkDown}) {
    SCOPED_TRACE(key);
    for (uint8_t state : {kKeyPressed, kKeyHeld, kKeyReleased}) {
      gKeyState[key] = state;
      ASSERT_EQ(ScenarioMode(0), 1);
      EXPECT_EQ(gBarGroup.keyboardMode, 0) << (int)state;
      EXPECT_EQ(gBarGroup.hovered, -1) << (int)state;
    }
    gKeyState[key] = kKeyUp;
  }
  EXPECT_EQ(gScriptScene.commandIndex, kCommandSelectWord) << "no key decided the choice";
}

// The bar's quick load brings back the moment of its quick save: the words as they were, and the
// message of that moment shown again without a second backlog entry; the story goes on from there.
TEST_F(TitleTest, QuickLoadBringsBackTheMomentOfTheQuickSave) {
  WriteScript("QK_START",
              "#(0)\n{\n\t$MESSAGEWINON;\n\tcalc(F[5] = 1);\n\t$MESSAGE[0][][一つ目。];\n"
              "\tcalc(F[5] = 2);\n\t$MESSAGE[1][][二つ目。];\n}\n");
  // A frame at least: a message brought back by the load writes itself out again.
  auto waitForText = [] {
    int frame = 0;
    do ASSERT_EQ(ScenarioMode(0), 1);
    while (++frame < 200 && !gScriptScene.textDone);
    ASSERT_EQ(gScriptScene.textDone, 1u);
  };
  ToMenu();
  Click(TitleButtonX, TitleButtonY(kTitleNewGame), [] { ASSERT_EQ(TitleMode(0), 1); });
  waitForText();
  const uint32_t savedCount = gScriptScene.backlogCount;
  Click(553 + 20, 429 + 16, [] { ASSERT_EQ(ScenarioMode(0), 1); });  // quick save
  ASSERT_NE(gQuickSave[0], 0);

  Click(400, 200, [] { ASSERT_EQ(ScenarioMode(0), 1); });
  waitForText();
  ASSERT_EQ(gScriptScene.F[5], 2);
  ASSERT_EQ(gScriptScene.backlogCount, savedCount + 1);

  Click(601 + 20, 429 + 16, [] { ASSERT_EQ(ScenarioMode(0), 1); });  // quick load
  EXPECT_EQ(gGameMode, kModeScenario);
  EXPECT_EQ(gScriptScene.F[5], 1);
  waitForText();
  EXPECT_EQ(gScriptScene.commandIndex, kCommandMessage);
  EXPECT_EQ(gScriptScene.backlogCount, savedCount);
  Click(400, 200, [] { ASSERT_EQ(ScenarioMode(0), 1); });
  waitForText();
  EXPECT_EQ(gScriptScene.F[5], 2);
  EXPECT_TRUE(MessageBoxRecorded().empty());
}

TEST_F(TitleTest, AWindowClosedDuringItsFadeIsAQuitNotAFailure) {
  gAppFrameEntries.frameStep = [] {
    gMainWindow = 0;
    return 0;
  };
  ASSERT_EQ(TitleMode(1), 1);
  EXPECT_EQ(TitleMode(0), 1);
  EXPECT_TRUE(MessageBoxRecorded().empty());
}

TEST_F(TitleTest, NewGameWithoutItsScriptEndsTheProgram) {
  ToMenu();
  int result = 1;
  Click(TitleButtonX, TitleButtonY(kTitleNewGame), [&result] { result = TitleMode(0); });
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(MessageBoxRecorded().empty());
}

}  // namespace
