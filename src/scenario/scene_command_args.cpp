#include "scenario/scene_command_args.h"

#include "base/input.h"
#include "platform/input.h"
#include "scenario/script_args.h"

int ReadPictureName(char* field, const char*& args) {
  const char* start = args;
  if (ReadBracketString(field, args, kLayerNameSize)) return 1;
  // The reader moves on behind a bracketed text it refused: a name was given, too long for the field.
  return args == start;
}

bool SceneSkipping(const ScriptScene& scene) { return scene.skipMode != 0 || KeyIsDown(kVkControl); }

int32_t CommandSpeed(const ScriptScene& scene, int32_t speed) { return SceneSkipping(scene) ? speed * 2 : speed; }
