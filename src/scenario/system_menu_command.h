// "COMMAND": the system menu, saving and skipping switched for the following part of the story.
#pragma once

struct ScriptScene;

// "COMMAND" [flag]: 0 turns them off, anything else on.
int SystemMenuCommand(ScriptScene& scene, const char*& args);
