// The quick save: one script state kept in memory for the run, written by the bar's quick save and
// read back by its quick load. It never goes to disk.
#pragma once
#include <cstdint>

#include "scenario/save_file.h"

// Empty (first byte 0) until the first quick save.
extern uint8_t gQuickSave[kSaveStateBytes];

// save 1: the scene's state into gQuickSave, quick load enabled and the bar redrawn on the work
// screen. save 0: the voice faded, a fade to black, the state restored and a fade to the restored
// scene (both fades cut by the effects option). 0 when a drawing or a fade failed.
int QuickSaveLoad(int save);
