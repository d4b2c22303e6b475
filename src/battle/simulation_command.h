// The script's "SIMULATION" command: the operation in args[0], its arguments a1..a10 in args[1..10].
#pragma once
#include <cstdint>

constexpr int kSimCommandArgs = 11;

// 1 when the operation has finished, 0 while it runs (the script calls it again next frame).
int SimulationCommand(const int32_t args[kSimCommandArgs]);
// Hands the screen back to the scene player: the scene's bust-ups and window hidden, the scene
// composed onto the work screen, the main loop's 2D upload on again.
void RestoreSceneScreen();
