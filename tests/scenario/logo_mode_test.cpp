// The logo: its two waits and what cuts them short, the title it hands over to with Caps Lock off,
// and a failure while it loads ending the program.
#include "scenario/logo_mode.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "game_modes_fixture.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "scenario/title_mode.h"

namespace {

using modetest::gFrameSteps;

class LogoModeTest : public modetest::GameModesTest {};

TEST_F(LogoModeTest, WaitsItsPassesOrSkipsThemAndEntersTheTitle) {
  // Each cross-fade takes 18 frames (one before the 17 levels). Without input: the first pass,
  // 60 passes on the logo, 5 on the white; skipped: one pass each.
  constexpr int kFades = 2 * 18;
  struct Case {
    const char* name;
    int vk;        // a key held, or 0
    int click;     // a left click in every pass
    int frames;
  } cases[] = {
      {"no input", 0, 0, 1 + kLogoShowPasses + kLogoWhitePasses + kFades},
      {"Ctrl", kVkControl, 0, 3 + kFades},
      {"Shift", kVkShift, 0, 3 + kFades},
      {"click", 0, 1, 3 + kFades},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearInput();
    gGameMode = -1;
    gFrameSteps = 0;
    ASSERT_EQ(LogoMode(1), 1);
    EXPECT_EQ(gGameMode, kModeLogo);
    EXPECT_EQ(gFrameSteps, 0);  // entering only selects the mode
    if (c.vk) gKeyState[c.vk] = kKeyHeld;
    gMouse.leftReleased = c.click;
    ASSERT_EQ(LogoMode(0), 1);
    EXPECT_EQ(gFrameSteps, c.frames);
    EXPECT_EQ(gGameMode, kModeTitle);
    EXPECT_EQ(gTitleState, kTitleEnter);
    EXPECT_EQ(modetest::Pixel(gWorkScreen, 400, 300), 0xFFFFFFu);  // faded out to white
  }
  EXPECT_TRUE(MessageBoxRecorded().empty());
}

TEST_F(LogoModeTest, SwitchesCapsLockOffForTheTitle) {
  KeyStateTestReset();
  KeySetToggle(kVkCapital, 1);
  PumpMessages();
  ASSERT_EQ(KeyToggleState(kVkCapital), 1);
  gKeyState[kVkControl] = kKeyHeld;
  ASSERT_EQ(LogoMode(0), 1);
  PumpMessages();
  EXPECT_EQ(KeyToggleState(kVkCapital), 0);
}

int Fails() { return 0; }

TEST_F(LogoModeTest, AFailureWhileLoadingEndsTheProgramWithItsBox) {
  struct Case {
    const char* name;
    void (*arrange)();
  } cases[] = {
      {"strategy tables", [] { gStrategyDataEntries.initData = Fails; }},
      {"battle start-up", [] { gSimulationEntries.initSimulation = Fails; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageBoxRecorderClear();
    gStrategyDataEntries = {nullptr, nullptr};
    gSimulationEntries = {nullptr, nullptr, nullptr, nullptr};
    c.arrange();
    gGameMode = kModeLogo;
    EXPECT_EQ(LogoMode(0), 0);
    EXPECT_EQ(gGameMode, kModeLogo);
    ASSERT_EQ(MessageBoxRecorded().size(), 1u);
    EXPECT_EQ(MessageBoxRecorded()[0].text, "スタート画面でエラーが発生しました。");
  }

  // Without its picture: the image's own box, then the logo's.
  MessageBoxRecorderClear();
  gStrategyDataEntries = {nullptr, nullptr};
  gSimulationEntries = {nullptr, nullptr, nullptr, nullptr};
  ASSERT_EQ(std::remove(game_.file("Data/Graphic/LogoOrvane.tga").c_str()), 0);
  EXPECT_EQ(LogoMode(0), 0);
  ASSERT_EQ(MessageBoxRecorded().size(), 2u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "システムＣＧ");
  EXPECT_EQ(MessageBoxRecorded()[1].text, "スタート画面でエラーが発生しました。");
}

TEST_F(LogoModeTest, AWindowClosedDuringTheLogoIsAQuitNotAFailure) {
  gAppFrameEntries.frameStep = [] {
    gMainWindow = 0;
    return 0;
  };
  EXPECT_EQ(LogoMode(0), 1);
  EXPECT_EQ(gGameMode, -1);
  EXPECT_TRUE(MessageBoxRecorded().empty());
}

}  // namespace
