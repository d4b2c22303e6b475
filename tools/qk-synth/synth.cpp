/*
 * Renders notes one at a time and sums them into a float buffer, which is then scaled and turned
 * into integers. The order is SynthNew for a buffer of fixed length, SynthAdd for each note,
 * SynthLimit where the level matters, and SynthToPcm16 last. SynthAdd multiplies a waveform by an
 * envelope, frame by frame. The noise state is shared by all notes, so a noise note's samples
 * depend on the noise drawn before it.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTau = 6.283185307179586;

// A fixed generator, so that every build makes the same noise.
uint32_t gNoiseState = 0x2545F491u;
// Takes the top 24 bits of the state, so the result runs from -1 to just under 1; a state of
// 0x80000000 gives 0.
double NextNoise() {
  gNoiseState = gNoiseState * 1664525u + 1013904223u;
  return (double)(gNoiseState >> 8) / 8388608.0 - 1.0;
}

double Wave(SynthWave wave, double phase, double t) {
  const double x = phase - std::floor(phase);
  switch (wave) {
    case kWaveSine:
      return std::sin(kTau * x);
    case kWaveTriangle:
      return x < 0.5 ? 4 * x - 1 : 3 - 4 * x;
    case kWaveSquare:  // the first odd harmonics only: soft, not buzzing
      return (std::sin(kTau * x) + std::sin(3 * kTau * x) / 3 + std::sin(5 * kTau * x) / 5) * 0.8;
    case kWaveSaw:
      return (std::sin(kTau * x) - std::sin(2 * kTau * x) / 2 + std::sin(3 * kTau * x) / 3 -
              std::sin(4 * kTau * x) / 4) * 0.6;
    case kWavePluck:  // upper partials die away faster than the fundamental
      return std::sin(kTau * x) + std::exp(-t * 8) * 0.5 * std::sin(2 * kTau * x) +
             std::exp(-t * 14) * 0.3 * std::sin(3 * kTau * x);
    case kWaveBell:
      return std::sin(kTau * x) + 0.5 * std::exp(-t * 3) * std::sin(kTau * x * 2.76) +
             0.25 * std::exp(-t * 5) * std::sin(kTau * x * 5.4);
    case kWaveNoise:
      return NextNoise();
  }
  return 0;
}

// The strict comparisons skip a stage of zero length, so an attack or decay of 0 never divides by
// zero. With attack 0.1, decay 0.2 and sustain 0.5, t = 0.2 gives 1 - 0.5 * 0.1 / 0.2 = 0.75.
double Level(const SynthEnvelope& e, double t, double length) {
  double held;
  if (t < e.attack)
    held = t / e.attack;
  else if (t < e.attack + e.decay)
    held = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
  else
    held = e.sustain;
  if (t <= length) return held;
  if (e.release <= 0) return 0;
  const double r = (t - length) / e.release;
  // The release fades from the level reached at the note's end, which may still lie in the attack,
  // so there is no jump. The inner call returns at t <= length and goes no deeper.
  return r >= 1 ? 0 : Level(e, length, length) * (1 - r);
}

}  // namespace

SynthBuffer SynthNew(int rate, int channels, double seconds) {
  SynthBuffer b{rate, channels, {}};
  b.samples.assign((size_t)std::llround(seconds * rate) * (size_t)channels, 0.0f);
  return b;
}

double SynthMidi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

void SynthAdd(SynthBuffer& b, SynthWave wave, const SynthEnvelope& envelope, const SynthNote& note) {
  const size_t frames = b.samples.size() / (size_t)b.channels;
  const size_t first = (size_t)std::llround(note.start * b.rate);
  const size_t count = (size_t)std::ceil((note.length + envelope.release) * b.rate);
  // Equal-power panning: the squares of both gains add up to amp squared. Pan 0 gives each side
  // about 0.707 of amp.
  const double left = note.amp * std::sqrt((1 - note.pan) / 2);
  const double right = note.amp * std::sqrt((1 + note.pan) / 2);
  double phase = 0;
  for (size_t i = 0; i < count && first + i < frames; ++i) {
    const double t = (double)i / b.rate;
    const double v = Wave(wave, phase, t) * Level(envelope, t, note.length);
    // Summing the phase step by step lets a glide change the pitch without a break in the wave.
    phase += (note.freq + note.glide * t) / b.rate;
    float* frame = &b.samples[(first + i) * (size_t)b.channels];
    if (b.channels == 1) {
      frame[0] += (float)(v * note.amp);
    } else {
      frame[0] += (float)(v * left);
      frame[1] += (float)(v * right);
    }
  }
}

void SynthLimit(SynthBuffer& b, double peak, bool normalise) {
  float most = 0;
  for (float s : b.samples) most = std::max(most, std::fabs(s));
  // Silence leaves here, before the division by most.
  if (most <= 0 || (!normalise && most <= peak)) return;
  const float scale = (float)(peak / most);
  for (float& s : b.samples) s *= scale;
}

std::vector<int16_t> SynthToPcm16(const SynthBuffer& b) {
  std::vector<int16_t> pcm(b.samples.size());
  for (size_t i = 0; i < pcm.size(); ++i) {
    // Overlapping notes can add up past 1, which would not fit 16 bits, hence the clamp before
    // scaling.
    const double v = std::clamp((double)b.samples[i], -1.0, 1.0) * 32767.0;
    pcm[i] = (int16_t)std::lround(v);
  }
  return pcm;
}
