// The script's waits: a timed wait and the two waits for the player's click or Enter.
#pragma once
#include <cstdint>

struct ScriptScene;

// Clock value (ClockMs) at which the running "WAIT" began.
extern uint32_t gWaitStart;

// "WAIT" [milliseconds]: 1 once the time has passed; at once while the player skips, or holds Shift
// with no voice playing.
int WaitCommand(ScriptScene& scene, const char*& args);
// "LCLICKWAIT": 1 on a left press or Enter (without Alt) this frame, or while the player skips.
int LClickWaitCommand(ScriptScene& scene, const char*& args);
// "KEYWAIT": 1 on Enter (without Alt) or a left click this frame, or while the player skips;
// meanwhile the click-wait icon stands at the bottom right of the screen.
int KeyWaitCommand(ScriptScene& scene, const char*& args);
