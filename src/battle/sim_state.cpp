/*
 * Holds the storage of the battle's shared words, zero or empty at program start, and looks up
 * round limits by map number.
 */
#include "battle/sim_state.h"

int32_t gRound = 0;
GrowArray<int32_t> gTurnOrder;
int32_t gTurnPosition = 0;
int32_t gCurrentUnit = 0;
uint32_t gTurnBusy = 0;
uint32_t gActionRunning = 0;
int32_t gAiState = 0;
int32_t gCommandState = 0;
int32_t gFocusUnit = 0;
int32_t gSimMapNumber = 0;
int32_t gRoundLimit = 0;
int32_t gRoundLimits[kRoundLimitMaps] = {};
uint32_t gSimSkipKey = 0;
uint32_t gSimSnapshotDirty = 0;

// Map 127 reads the last entry; 128 and -1 give 0.
int32_t RoundLimitOf(int32_t map) {
  return map >= 0 && map < kRoundLimitMaps ? gRoundLimits[map] : 0;
}
uint32_t gSimOnlyFrameOps = 0;
