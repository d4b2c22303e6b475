/*
 * Turns a sound name into an archive entry name, reads the entry and, for effects, decodes it into
 * a static buffer. Voices take one step more: SoundVoiceFolder looks for a speaker group in the
 * name and gives the folder put in front of it. The two speaker tables share one index and
 * SoundSetSpeakers rewrites them together, so it belongs before the voice reads that depend on the
 * new codes.
 */
#include "sound/sound_read.h"

#include <cstdio>
#include <cstring>

#include "base/heap_block.h"
#include "base/pak_archive.h"
#include "sound/dx_sound.h"
#include "sound/ogg_decoder.h"

namespace {

// The scenario's speakers: each code in upper case and again in lower case, six characters a speaker,
// so that a group written either way is found by one plain substring search; our defaults until
// the scenario's own table is given (SoundSetSpeakers).
char gSpeakerCodes[6 * kSpeakerCount + 1] = "ARIariBELbelCAScasDANdanELNelnFIOfioGREgreHALhalIRIiriJOEjoeKAIkaiLUNlun";
char gSpeakerFolders[kSpeakerCount][5] = {"ARI\\", "BEL\\", "CAS\\", "DAN\\", "ELN\\", "FIO\\",
                                          "GRE\\", "HAL\\", "IRI\\", "JOE\\", "KAI\\", "LUN\\"};

char Upper(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int ReadEntry(PakArchive* archive, const char* folder, const char* name, uint8_t** data, uint32_t* size) {
  *data = nullptr;
  *size = 0;
  // The outputs are cleared first, so a null name still leaves a null block and size 0.
  if (!name) return 0;
  char entry[260];
  const int n = std::snprintf(entry, sizeof entry, "%s%s.ogg", folder, name);
  // snprintf returns the full length even when it cuts the text; a cut name could match another
  // entry, so anything over 259 characters is refused.
  if (n < 0 || n >= (int)sizeof entry) return 0;
  return ReadArchiveEntry(archive, entry, data, size);
}

}  // namespace

void SoundSetSpeakers(const char (*codes)[4], int count) {
  // Clearing first ends the code string after the last code given and leaves each folder's fifth
  // byte as its terminator.
  std::memset(gSpeakerCodes, 0, sizeof gSpeakerCodes);
  std::memset(gSpeakerFolders, 0, sizeof gSpeakerFolders);
  for (int i = 0; i < count && i < kSpeakerCount; ++i)
    for (int k = 0; k < 3; ++k) {
      gSpeakerCodes[6 * i + k] = Upper(codes[i][k]);
      gSpeakerCodes[6 * i + 3 + k] = Lower(codes[i][k]);
      gSpeakerFolders[i][k] = Upper(codes[i][k]);
      gSpeakerFolders[i][3] = '\\';
    }
}

const char* SoundVoiceFolder(const char* name) {
  const size_t len = std::strlen(name);
  // A group is seven characters, "_", three letters and three digits. Adding to i, not subtracting
  // from len, keeps names shorter than seven from wrapping the unsigned length.
  for (size_t i = 0; i + 7 <= len; ++i) {
    const char* g = name + i;
    if (g[0] != '_' || !IsAsciiLetter(g[1]) || !IsAsciiLetter(g[2]) || !IsAsciiLetter(g[3]) || !IsDigit(g[4]) ||
        !IsDigit(g[5]) || !IsDigit(g[6]))
      continue;
    const char letters[4] = {g[1], g[2], g[3], 0};
    const char* found = std::strstr(gSpeakerCodes, letters);
    // Six characters a speaker make the offset a row: with the defaults "_bel012" is found at 9,
    // and 9 / 6 = 1 gives "BEL\". The result points into the table, so SoundSetSpeakers changes
    // its text.
    if (found) return gSpeakerFolders[(found - gSpeakerCodes) / 6];
  }
  return "";
}

int SoundRead(const char* name, uint8_t** data, uint32_t* size) {
  return ReadEntry(&gSoundArchive, "", name, data, size);
}

int SoundVoiceRead(const char* name, uint8_t** data, uint32_t* size) {
  // Checked here because SoundVoiceFolder takes the name's length before ReadEntry can refuse a
  // null.
  if (!name) return 0;
  return ReadEntry(&gVoiceArchive, SoundVoiceFolder(name), name, data, size);
}

int SoundSeLoad(const char* name, PcmBuffer** buffer) {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  uint8_t* wave = nullptr;
  uint32_t waveSize = 0;
  // Each stage runs only when the one before succeeded; both temporary blocks are released on
  // success and failure alike.
  const int ok = SoundRead(name, &data, &size) && OggDecodeToWave(data, size, &wave, &waveSize) &&
                 SoundStaticBufferCreate(wave, waveSize, buffer);
  FreeBuffer(data);
  FreeBuffer(wave);
  return ok;
}
