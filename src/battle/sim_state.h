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
extern int32_t gSimMapNumber;          // the map the battle was built on
extern int32_t gRoundLimit;            // that map's round limit, 0 none
extern int32_t gRoundLimits[kRoundLimitMaps];  // by map number, set by the script before a battle
extern uint32_t gSimSkipKey;           // Ctrl or Shift held: fades and scripted acts run 3 steps a frame
extern uint32_t gSimSnapshotDirty;     // the in-memory snapshot no longer matches the battle
// Set by the battle frame; only frame operations ("SIMULATION" 3) have run since.
extern uint32_t gSimOnlyFrameOps;

// The round limit set for a map, 0 for a map number outside the table.
int32_t RoundLimitOf(int32_t map);
