#include "presets.h"

#include <cmath>

namespace {

const SynthEnvelope kBlip = {0.002, 0.03, 0.0, 0.02};
const SynthEnvelope kPad = {0.4, 0.5, 0.7, 0.8};
const SynthEnvelope kPluck = {0.003, 0.25, 0.2, 0.15};
const SynthEnvelope kBass = {0.01, 0.2, 0.6, 0.1};
const SynthEnvelope kLead = {0.03, 0.2, 0.6, 0.25};
const SynthEnvelope kHit = {0.001, 0.06, 0.0, 0.01};
const SynthEnvelope kBellEnv = {0.002, 1.2, 0.0, 0.3};

// The two last values may be left out, but a note with a glide has to give its pan too, which is
// why many calls below pass a 0 before the glide.
SynthNote Note(double start, double length, double freq, double amp, double pan = 0, double glide = 0) {
  return {start, length, freq, amp, pan, glide};
}

// --- Music: a chord a bar (pad, arpeggio, bass), a melody over it, drums when asked --------------

struct Song {
  // A bar has four beats, so at 80 a beat lasts 0.75 seconds, a bar 3, and eight bars 24.
  double bpm;
  int bars;
  int roots[8];     // MIDI root of each bar's chord (the eight repeat)
  // Picks the chord's third: 3 semitones above the root when true, 4 when false.
  bool minor[8];
  const int* tune;  // pairs: MIDI note (0 rest), length in eighths
  // Counts pairs, so it is half the number of values in tune.
  int tunePairs;
  SynthWave lead;
  bool drums;
};

// Lays chords, arpeggio, bass and drums bar by bar, then the melody in a pass of its own, as its
// notes need not keep to the bars. All are added into one stereo buffer as long as the bars
// together.
SynthBuffer MakeSong(const Song& s) {
  const double beat = 60.0 / s.bpm;
  const double bar = 4 * beat;
  SynthBuffer b = SynthNew(44100, 2, s.bars * bar);
  for (int i = 0; i < s.bars; ++i) {
    const int root = s.roots[i % 8];
    // A minor root of 57 gives the chord 57, 60, 64; a major root of 53 gives 53, 57, 60.
    const int third = root + (s.minor[i % 8] ? 3 : 4);
    const int chord[3] = {root, third, root + 7};
    const double t0 = i * bar;
    for (int k = 0; k < 3; ++k)
      SynthAdd(b, kWaveTriangle, kPad, Note(t0, bar - 0.3, SynthMidi(chord[k]), 0.09, -0.4 + 0.4 * k));
    for (int e = 0; e < 8; ++e) {  // eighth-note arpeggio, an octave up
      // The chord's notes go round in threes, and the last two eighths jump up one more octave.
      // From 57, 60, 64 the bar plays 69, 72, 76, 69, 72, 76, 81, 84.
      const int n = chord[e % 3] + 12 + (e >= 6 ? 12 : 0);
      SynthAdd(b, kWavePluck, kPluck, Note(t0 + e * beat / 2, beat / 2, SynthMidi(n), 0.08, 0.5));
    }
    // Bass on the first and third beats, an octave under the root. At 1.8 beats a note stops just
    // before the next one, two beats later.
    for (int q = 0; q < 4; q += 2) SynthAdd(b, kWaveSine, kBass, Note(t0 + q * beat, beat * 1.8, SynthMidi(root - 12), 0.25));
    if (s.drums) {
      // A low thump on each beat and a short burst of noise half a beat after it. Noise is given a
      // frequency of 0 here and in the effects below.
      for (int q = 0; q < 4; ++q) {
        SynthAdd(b, kWaveSine, kHit, Note(t0 + q * beat, 0.05, 60, 0.5, 0, -300));
        SynthAdd(b, kWaveNoise, kHit, Note(t0 + (q + 0.5) * beat, 0.02, 0, 0.12, 0.2));
      }
    }
  }
  double t = 0;
  // Ends with the tune or with the last bar, whichever comes first, so a tune of another length
  // does not change the song's.
  for (int p = 0; p < s.tunePairs && t < s.bars * bar; ++p) {
    const int note = s.tune[2 * p];
    // Two eighths make a beat: at 80 beats a minute a length of 4 lasts 4 * 0.75 / 2 = 1.5
    // seconds.
    const double len = s.tune[2 * p + 1] * beat / 2;
    // A rest adds no note, but the time still moves on below. Sounding for 0.9 of the length sets
    // repeated notes apart.
    if (note) SynthAdd(b, s.lead, kLead, Note(t, len * 0.9, SynthMidi(note), 0.16, -0.1));
    t += len;
  }
  // Comes last, when the buffer holds the sum of all layers.
  SynthLimit(b, 0.7, true);
  return b;
}

const int kMainTune[] = {
    76, 4, 74, 2, 72, 2, 71, 6, 69, 2, 72, 4, 74, 4, 76, 8, 74, 4, 72, 2, 71, 2, 72, 6, 67, 2,
    69, 8, 0, 8, 76, 4, 79, 4, 77, 4, 76, 4, 74, 4, 72, 4, 71, 8, 72, 4, 71, 4, 69, 16,
};
SynthBuffer MakeMainTheme() {
  // The roots and the minor flags go together by position: the first bar is 57 minor, the second
  // 53 major.
  return MakeSong({80, 8, {57, 53, 48, 55, 57, 53, 55, 57}, {true, false, false, false, true, false, false, true},
                   kMainTune, (int)(sizeof kMainTune / sizeof kMainTune[0] / 2), kWaveSine, false});
}

const int kTownTune[] = {72, 2, 74, 2, 76, 4, 79, 4, 76, 2, 74, 2, 72, 8, 69, 4, 72, 4, 74, 8,
                         76, 2, 77, 2, 79, 4, 76, 4, 74, 4, 72, 4, 74, 8, 72, 8};
SynthBuffer MakeTownTheme() {
  return MakeSong({96, 8, {48, 57, 53, 55, 48, 57, 55, 48}, {false, true, false, false, false, true, false, false},
                   kTownTune, (int)(sizeof kTownTune / sizeof kTownTune[0] / 2), kWaveTriangle, false});
}

// The lengths add up to 64 eighths, exactly the eight bars of the song. Changing one of them moves
// all later notes against the chords.
const int kBattleTune[] = {69, 2, 69, 2, 72, 2, 69, 2, 74, 4, 72, 4, 69, 2, 69, 2, 76, 2, 74, 2, 72, 8,
                           77, 2, 76, 2, 74, 2, 72, 2, 71, 4, 72, 4, 74, 8, 76, 8};
SynthBuffer MakeBattleTheme() {
  // The tempo gives bars of about 1.8 seconds and a song of about 14.5. The roots lie lower than
  // in the other two songs, and this one alone has drums.
  return MakeSong({132, 8, {45, 45, 41, 43, 45, 45, 41, 40}, {true, true, false, false, true, true, false, false},
                   kBattleTune, (int)(sizeof kBattleTune / sizeof kBattleTune[0] / 2), kWaveSquare, true});
}

// --- Interface sounds and effects (22050 Hz mono) --------------------------------------------

SynthBuffer Effect(double seconds) { return SynthNew(22050, 1, seconds); }

// The buffer is longer than the note, here 0.08 seconds for 0.02, which leaves time for the sound
// to die away; the other effects keep such a margin too.
SynthBuffer MakeFocus() {
  SynthBuffer b = Effect(0.08);
  SynthAdd(b, kWaveSine, kBlip, Note(0, 0.02, 1320, 0.5));
  return b;
}
// Two notes going up, 880 to 1320; the second starts at 0.06, shortly after the first has ended at
// 0.04.
SynthBuffer MakeDecision() {
  SynthBuffer b = Effect(0.2);
  SynthAdd(b, kWaveSine, kBlip, Note(0, 0.04, 880, 0.5));
  SynthAdd(b, kWaveSine, kBlip, Note(0.06, 0.06, 1320, 0.5));
  return b;
}
SynthBuffer MakeChange() {
  SynthBuffer b = Effect(0.06);
  SynthAdd(b, kWaveNoise, kHit, Note(0, 0.005, 0, 0.2));
  SynthAdd(b, kWaveSine, kBlip, Note(0, 0.01, 660, 0.4));
  return b;
}
// The timing of MakeDecision with falling notes, so that the two are told apart by direction.
SynthBuffer MakeCancel() {
  SynthBuffer b = Effect(0.2);
  SynthAdd(b, kWaveSine, kBlip, Note(0, 0.04, 660, 0.5));
  SynthAdd(b, kWaveSine, kBlip, Note(0.06, 0.06, 440, 0.5));
  return b;
}
// Three rising notes, each starting as the one before ends: at 0, 0.05 and 0.1 seconds.
SynthBuffer MakeMenu() {
  SynthBuffer b = Effect(0.3);
  const double notes[3] = {523.25, 659.25, 783.99};
  for (int i = 0; i < 3; ++i) SynthAdd(b, kWaveTriangle, kBlip, Note(i * 0.05, 0.05, notes[i], 0.45));
  return b;
}
// Two equal knocks 0.22 seconds apart, each a low falling sine with a click of noise on top.
SynthBuffer MakeKnock() {
  SynthBuffer b = Effect(0.6);
  for (int i = 0; i < 2; ++i) {
    SynthAdd(b, kWaveSine, kHit, Note(i * 0.22, 0.08, 140, 0.7, 0, -200));
    SynthAdd(b, kWaveNoise, kHit, Note(i * 0.22, 0.01, 0, 0.25));
  }
  return b;
}
// The notes last only 0.01 seconds, so the ringing comes from the envelope. The second bell starts
// at 0.25 while the first still sounds, and SynthLimit gets the sum of both.
SynthBuffer MakeChime() {
  SynthBuffer b = Effect(1.6);
  SynthAdd(b, kWaveBell, kBellEnv, Note(0, 0.01, 1046.5, 0.4));
  SynthAdd(b, kWaveBell, kBellEnv, Note(0.25, 0.01, 1568, 0.3));
  SynthLimit(b, 0.8, false);
  return b;
}
SynthBuffer MakeTick() {
  SynthBuffer b = Effect(0.04);
  SynthAdd(b, kWaveSquare, kHit, Note(0, 0.004, 2000, 0.35));
  return b;
}
// The notes start 0.1 seconds apart; the first three are short and the last is held for 0.35,
// ending at 0.65 of the 0.9 seconds.
SynthBuffer MakeFanfare() {
  SynthBuffer b = Effect(0.9);
  const int notes[4] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) SynthAdd(b, kWaveSquare, kLead, Note(i * 0.1, i == 3 ? 0.35 : 0.08, SynthMidi(notes[i]), 0.3));
  SynthLimit(b, 0.8, false);
  return b;
}
SynthBuffer MakeCoin() {
  SynthBuffer b = Effect(0.35);
  SynthAdd(b, kWaveSquare, kBlip, Note(0, 0.05, 988, 0.35));
  // This note has an envelope of its own because kBlip is made for very short sounds and would not
  // let it ring on.
  SynthAdd(b, kWaveSquare, {0.002, 0.2, 0.0, 0.05}, Note(0.06, 0.2, 1319, 0.35));
  return b;
}
// Both layers have the same envelope and length, so the noise and the tone swell and fade as one.
SynthBuffer MakeWind() {
  SynthBuffer b = Effect(2.5);
  SynthAdd(b, kWaveNoise, {0.8, 0.5, 0.6, 0.9}, Note(0, 1.3, 0, 0.08));
  SynthAdd(b, kWaveSine, {0.8, 0.5, 0.6, 0.9}, Note(0, 1.3, 220, 0.05, 0, 30));
  return b;
}

// --- The battle's effects: attacks, hits, spells and the trap ---------------------------------

SynthBuffer MakeSword() {  // a swish: noise sweeping down under a falling whistle
  SynthBuffer b = Effect(0.3);
  SynthAdd(b, kWaveNoise, {0.02, 0.15, 0.0, 0.05}, Note(0, 0.12, 0, 0.25));
  SynthAdd(b, kWaveSine, {0.01, 0.15, 0.0, 0.05}, Note(0, 0.15, 1800, 0.15, 0, -4000));
  return b;
}
SynthBuffer MakeHit(double pitch) {  // a thud and a crack
  SynthBuffer b = Effect(0.3);
  // The glide is tied to the pitch, 110 falling by -220 and 60 by -120, so the presets that call
  // this get the same shape at different heights.
  SynthAdd(b, kWaveSine, kHit, Note(0, 0.08, pitch, 0.7, 0, -pitch * 2));
  SynthAdd(b, kWaveNoise, kHit, Note(0, 0.03, 0, 0.35));
  return b;
}
SynthBuffer MakeBow() {  // the string's twang
  SynthBuffer b = Effect(0.4);
  SynthAdd(b, kWavePluck, kPluck, Note(0, 0.2, 196, 0.5, 0, -40));
  SynthAdd(b, kWaveNoise, kHit, Note(0, 0.01, 0, 0.2));
  return b;
}
SynthBuffer MakeCast() {  // a rising shimmer
  SynthBuffer b = Effect(0.8);
  // Each note is 1.25 times the one before: 440, 550, 687.5 and so on to about 1343.
  for (int i = 0; i < 6; ++i) SynthAdd(b, kWaveSine, kBlip, Note(i * 0.1, 0.08, 440 * std::pow(1.25, i), 0.3));
  return b;
}
SynthBuffer MakeHoly() {  // a bright chord of bells
  SynthBuffer b = Effect(1.4);
  // All three bells start at once and add up, hence the limit after them.
  for (int n : {76, 79, 84}) SynthAdd(b, kWaveBell, kBellEnv, Note(0, 0.01, SynthMidi(n), 0.25));
  SynthLimit(b, 0.8, false);
  return b;
}
SynthBuffer MakeHeal() {  // soft notes going up
  SynthBuffer b = Effect(1.0);
  const int notes[4] = {72, 76, 79, 84};
  // Starting every 0.15 seconds and lasting 0.3, each note overlaps the next, which makes the run
  // sound smooth.
  for (int i = 0; i < 4; ++i) SynthAdd(b, kWaveTriangle, kLead, Note(i * 0.15, 0.3, SynthMidi(notes[i]), 0.25));
  SynthLimit(b, 0.8, false);
  return b;
}
SynthBuffer MakeHarp() {  // a run of plucked strings
  SynthBuffer b = Effect(0.9);
  const int notes[5] = {67, 71, 74, 79, 83};
  // The strings start 0.07 seconds apart but last 0.3, so the first is still sounding when the
  // fifth comes in at 0.28.
  for (int i = 0; i < 5; ++i) SynthAdd(b, kWavePluck, kPluck, Note(i * 0.07, 0.3, SynthMidi(notes[i]), 0.3));
  return b;
}
SynthBuffer MakeSinging() {  // a short tune sung on a sine
  SynthBuffer b = Effect(1.2);
  const int notes[4] = {74, 77, 81, 79};
  // A step of 0.25 and a length of 0.24 leave almost no gap, so the notes join into one line.
  for (int i = 0; i < 4; ++i) SynthAdd(b, kWaveSine, kLead, Note(i * 0.25, 0.24, SynthMidi(notes[i]), 0.3));
  return b;
}
SynthBuffer MakeTrap() {  // a snap and a rattle
  SynthBuffer b = Effect(0.5);
  SynthAdd(b, kWaveSquare, kHit, Note(0, 0.02, 300, 0.4, 0, -200));
  // The rattle is four clicks at 0.05, 0.11, 0.17 and 0.23 seconds, after the snap at 0.
  for (int i = 0; i < 4; ++i) SynthAdd(b, kWaveNoise, kHit, Note(0.05 + i * 0.06, 0.01, 0, 0.2));
  return b;
}

}  // namespace

// The list is built at the first call and then kept until the program ends, so pointers into it
// stay valid. Several names may share a maker. Where MakeHit needs a pitch, a lambda without
// captures supplies it. The music entries have 0.3 as their number, all others 0.2.
const std::vector<SynthPreset>& SynthPresets() {
  static const std::vector<SynthPreset> presets = {
      {"#System_Focus", 0.2f, MakeFocus},     {"#System_Decision", 0.2f, MakeDecision},
      {"#System_Change", 0.2f, MakeChange},   {"#System_Cancel", 0.2f, MakeCancel},
      {"#System_Menu", 0.2f, MakeMenu},       {"QK_MAIN", 0.3f, MakeMainTheme},
      {"BGM_01", 0.3f, MakeTownTheme},        {"BGM_02", 0.3f, MakeBattleTheme},
      {"SE_001", 0.2f, MakeKnock},            {"SE_002", 0.2f, MakeChime},
      {"SE_003", 0.2f, MakeWind},             {"SE_104", 0.2f, MakeTick},
      {"SE_120", 0.2f, MakeFanfare},          {"SE_162", 0.2f, MakeCoin},
      {"SE_105", 0.2f, MakeKnock},  // the battle effects' sample of the configuration screen
      {"SE_SWORD", 0.2f, MakeSword},          {"SE_BOW", 0.2f, MakeBow},
      {"SE_HIT", 0.2f, [] { return MakeHit(110); }},
      {"SE_HIT2", 0.2f, [] { return MakeHit(70); }},
      {"SE_CAST", 0.2f, MakeCast},            {"SE_HOLY", 0.2f, MakeHoly},
      {"SE_WIND", 0.2f, MakeWind},            {"SE_HEAL", 0.2f, MakeHeal},
      {"SE_HARP", 0.2f, MakeHarp},            {"SE_SONG", 0.2f, MakeSinging},
      {"SE_TRAP", 0.2f, MakeTrap},
      // The effects the battle plays by number: the chest opened, its trap sprung, a unit's fall,
      // a pair formed, a chest touched, a summon, a unit covered, a unit hit.
      {"SE_005", 0.2f, MakeKnock},            {"SE_027", 0.2f, MakeTrap},
      {"SE_011", 0.2f, MakeTrap},             {"SE_100", 0.2f, [] { return MakeHit(60); }},
      {"SE_101", 0.2f, MakeChime},            {"SE_102", 0.2f, MakeTick},
      {"SE_107", 0.2f, MakeCast},             {"SE_109", 0.2f, [] { return MakeHit(140); }},
      {"SE_110", 0.2f, [] { return MakeHit(90); }},
  };
  return presets;
}

// Compares whole names, with upper and lower case distinct, and returns null for an unknown one.
// The result points into the shared list and must not be freed.
const SynthPreset* FindSynthPreset(const std::string& name) {
  for (const SynthPreset& p : SynthPresets())
    if (name == p.name) return &p;
  return nullptr;
}

// Makes a speech-like murmur of five syllables from a number, so that different seeds can sound
// like different speakers. The same seed gives the same pitches again.
SynthBuffer SynthVoiceTone(int seed) {
  SynthBuffer b = SynthNew(22050, 1, 1.2);
  // For seeds from 0 up this lies between 120 and 209: seed 1 gives 157, seed 2 gives 194, and
  // seed 3 wraps round to 141.
  const double base = 120 + (seed * 37) % 90;
  for (int syllable = 0; syllable < 5; ++syllable) {
    // The syllables start at 0.05, 0.25, 0.45, 0.65 and 0.85; the last one's 0.12 seconds end at
    // 0.97 of the 1.2.
    const double start = 0.05 + syllable * 0.2;
    // The sine moves the pitch by at most 8 percent either way, so a base of 157 stays between
    // about 144 and 170.
    const double pitch = base * (1 + 0.08 * std::sin(seed + syllable * 1.7));
    SynthAdd(b, kWaveSaw, {0.02, 0.08, 0.5, 0.05}, Note(start, 0.12, pitch, 0.35, 0, -40));
    // A quieter tone at 4, 5, 6, 4 and 5 times the pitch in turn, which gives neighbouring
    // syllables a different colour, much like changing vowels.
    SynthAdd(b, kWaveSine, {0.02, 0.08, 0.4, 0.05}, Note(start, 0.12, pitch * (4 + syllable % 3), 0.08));
  }
  SynthLimit(b, 0.7, true);
  return b;
}
