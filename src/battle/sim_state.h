// The battle's shared state words: the round and turn bookkeeping the turn logic keeps, the map the
// battle runs on with its round limits, and the flags every battle operation reads.
#pragma once
#include <cstdint>

#include "battle/grow_array.h"

constexpr int32_t kRoundLimitMaps = 128;

extern int32_t gRound;                 // the current round, 0 before the first
extern GrowArray<int32_t> gTurnOrder;  // unit slots of this round in turn order
extern int32_t gTurnPosition;          // entries of gTurnOrder already taken
extern int32_t gCurrentUnit;           // slot of the unit whose turn it is
extern uint32_t gTurnBusy;             // a turn change or an end of action is under way
extern uint32_t gActionRunning;        // an attack, skill or damage sequence of the turn is playing
extern int32_t gAiState;               // the computer unit's step 1..7; 0 at every turn start
extern int32_t gCommandState;          // the player's command state: 1 the command menu, 2..11 its screens
extern int32_t gFocusUnit;             // the unit the camera follows, 0 none
extern int32_t gSimMapNumber;          // the map the battle was built on
extern int32_t gRoundLimit;            // that map's round limit, 0 none
extern int32_t gRoundLimits[kRoundLimitMaps];  // by map number, set by the script before a battle
extern uint32_t gSimSkipKey;           // Ctrl or Shift held: fades and scripted acts run 3 steps a frame
extern uint32_t gSimSnapshotDirty;     // the in-memory snapshot no longer matches the battle
// Set by the battle frame; only frame operations ("SIMULATION" 3) have run since.
extern uint32_t gSimOnlyFrameOps;

// The round limit set for a map, 0 for a map number outside the table.
int32_t RoundLimitOf(int32_t map);
