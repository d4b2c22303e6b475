// All 36 channels started, stopped, faded and changed from this thread as fast as it can go, while
// the mixer runs in the audio callback and each channel's thread refills and fades: the handshake
// must neither deadlock nor race (this program is built with ThreadSanitizer).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "ogg_encode.h"
#include "platform/clock.h"
#include "sound/dx_sound.h"
#include "sound/sound_channel.h"
#include "sound/sound_volume.h"
#include "synth.h"

namespace {

std::string Tone(double seconds, int rate, int channels, double freq) {
  SynthBuffer b = SynthNew(rate, channels, seconds);
  SynthAdd(b, kWaveSine, {0.001, 0, 1, 0.001}, {0, seconds, freq, 0.5, 0, 0});
  std::string ogg;
  EXPECT_TRUE(EncodeOggVorbis(SynthToPcm16(b), channels, rate, 0.1f, ogg));
  return ogg;
}

uint8_t* Copy(const std::string& s) {
  uint8_t* p = (uint8_t*)std::malloc(s.size());
  std::memcpy(p, s.data(), s.size());
  return p;
}

TEST(ChannelStress, EveryChannelDrivenInATightLoopEndsCleanly) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);  // mixing far faster than real time: many refills
  ASSERT_EQ(DxSoundInit(0), 1);
  const std::string streams[3] = {Tone(0.2, 22050, 1, 440), Tone(1.0, 44100, 2, 660), Tone(0.4, 11025, 1, 330)};

  uint32_t seed = 12345;
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  // A fixed number of calls, not a time: on a loaded machine each call may wait long for its
  // channel's thread, and the test must still do all of them.
  constexpr int kCalls = 600;
  int ops = 0;
  while (ops < kCalls) {
    const int c = (int)next(kSoundChannelCount);
    const std::string& s = streams[next(3)];
    double seconds;
    switch (next(7)) {
      case 0: {
        uint8_t* data = Copy(s);
        if (!SoundChannelPlay(data, (uint32_t)s.size(), c, 10000, 0, (int)next(2))) std::free(data);
        break;
      }
      case 1: {
        uint8_t* data = Copy(s);
        if (!SoundChannelPlayFadeIn(data, (uint32_t)s.size(), c, 9000, 0, 1, 50 + next(800))) std::free(data);
        break;
      }
      case 2:
        SoundChannelStop(c);
        break;
      case 3:
        SoundChannelFadeOut(c, 1 + next(900));
        break;
      case 4:
        SoundChannelSetVolume(c, next(10001));
        break;
      case 5:
        SoundChannelIsPlaying(c);
        SoundChannelLength(c, &seconds);
        break;
      default:
        if (next(20) == 0) SoundVolumeApply();
        break;
    }
    ++ops;
  }
  SoundChannelFadeOutAll();
  SleepMs(100);
  DxSoundRelease();  // every thread must come back from its wait and end
  for (const SoundChannel& ch : gSoundChannels) EXPECT_EQ(ch.thread, nullptr);
}

}  // namespace
