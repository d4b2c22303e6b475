#include "scenario/wait_commands.h"

#include "base/input.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "scenario/scene_command_args.h"
#include "scenario/script_args.h"
#include "scenario/script_scene.h"
#include "sound/sound_channel.h"
#include "sound/sound_play.h"

uint32_t gWaitStart = 0;

namespace {

// Skipping, or Shift held while no voice speaks: the waits give way at once.
bool WaitSkipped(const ScriptScene& scene) {
  return SceneSkipping(scene) || (KeyIsDown(kVkShift) && !SoundChannelIsPlaying(gVoiceChannel));
}

bool EnterWithoutAlt() { return KeyIsPressed(kVkReturn) && !KeyIsDown(kVkMenu); }

// Where the message text would go on: the click-wait icon is drawn just left of and below it.
constexpr int32_t kKeyWaitTextX = 750, kKeyWaitTextY = 550;

}  // namespace

int WaitCommand(ScriptScene& scene, const char*& args) {
  int32_t ms = 0;
  ReadBracketInt(&ms, args);
  if (WaitSkipped(scene)) {
    // Ready for a following "WAIT", which the dispatcher does not mark as a new start.
    scene.firstCall = 1;
    return 1;
  }
  if (scene.firstCall) {
    scene.firstCall = 0;
    gWaitStart = ClockMs();
    return 0;
  }
  if ((int64_t)(uint32_t)(ClockMs() - gWaitStart) < (int64_t)ms) return 0;
  scene.firstCall = 1;
  return 1;
}

int LClickWaitCommand(ScriptScene& scene, const char*&) {
  return WaitSkipped(scene) || gMouse.leftPressed || EnterWithoutAlt();
}

int KeyWaitCommand(ScriptScene& scene, const char*&) {
  if (EnterWithoutAlt() || gMouse.leftReleased || WaitSkipped(scene)) return 1;
  scene.textX = kKeyWaitTextX;
  scene.textY = kKeyWaitTextY;
  return 0;
}
