/*
 * Keeps the menu sounds loaded in one static buffer each and names the system voices by drawing
 * take numbers from a shuffled list. SoundSystemSeLoad fills the buffers that the play functions
 * use until SoundSystemSeRelease empties them. The voice list, its position and the name buffer
 * are shared by all voice kinds.
 */
#include "sound/system_sound.h"

#include <cstdio>

#include "platform/crt_rand.h"
#include "sound/dx_sound.h"
#include "sound/sound_play.h"
#include "sound/sound_read.h"
#include "sound/sound_volume.h"

PcmBuffer* gSystemSeBuffers[kSystemSeCount] = {};

namespace {

const char* const kSystemSeNames[kSystemSeCount] = {"#System_Focus", "#System_Decision", "#System_Change",
                                                    "#System_Cancel", "#System_Menu"};

// Each pattern takes one take number 0..9; the two voice tests have a fixed tens digit, so take 3
// gives 03 in one and 13 in the other.
const char* const kSystemVoicePatterns[12] = {
    "#System_Title_%02d",          "#System_Voice_Test_0%d",    "#System_Voice_Test_1%d",
    "#System_Voice_Save_%02d",     "#System_Voice_Load_%02d",   "#System_Title_Continue_%02d",
    "#System_Title_New_%02d",      "#System_Title_Load_%02d",   "#System_Title_CG_%02d",
    "#System_Title_Scene_%02d",    "#System_Title_Music_%02d",  "#System_Title_Config_%02d",
};

int gVoiceOrder[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
int gVoicePosition = 0;
char gVoiceName[64];

void SystemSePlay(int which) { SoundBufferPlay(&gSystemSeBuffers[which], SoundSeVolumeGet(), 0, 0); }

}  // namespace

int SoundSystemSeLoad() {
  // Without DirectSound the buffers are left as they are and the call still counts as done.
  if (!gDirectSound) return 1;
  // A sound that cannot be loaded is left out: its buffer stays empty and plays nothing.
  for (int i = 0; i < kSystemSeCount; ++i) SoundSeLoad(kSystemSeNames[i], &gSystemSeBuffers[i]);
  return 1;
}

void SoundSystemSeRelease() {
  for (PcmBuffer*& b : gSystemSeBuffers) {
    PcmBufferRelease(b);
    // Cleared so that no later play or load meets a released buffer.
    b = nullptr;
  }
}

void SoundFocusPlay() { SystemSePlay(kSystemSeFocus); }
void SoundDecisionPlay() { SystemSePlay(kSystemSeDecision); }
void SoundChangePlay() { SystemSePlay(kSystemSeChange); }
void SoundCancelPlay() { SystemSePlay(kSystemSeCancel); }
void SoundMenuPlay() { SystemSePlay(kSystemSeMenu); }

const char* SoundSystemVoiceName(int kind) {
  if (kind < 0 || kind >= 12) return nullptr;
  // A new order is made only before the first of every ten draws, so no number comes twice within
  // a round, whichever kinds ask.
  if (gVoicePosition == 0) {
    for (int i = 0; i < 8; ++i) {
      // For a draw of 0..32767 this picks a place from i + 1 to 9: at i = 0 a draw of 16384 gives
      // 1 + 4 = 5. An entry never swaps with itself, so the take that opened one round cannot open
      // the next.
      const int j = i + 1 + CrtRand() * (9 - i) / 32768;
      const int t = gVoiceOrder[i];
      gVoiceOrder[i] = gVoiceOrder[j];
      gVoiceOrder[j] = t;
    }
  }
  std::snprintf(gVoiceName, sizeof gVoiceName, kSystemVoicePatterns[kind], gVoiceOrder[gVoicePosition]);
  gVoicePosition = (gVoicePosition + 1) % 10;
  return gVoiceName;
}

int SoundSystemVoicePlay(int kind) { return SoundVoicePlay(SoundSystemVoiceName(kind), 0); }
