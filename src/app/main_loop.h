// The main loop: one pump step, one run of the current game mode's function, and the frame shown.
#pragma once
#include <cstdint>

// Runs the current mode's function once (init 0). 1 to go on, 0 to end the program. A mode number
// without a row reports "■ModeError" and goes on; a known mode whose screen is not part of this
// build does nothing.
int RunGameMode(int32_t mode);

// Result of one pass: go on, or end WinMain with that result.
enum MainLoopPass : int { kPassContinue = 0, kPassWindowGone = 1, kPassEndProgram = -1 };
int RunMainLoopPass();
// Passes until the window has gone (1) or a mode ended the program (-1, after WindowClose).
int RunMainLoop();
