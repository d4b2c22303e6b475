// The state the script's timed acts keep between frames.
#pragma once

// 1 while a unit walks a route a script gave it: its reached cells raise no events.
int ScriptedMoveRunning();
// An effect whose animation ended while a scripted act runs counts as one more frame of the act: 1
// when an act was running (its frame counter was not 0).
int ActCountEndedEffect();
// Forgets a running act, the stored camera and the scripted mover (a new battle).
void SimActsReset();
