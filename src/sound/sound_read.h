// Sound files by name: effects and music "<name>.ogg" from the SOUND archive, voices
// "<folder><name>.ogg" from the VOICE archive, and static effect buffers made from them.
#pragma once
#include <cstdint>

struct PcmBuffer;

// Reads "<name>.ogg" from the SOUND archive into a new block (free it). 0 when it is not there.
int SoundRead(const char* name, uint8_t** data, uint32_t* size);
// Reads a voice from the VOICE archive, from the folder its speaker code chooses.
int SoundVoiceRead(const char* name, uint8_t** data, uint32_t* size);
// The VOICE archive folder of a voice: "XYZ\" for the first "_xyz123" / "_XYZ123" group in the name
// whose letters are a speaker's code, else "" (the archive's top level).
const char* SoundVoiceFolder(const char* name);
// The scenario's speaker codes (three letters each, at most kSpeakerCount) in place of our defaults;
// each speaker's voices lie in the folder named by its code in upper case.
constexpr int kSpeakerCount = 12;
void SoundSetSpeakers(const char (*codes)[4], int count);
// Loads an effect into a static buffer (replacing the variable's buffer).
int SoundSeLoad(const char* name, PcmBuffer** buffer);
