// The suspend file and the two ways back into a battle from a snapshot: resuming the suspended
// battle from the title, and the player's restart of the current unit's move.
#pragma once
#include <cstdint>

// "<save>\SIMULATION.DAT", in a buffer of this module.
const char* SuspendFilePath();
// 1 when the suspend file exists.
int CheckSuspendFile();
// The whole snapshot block written to the suspend file (through a temporary file, so a failed write
// keeps the last good one). 0 when there is no snapshot or the write failed.
int SuspendWrite();
// Rebuilds the battle from a snapshot file (null: the suspend file, deleted once the battle stands).
// A file that does not hold together is refused before anything changes; a failure after its restore
// began gives back the half-built battle (ReleaseBattle). Every failure shows the "■DataSet" box,
// clears V[253] and V[254] and keeps the file. 1/0.
int ResumeSimulation(const char* path);
// The restart entry: 1 enters the restart state, 0 runs the restart.
int RestartCommand(int32_t start);
// Brings the battle back to the restart point kept before the current unit's move. 1/0.
int RestartSimulation();
// Every active status of every unit in use shows its effect again.
int RestoreStatusEffects();
