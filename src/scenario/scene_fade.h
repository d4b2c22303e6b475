// The cross-fade of the window and bust-up commands: from the screen as it stood (layer 8) to the
// newly composed scene (layer 7), a step a frame, counted by the scene's step counter from 0 to 100.
#pragma once
#include <cstdint>

#include "scenario/script_scene.h"

// 1 while a fade (or another counted command) is under way.
inline bool SceneFadeRunning(const ScriptScene& scene) { return scene.stepCounter != 0; }

// One step at the given speed (percent per frame): 0 while it runs, 1 once the composed scene is
// on the screen and the counter is back at 0.
int SceneFadeStep(ScriptScene& scene, int32_t speed);

// Starts the fade to the scene as it now is: the screen is brightened again (with brighten set),
// kept as the old picture and the new scene composed; 0. With speed 0 or screen effects off the new
// scene is composed straight onto the screen instead; 1. Either way the scene ends bright: the screen
// no longer counts as darkened.
int SceneFadeStart(ScriptScene& scene, int32_t speed, int brighten = 1);
