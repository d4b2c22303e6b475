/*
 * Runs the message window's script commands: the fading pair starts a fade and steps it on later
 * calls, while the others finish in one call.
 */
#include "scenario/window_commands.h"

#include "scenario/message_window.h"
#include "scenario/scene_command_args.h"
#include "scenario/scene_fade.h"
#include "scenario/script_args.h"

namespace {

// Both fading commands read the argument on each call, mid-fade as well, because SceneFadeStep
// needs the speed too.
int32_t ReadSpeed(const ScriptScene& scene, const char*& args) {
  int32_t speed = 0;
  ReadBracketInt(&speed, args);
  return CommandSpeed(scene, speed);
}

}  // namespace

int MessageWindowDrawCommand(ScriptScene& scene, const char*& args) {
  int32_t speed = ReadSpeed(scene, args);
  // A running fade is stepped before windowOn is looked at; otherwise a window already switched on
  // would end the command in mid-fade.
  if (SceneFadeRunning(scene)) return SceneFadeStep(scene, speed);
  if (scene.windowOn) return 1;
  MessageWinOn(scene);
  return SceneFadeStart(scene, speed);
}

int MessageWindowEraseCommand(ScriptScene& scene, const char*& args) {
  int32_t speed = ReadSpeed(scene, args);
  if (SceneFadeRunning(scene)) return SceneFadeStep(scene, speed);
  if (!scene.windowOn) return 1;
  MessageWinOff(scene);
  // The window fades out of the screen as the player sees it, darkened or not.
  return SceneFadeStart(scene, speed, 0);
}

int MessageClearCommand(ScriptScene& scene, const char*&) {
  MessageClear(scene);
  return 1;
}

int MessageWinOnCommand(ScriptScene& scene, const char*&) {
  MessageWinOn(scene);
  return 1;
}

int MessageWinOffCommand(ScriptScene& scene, const char*&) {
  MessageWinOff(scene);
  return 1;
}
