// The interface sounds of the menus, played from static buffers outside the channels, and the system
// voices, each kind drawing its ten takes in a shuffled order.
#pragma once

struct PcmBuffer;

enum SystemSe : int { kSystemSeFocus, kSystemSeDecision, kSystemSeChange, kSystemSeCancel, kSystemSeMenu, kSystemSeCount };

extern PcmBuffer* gSystemSeBuffers[kSystemSeCount];

// Loads "#System_Focus", "#System_Decision", "#System_Change", "#System_Cancel" and "#System_Menu".
// Those that cannot be loaded are left out and play nothing; the result is always 1.
int SoundSystemSeLoad();
void SoundSystemSeRelease();

// Each plays its sound at the SE volume; nothing when it is not loaded. The button groups take the
// first four.
void SoundFocusPlay();
void SoundDecisionPlay();
void SoundChangePlay();
void SoundCancelPlay();
void SoundMenuPlay();

// The name of the next system voice of a kind 0..11 (null for another kind). The text lives in one
// buffer that the next call overwrites.
const char* SoundSystemVoiceName(int kind);
// SoundVoicePlay of the next voice of the kind.
int SoundSystemVoicePlay(int kind);
