// A small additive synthesiser: tones with envelopes laid into a float buffer, then 16-bit PCM.
// Everything the demo plays is made from these (no recorded sound).
#pragma once
#include <cstdint>
#include <vector>

struct SynthBuffer {
  int rate;
  int channels;
  std::vector<float> samples;  // interleaved, nominally -1..1
};

enum SynthWave { kWaveSine, kWaveTriangle, kWaveSquare, kWaveSaw, kWavePluck, kWaveBell, kWaveNoise };

struct SynthEnvelope {
  double attack;   // seconds to full level
  double decay;    // seconds from full to the sustain level
  double sustain;  // 0..1
  double release;  // seconds to silence after the note's length
};

struct SynthNote {
  double start;   // seconds
  double length;  // seconds before the release
  double freq;    // Hz (ignored by noise)
  double amp;     // 0..1
  double pan;     // -1 left .. 1 right
  double glide;   // Hz per second added to freq while the note sounds
};

SynthBuffer SynthNew(int rate, int channels, double seconds);
// Adds a note; whatever would fall past the buffer's end is cut off.
void SynthAdd(SynthBuffer& buffer, SynthWave wave, const SynthEnvelope& envelope, const SynthNote& note);
// The frequency of a MIDI note number (69 = A 440 Hz).
double SynthMidi(int note);
// Scales so the loudest sample reaches peak (when it is louder than that or normalise is set).
void SynthLimit(SynthBuffer& buffer, double peak, bool normalise);
std::vector<int16_t> SynthToPcm16(const SynthBuffer& buffer);
