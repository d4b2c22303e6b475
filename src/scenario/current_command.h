// What the scene's current command is, for the system screens that behave differently while a
// strategy screen ("FUNCTION") or the battle ("SIMULATION") runs inside the script.
#pragma once

struct ScriptScene;

// 1 when the command the scene ran last is the named one.
int SceneCommandIs(const ScriptScene& scene, const char* name);
// 1 while a strategy screen or the battle runs: they draw with Direct3D, so the picture on show is
// in the back buffer rather than the work screen.
int SceneRunsDirect3DScreen();
