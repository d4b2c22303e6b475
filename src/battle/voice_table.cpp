#include "battle/voice_table.h"

#include <cstring>

GrowArray<VoiceRecord> gVoiceTable;
SimTableFile gVoiceFile;

namespace {

VoiceRecord gVoiceDefaults;

// The name, then the slots in order: an empty cell takes record 0's slot, a cell "-" leaves this
// and the remaining slots empty, and the record also ends with its line.
int ReadVoiceRecord(char** cursor, const SimTableFile& file, VoiceRecord* voice, const VoiceRecord& defaults) {
  for (int w = kVoiceName; w < kVoiceWords; w++) {
    if (!TableReadText(cursor, file, &voice->word[w], defaults.word[w])) break;
    const char* text = SimTableText(file, voice->word[w]);
    if (w >= kVoiceSlots && text && std::strcmp(text, "-") == 0) {
      voice->word[w] = 0;
      break;
    }
  }
  return 1;
}

}  // namespace

int VoiceDataLoad() { return LoadSimTable("VOICE.CSV", &gVoiceFile, &gVoiceTable, &gVoiceDefaults, ReadVoiceRecord); }

const char* VoiceSlotName(const VoiceRecord* voice, int slot) {
  return slot >= 0 && slot < kVoiceSlotCount ? SimRecordText(gVoiceFile, voice, kVoiceSlots + slot) : nullptr;
}

const char* VoiceRecordName(const VoiceRecord* voice) { return SimRecordText(gVoiceFile, voice, kVoiceName); }
