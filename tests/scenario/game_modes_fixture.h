// The logo, title and scene player on a headless device: their system images as loose files of a
// temporary game folder, a frame step that only counts, and the input of a frame set by hand.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/app_frame.h"
#include "base/game_folders.h"
#include "base/input.h"
#include "base/main_window.h"
#include "base/system_config.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "scenario/game_mode.h"
#include "scenario/script_file.h"
#include "scenario/script_scene.h"
#include "scenario/simulation_entries.h"
#include "scenario/strategy_entries.h"
#include "script_fixture.h"
#include "system_screens_fixture.h"

namespace modetest {

using screentest::Pixel;
using screentest::Tga;

// Each picture a colour of its own, so the screen tells which one is shown.
constexpr uint32_t kLogo = 0x204060, kBack1 = 0x112233, kBack2 = 0x445566, kPart = 0x778899;

inline int gFrameSteps = 0;
inline int CountingFrameStep() { return ++gFrameSteps, 1; }

class GameModesTest : public screentest::SystemScreensTest {
 protected:
  void SetUp() override {
    SystemScreensTest::SetUp();
    std::snprintf(gSaveDir, sizeof gSaveDir, "%s", HostToGamePath(save_.path()).c_str());
    Loose("MessageFrame", Tga(800, 600, 0x182038));
    Loose("SelectFrame", Tga(528, 120, 0x182038));
    Loose("SnowPart", Tga(256, 256, 0xFF00FF));
    Loose("LogoOrvane", Tga(800, 600, kLogo));
    Loose("TitleBack1", Tga(800, 600, kBack1));
    Loose("TitleBack2", Tga(800, 600, kBack2));
    Loose("TitlePart", Tga(960, 544, kPart));
    ASSERT_EQ(CreateSystemScreens(), 1);
    savedFrame_ = gAppFrameEntries;
    gAppFrameEntries.frameStep = CountingFrameStep;
    gFrameSteps = 0;
    gMainWindow = 1;
    gWindowActive = 1;
    gSystemConfig = kSystemConfigDefaults;
    gGameMode = gBaseMode = gCallerMode = -1;
    gSystemMenuEnabled = 1;
    gUsedSlotCount = 0;
    std::memset(gScriptScene.S, 0, sizeof gScriptScene.S);
    ClearInput();
  }
  void TearDown() override {
    ClearInput();
    gAppFrameEntries = savedFrame_;
    gStrategyDataEntries = {nullptr, nullptr};
    gSimulationEntries = {nullptr, nullptr, nullptr, nullptr};
    gMainWindow = 0;
    gWindowActive = 0;
    gGameMode = gBaseMode = gCallerMode = -1;
    gSaveDir[0] = 0;
    SystemScreensTest::TearDown();
  }
  static void ClearInput() {
    std::memset(gKeyState, 0, sizeof gKeyState);
    gMouse = MouseState{};
  }
  void WriteScript(const std::string& name, const std::string& text) {
    ASSERT_TRUE(qktest::WriteHostFile(game_.file("Data/Script/" + name + ".cs"), scripttest::Encode(text)));
  }
  // A left click at (x, y) over two frames of `frame`: the press, then the release.
  template <typename Frame>
  void Click(int32_t x, int32_t y, Frame frame) {
    gMouse.x = gMouse.rawX = x;
    gMouse.y = gMouse.rawY = y;
    gMouse.leftPressed = gMouse.leftDown = 1;
    frame();
    gMouse.leftPressed = gMouse.leftDown = 0;
    gMouse.leftReleased = 1;
    frame();
    gMouse.leftReleased = 0;
  }

  qktest::TempDir save_;
  AppFrameEntries savedFrame_{};
};

}  // namespace modetest
