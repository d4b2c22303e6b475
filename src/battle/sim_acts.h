// The state the script's timed acts keep between frames.
#pragma once

// 1 while a unit walks a route a script gave it: its reached cells raise no events.
int ScriptedMoveRunning();
// Forgets a running act, the stored camera and the scripted mover (a new battle).
void SimActsReset();
