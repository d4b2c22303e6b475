// "FUNCTION" and "SIMULATION": the script opens a strategy screen or runs a battle operation, which
// then runs a frame at a time inside the command and reports back through the V variables.
#pragma once

struct ScriptScene;

// "FUNCTION" [screen][a1]...[a9]: 0 while the screen runs, 1 once it has finished. Without the
// strategy part every screen is unknown: V[0] = 0 and the command is done.
int FunctionScriptCommand(ScriptScene& scene, const char*& args);
// "SIMULATION" [operation][a1]...[a10]: 0 while the operation runs, 1 once it has finished; done at
// once without the battle.
int SimulationScriptCommand(ScriptScene& scene, const char*& args);
