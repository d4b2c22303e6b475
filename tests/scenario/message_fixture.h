// A scene with a work screen and a message canvas, driven one frame at a time with this frame's
// keys and mouse set by hand.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/input.h"
#include "base/system_config.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "scenario/game_mode.h"
#include "scenario/message_window.h"
#include "scenario/scene_reset.h"
#include "scenario/script_scene.h"
#include "scenario/system_screens.h"

namespace messagetest {

// This frame's input.
struct Input {
  bool click = false;   // left button released
  bool leftDown = false;
  bool rightClick = false;
  bool enter = false;
  bool alt = false;
  bool space = false;
  bool ctrl = false;
  bool shift = false;
};

class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClockSetManual(true, 1000);
    savedConfig_ = gSystemConfig;
    gSystemConfig = kSystemConfigDefaults;
    gSystemConfig.effects = 0;
    savedMode_ = gGameMode;
    gGameMode = kModeScenario;
    gWorkScreen.CreateDibSurface(800, 600, 32);
    gMessageFrame.CreateDibSurface(800, 600, 32);
    scene_ = std::make_unique<ScriptScene>();
    SceneReset(*scene_);
    gWaitMouseRelease = 0;
    gMessageReadState = 0;
    SetInput({});
  }
  void TearDown() override {
    SetInput({});
    gWorkScreen.ReleaseDibSurface();
    gMessageFrame.ReleaseDibSurface();
    gGameMode = savedMode_;
    gSystemConfig = savedConfig_;
    ClockSetManual(false);
  }

  static void SetInput(const Input& in) {
    std::memset(gKeyState, 0, sizeof gKeyState);
    std::memset(&gMouse, 0, sizeof gMouse);
    gMouse.leftReleased = in.click;
    gMouse.leftDown = in.leftDown;
    gMouse.rightReleased = in.rightClick;
    if (in.enter) gKeyState[kVkReturn] = kKeyPressed;
    if (in.alt) gKeyState[kVkMenu] = kKeyHeld;
    if (in.space) gKeyState[kVkSpace] = kKeyPressed;
    if (in.ctrl) gKeyState[kVkControl] = kKeyHeld;
    if (in.shift) gKeyState[kVkShift] = kKeyHeld;
  }

  // One frame of "MESSAGE" with these arguments (the text behind the command's name).
  int Frame(const std::string& args, const Input& in = {}) {
    SetInput(in);
    const char* p = args.c_str();
    int result = MessageCommand(*scene_, p);
    ClockAdvance(33);
    return result;
  }
  // Frames without input until the message finishes; the number of frames, or -1 after max.
  int FramesToFinish(const std::string& args, int max, const Input& in = {}) {
    for (int i = 1; i <= max; ++i)
      if (Frame(args, in)) return i;
    return -1;
  }
  // Bytes of the message text drawn so far.
  int Drawn() const { return (int)(scene_->messageText - scene_->backlogText[BacklogCurrent()]); }
  int BacklogCurrent() const { return (int)((scene_->backlogWriteIndex + kBacklogSize - 1) % kBacklogSize); }

  std::unique_ptr<ScriptScene> scene_;
  SystemConfig savedConfig_;
  int32_t savedMode_ = -1;
};

}  // namespace messagetest
