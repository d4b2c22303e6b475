// The battle voices of "VOICE.CSV": record N holds the voices of unit class N, 162 words of 32 bits:
// the record number, a name, and 160 slots each naming a battle voice or none.
#pragma once
#include <cstdint>

#include "battle/grow_array.h"
#include "battle/sim_table.h"

enum VoiceWord : int {
  kVoiceNumber = 0,
  kVoiceName = 1,   // text
  kVoiceSlots = 2,  // the first slot
  kVoiceSlotCount = 160,
  kVoiceWords = 162,
};

struct VoiceRecord {
  int32_t word[kVoiceWords];
};

extern GrowArray<VoiceRecord> gVoiceTable;
extern SimTableFile gVoiceFile;  // the file block the text words point into

// Loads "VOICE.CSV" into gVoiceTable; 0 without a box of its own.
int VoiceDataLoad();

// The voice in slot (0..159) of a record; null for none.
const char* VoiceSlotName(const VoiceRecord* voice, int slot);
// The record's name; null for none.
const char* VoiceRecordName(const VoiceRecord* voice);
