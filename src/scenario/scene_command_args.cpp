#include "scenario/scene_command_args.h"

#include "base/input.h"
#include "platform/input.h"
#include "scenario/script_args.h"

void ReadPictureName(char* field, const char*& args) { ReadBracketString(field, args, kLayerNameSize); }

bool SceneSkipping(const ScriptScene& scene) { return scene.skipMode != 0 || KeyIsDown(kVkControl); }

int32_t CommandSpeed(const ScriptScene& scene, int32_t speed) { return SceneSkipping(scene) ? speed * 2 : speed; }
