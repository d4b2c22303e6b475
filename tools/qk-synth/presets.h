// The demo's sounds, made by the synthesiser: the interface sounds, the music and the effects, each by
// the name the game asks for, and a speech-like stand-in for voices when no speech synthesiser is at
// hand.
#pragma once
#include <string>
#include <vector>

#include "synth.h"

struct SynthPreset {
  const char* name;  // the game's sound name ("QK_MAIN", "#System_Focus", ...)
  float quality;     // Vorbis quality to encode it with
  SynthBuffer (*make)();
};

const std::vector<SynthPreset>& SynthPresets();
// Null when there is no preset of that name.
const SynthPreset* FindSynthPreset(const std::string& name);
// A mumbled "line" of about a second, different for each seed.
SynthBuffer SynthVoiceTone(int seed);
