// Fixtures of the sound tests: streams made in code, archives holding them, and the sound device
// either mixed by hand or captured through SDL's disk driver.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/pak_archive.h"
#include "ogg_encode.h"
#include "platform/clock.h"
#include "platform/sound_device.h"
#include "sound/dx_sound.h"
#include "sound/ogg_decoder.h"
#include "sound/sound_channel.h"
#include "platform/sync.h"
#include "support/test_support.h"
#include "synth.h"

namespace soundtest {

// A sine tone as an Ogg Vorbis file.
inline std::string ToneOgg(double seconds, int rate, int channels, double freq, double amp = 0.5,
                           const OggEncodeOptions& options = OggEncodeOptions()) {
  SynthBuffer b = SynthNew(rate, channels, seconds);
  SynthAdd(b, kWaveSine, {0.0001, 0, 1, 0}, {0, seconds, freq, amp, 0, 0});
  std::string ogg;
  EXPECT_TRUE(EncodeOggVorbis(SynthToPcm16(b), channels, rate, 0.3f, ogg, options));
  return ogg;
}

// The whole stream's PCM, read without meeting its end (so nothing is faded).
inline std::string DecodeAll(const std::string& ogg) {
  OggDecoder* d = (OggDecoder*)std::malloc(sizeof(OggDecoder));
  std::string pcm;
  if (OggDecoderOpen(d, (const uint8_t*)ogg.data(), (uint32_t)ogg.size(), 0)) {
    pcm.resize(d->totalBytes);
    OggDecoderRead(d, pcm.data(), d->totalBytes);
    OggDecoderClose(d);
  }
  std::free(d);
  return pcm;
}

inline uint32_t TotalBytes(const std::string& ogg) {
  OggDecoder* d = (OggDecoder*)std::malloc(sizeof(OggDecoder));
  uint32_t total = 0;
  if (OggDecoderOpen(d, (const uint8_t*)ogg.data(), (uint32_t)ogg.size(), 0)) total = d->totalBytes;
  OggDecoderClose(d);
  std::free(d);
  return total;
}

// A heap copy for a channel, which frees what it has played.
inline uint8_t* HeapCopy(const std::string& s) {
  uint8_t* p = (uint8_t*)std::malloc(s.size() + 2);
  std::memcpy(p, s.data(), s.size());
  return p;
}

// An archive of the given entries, open in one of the game's archive objects while this lives.
struct TestArchive {
  qktest::TempDir dir;
  PakArchive* archive;
  TestArchive(PakArchive* target, const std::vector<PakSourceEntry>& entries) : archive(target) {
    const std::string path = dir.file("TEST.pak");
    EXPECT_EQ(WriteArchive(path.c_str(), entries), 1);
    CloseArchive(archive);
    EXPECT_EQ(OpenArchive(archive, path.c_str()), 1);
  }
  ~TestArchive() { CloseArchive(archive); }
};

// Waits until every channel's thread has taken what was handed to it (a notification, a stop, a
// command) and sits in its wait again, so that a test does not depend on how fast the machine
// schedules the threads. False after timeoutMs, a guard against a thread that never comes back.
inline bool WaitForChannelThreads(uint32_t timeoutMs = 60000) {
  const uint32_t start = ClockMs();
  for (;;) {
    bool caughtUp = true;
    for (SoundChannel& ch : gSoundChannels) {
      if (!ch.thread || !ch.running) continue;
      caughtUp &= ch.waitResult.load() == kSoundChannelWaiting;
      for (SyncEvent* e : ch.events) caughtUp &= !SyncEventIsSet(e);
    }
    if (caughtUp) return true;
    if (ClockMs() - start > timeoutMs) return false;
    SleepMs(1);
  }
}

// The game's device mixed by hand: the channel threads run, the output moves only on Mix.
struct ManualSound {
  ManualSound() {
    SoundDeviceManualMixing(true);
    EXPECT_EQ(DxSoundInit(0), 1);
  }
  ~ManualSound() {
    DxSoundRelease();
    SoundDeviceManualMixing(false);
  }
  // Mixes seconds of output a segment at a time, giving the channels' threads time to refill.
  std::vector<int16_t> Mix(double seconds) {
    const uint32_t frames = (uint32_t)std::lround(seconds * kSoundPrimaryFormat.samplesPerSec);
    std::vector<int16_t> out(frames * 2);
    for (uint32_t done = 0; done < frames;) {
      const uint32_t n = std::min<uint32_t>(frames - done, kSoundPrimaryFormat.samplesPerSec / 4);
      SoundDeviceMix(gDirectSound, out.data() + done * 2, n);
      done += n;
      EXPECT_TRUE(WaitForChannelThreads());
    }
    return out;
  }
};

// The game's device on SDL's disk driver: what was mixed lands in a file, read back after Stop.
// delayMs is the driver's pause per 512-frame callback (23 ms is real time; less runs faster).
struct CapturedSound {
  qktest::TempDir dir;
  std::string file;
  bool stopped = false;
  explicit CapturedSound(int delayMs = -1) : file(dir.file("capture.raw")) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    if (delayMs >= 0)
      setenv("SDL_DISKAUDIODELAY", std::to_string(delayMs).c_str(), 1);
    else
      unsetenv("SDL_DISKAUDIODELAY");
    EXPECT_EQ(DxSoundInit(0), 1);
  }
  // Stereo frames mixed so far (the driver writes as it goes).
  size_t Frames() const { return qktest::ReadHostFile(file).size() / 4; }
  // Waits until at least `frames` have been mixed; false after timeoutMs (a guard).
  bool WaitForFrames(size_t frames, uint32_t timeoutMs = 60000) const {
    const uint32_t start = ClockMs();
    while (Frames() < frames) {
      if (ClockMs() - start > timeoutMs) return false;
      SleepMs(10);
    }
    return true;
  }
  // Ends the device and gives the interleaved stereo samples it mixed.
  std::vector<int16_t> Stop() {
    if (!stopped) DxSoundRelease();
    stopped = true;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string raw = qktest::ReadHostFile(file);
    std::vector<int16_t> s(raw.size() / 2);
    std::memcpy(s.data(), raw.data(), s.size() * 2);
    return s;
  }
  ~CapturedSound() { Stop(); }
};

// The loudest sample of each window of frames frames (left channel).
inline std::vector<int> Peaks(const std::vector<int16_t>& stereo, size_t frames) {
  std::vector<int> peaks;
  for (size_t at = 0; at + frames * 2 <= stereo.size(); at += frames * 2) {
    int p = 0;
    for (size_t i = 0; i < frames; ++i) p = std::max(p, std::abs((int)stereo[at + 2 * i]));
    peaks.push_back(p);
  }
  return peaks;
}

// The strength of one frequency in a stretch of the left channel (Goertzel).
inline double Strength(const std::vector<int16_t>& stereo, size_t firstFrame, size_t frames, double freq) {
  const double w = 2 * M_PI * freq / kSoundPrimaryFormat.samplesPerSec;
  const double c = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (size_t i = 0; i < frames && 2 * (firstFrame + i) < stereo.size(); ++i) {
    const double s = stereo[2 * (firstFrame + i)] + c * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / (double)frames;
}

}  // namespace soundtest
