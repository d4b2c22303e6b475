/*
 * Compares the name given, case-sensitively, with that of the command at the scene's command
 * index; no command there counts as no match.
 */
#include "scenario/current_command.h"

#include <cstring>

#include "scenario/script_commands.h"
#include "scenario/script_scene.h"

int SceneCommandIs(const ScriptScene& scene, const char* name) {
  const ScriptCommand* command = ScriptCommandAt(scene.commandIndex);
  return command && std::strcmp(command->name, name) == 0;
}

int SceneRunsDirect3DScreen() {
  return SceneCommandIs(gScriptScene, "FUNCTION") || SceneCommandIs(gScriptScene, "SIMULATION");
}
