// The whole road through the real output: playback by name, the channels' threads, the mixer in the
// audio callback and SDL's disk driver, whose file holds what a player would have heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/heap_block.h"
#include "base/pak_archive.h"
#include "base/system_config.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "sound/sound_channel.h"
#include "sound/sound_play.h"
#include "sound/sound_read.h"
#include "sound/system_sound.h"
#include "sound_fixtures.h"

namespace {

using soundtest::CapturedSound;
using soundtest::Peaks;
using soundtest::Strength;
using soundtest::TestArchive;
using soundtest::ToneOgg;

constexpr double kRate = 22050;  // the output's frames per second
constexpr size_t kWindow = 220;  // 10 ms

// Opens an archive of the demo game; the game target must have been built.
bool OpenDemoArchive(PakArchive* archive, const char* name) {
  const char* game = std::getenv("QK_GAME_DIR");
  if (!game) return false;
  const std::string path = std::string(game) + "/Pack/" + name;
  EXPECT_TRUE(PathIsFile(path.c_str())) << path << " is missing: build the game target first";
  CloseArchive(archive);
  return OpenArchive(archive, path.c_str()) == 1;
}

bool WaitUntilIdle(int channel, uint32_t ms) {
  const uint32_t start = ClockMs();
  while (SoundChannelIsPlaying(channel)) {
    if (ClockMs() - start > ms) return false;
    SleepMs(10);
  }
  return true;
}

struct Span {
  size_t first = 0, last = 0;  // frames
  bool any = false;
};
Span NonSilent(const std::vector<int16_t>& stereo) {
  Span s;
  for (size_t i = 0; i < stereo.size(); ++i) {
    if (stereo[i] == 0) continue;
    if (!s.any) s.first = i / 2;
    s.any = true;
    s.last = i / 2;
  }
  return s;
}

class SoundDevicePath : public ::testing::Test {
 protected:
  void SetUp() override {
    gSystemConfig = kSystemConfigDefaults;
    gBgmName[0] = 0;
    gBgmChannel = 0;
  }
  void TearDown() override {
    CloseArchive(&gSoundArchive);
    gSystemConfig = kSystemConfigDefaults;
  }
};

TEST_F(SoundDevicePath, TitleMusicPlaysFromTheSoundArchiveForItsLength) {
  if (!std::getenv("QK_GAME_DIR")) GTEST_SKIP() << "QK_GAME_DIR is not set";
  // Real time: faster, a busy machine could leave the channel's refills a whole ring behind.
  CapturedSound capture;
  ASSERT_TRUE(OpenDemoArchive(&gSoundArchive, "SOUND.pak"));
  uint8_t* data = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(SoundRead("QK_MAIN", &data, &size), 1);
  const std::string ogg((const char*)data, size);
  FreeBuffer(data);
  OggDecoder* d = (OggDecoder*)std::malloc(sizeof(OggDecoder));
  ASSERT_EQ(OggDecoderOpen(d, (const uint8_t*)ogg.data(), size, 0), 1);
  const double seconds = (double)d->totalBytes / d->format.avgBytesPerSec;
  OggDecoderClose(d);
  std::free(d);

  ASSERT_EQ(SoundBgmPlay("QK_MAIN", 0, 1), 1);
  EXPECT_TRUE(WaitUntilIdle(gBgmChannel, 120000));
  const std::vector<int16_t> out = capture.Stop();
  const Span span = NonSilent(out);
  ASSERT_TRUE(span.any) << "nothing was heard";
  EXPECT_NEAR((span.last - span.first + 1) / kRate, seconds, 0.15);
  double energy = 0;
  for (size_t i = 2 * span.first; i <= 2 * span.last; ++i) energy += (double)out[i] * out[i];
  EXPECT_GT(std::sqrt(energy / (2 * (span.last - span.first + 1))), 500.0) << "far too quiet";
}

TEST_F(SoundDevicePath, FadeOutReachesSilenceIn49Ticks) {
  gSystemConfig.bgmVolume = 155;  // music at 10000
  CapturedSound capture;          // real time: the fade's ticks are real time
  TestArchive sound(&gSoundArchive, {{"TONE.ogg", ToneOgg(8, 22050, 2, 440)}});
  ASSERT_EQ(SoundBgmPlay("TONE", 1, 1), 1);
  SleepMs(600);
  const uint32_t start = ClockMs();
  SoundBgmStop(0);
  EXPECT_TRUE(WaitUntilIdle(gBgmChannel, 60000));
  // 49 ticks of 25 ms after the first, then the stop. A busy machine makes ticks late, never early:
  // the lower bound is exact, the upper one only guards against a hang.
  const uint32_t took = ClockMs() - start;
  EXPECT_GE(took, 1200u);
  EXPECT_LT(took, 60000u);
  SleepMs(200);
  const std::vector<int> peaks = Peaks(capture.Stop(), kWindow);

  size_t on = 0;
  while (on < peaks.size() && peaks[on] == 0) ++on;
  ASSERT_LT(on + 20, peaks.size());
  const int steady = peaks[on + 20];
  size_t falling = on + 20;
  while (falling < peaks.size() && peaks[falling] > steady * 0.95) ++falling;
  size_t silent = falling;
  while (silent < peaks.size() && peaks[silent] > 0) ++silent;
  ASSERT_LT(silent, peaks.size()) << "never silent";
  // In what was heard, a fade and not a cut. (Its length there is not the wall's: on a busy machine
  // the output runs behind the wall's clock, while the ticks keep to it.)
  const double fade = (silent - falling) * kWindow / kRate;
  EXPECT_GT(fade, 0.05);
  for (size_t i = silent; i < peaks.size(); ++i) ASSERT_EQ(peaks[i], 0) << "sound after the fade";
}

TEST_F(SoundDevicePath, MusicCrossFadesBetweenItsTwoChannels) {
  gSystemConfig.bgmVolume = 155;
  CapturedSound capture;
  TestArchive sound(&gSoundArchive, {{"LOW.ogg", ToneOgg(6, 22050, 2, 440)}, {"HIGH.ogg", ToneOgg(6, 22050, 2, 660)}});
  const size_t begun = capture.Frames();
  ASSERT_EQ(SoundBgmPlay("LOW", 1, 1), 1);
  EXPECT_EQ(gBgmChannel, 1);
  EXPECT_TRUE(capture.WaitForFrames(begun + (size_t)(0.7 * kRate)));  // 0.7 s of the old music heard
  ASSERT_EQ(SoundBgmPlay("HIGH", 1, 0), 1);
  EXPECT_EQ(gBgmChannel, 0);
  // The old music fades out while the new one comes in; then 1.5 s of the new one alone.
  EXPECT_TRUE(WaitUntilIdle(1, 60000));
  EXPECT_TRUE(capture.WaitForFrames(capture.Frames() + (size_t)(1.5 * kRate)));
  EXPECT_EQ(SoundChannelIsPlaying(0), 1);
  const std::vector<int16_t> out = capture.Stop();
  const Span span = NonSilent(out);
  ASSERT_TRUE(span.any);

  const size_t tenth = 2205;
  std::vector<double> low, high;
  for (size_t at = span.first; at + tenth <= span.last; at += tenth) {
    low.push_back(Strength(out, at, tenth, 440));
    high.push_back(Strength(out, at, tenth, 660));
  }
  ASSERT_GT(low.size(), 20u);
  const double lowMax = *std::max_element(low.begin(), low.end());
  const double highMax = *std::max_element(high.begin(), high.end());
  EXPECT_GT(low[1], 10 * high[1]) << "first only the old music";
  EXPECT_GT(high[high.size() - 2], 10 * low[low.size() - 2]) << "at last only the new music";
  bool both = false;
  // Both above -34 dB at once: a cross-fade, not a cut (both run through -30 dB while they cross).
  for (size_t i = 0; i < low.size(); ++i) both |= low[i] > 0.02 * lowMax && high[i] > 0.02 * highMax;
  EXPECT_TRUE(both);
}

TEST_F(SoundDevicePath, LoopingStreamLoopsWithoutAGap) {
  // Real time: faster, a busy machine could leave the channel's refills a whole ring behind.
  CapturedSound capture;
  TestArchive sound(&gSoundArchive, {{"LOOP.ogg", ToneOgg(0.5, 22050, 2, 440)}});
  const size_t begun = capture.Frames();
  ASSERT_EQ(SoundBgmPlay("LOOP", 1, 1), 1);
  // Several seconds of output, many loops and more than one round of the four-second ring.
  EXPECT_TRUE(capture.WaitForFrames(begun + (size_t)(4.5 * kRate)));
  EXPECT_EQ(SoundChannelIsPlaying(gBgmChannel), 1);
  const std::vector<int16_t> out = capture.Stop();
  const std::vector<int> peaks = Peaks(out, kWindow);
  size_t on = 0;
  while (on < peaks.size() && peaks[on] == 0) ++on;
  size_t off = peaks.size();
  while (off > on && peaks[off - 1] == 0) --off;
  ASSERT_GT((off - on) * kWindow / kRate, 3.0) << "fewer than six loops were heard";
  const int steady = peaks[on + 5];
  for (size_t i = on + 1; i + 1 < off; ++i) ASSERT_GT(peaks[i], steady / 2) << "a gap at " << i * 10 << " ms";
}

TEST_F(SoundDevicePath, InterfaceSoundsPlayFromTheirStaticBuffers) {
  if (!std::getenv("QK_GAME_DIR")) GTEST_SKIP() << "QK_GAME_DIR is not set";
  CapturedSound capture(2);
  ASSERT_TRUE(OpenDemoArchive(&gSoundArchive, "SOUND.pak"));
  ASSERT_EQ(SoundSystemSeLoad(), 1);
  for (PcmBuffer* b : gSystemSeBuffers) EXPECT_NE(b, nullptr);
  SoundDecisionPlay();
  SleepMs(300);
  for (int c = 0; c < kSoundChannelCount; ++c) EXPECT_EQ(SoundChannelIsPlaying(c), 0) << c;
  SoundSystemSeRelease();
  const Span span = NonSilent(capture.Stop());
  ASSERT_TRUE(span.any) << "the decision sound was not heard";
  EXPECT_LT((span.last - span.first) / kRate, 0.25);
}

TEST_F(SoundDevicePath, AnInterfaceSoundThatIsMissingIsLeftOut) {
  CapturedSound capture(2);
  TestArchive sound(&gSoundArchive, {{"#System_Decision.ogg", ToneOgg(0.2, 22050, 2, 440)}});
  MessageBoxRecorderBegin(0);
  EXPECT_EQ(SoundSystemSeLoad(), 1);
  MessageBoxRecorderEnd();
  EXPECT_NE(gSystemSeBuffers[kSystemSeDecision], nullptr);
  EXPECT_EQ(gSystemSeBuffers[kSystemSeFocus], nullptr);
  SoundFocusPlay();  // nothing to play
  SoundDecisionPlay();
  SleepMs(300);
  SoundSystemSeRelease();
  EXPECT_TRUE(NonSilent(capture.Stop()).any) << "the sound that was there is played";
}

}  // namespace
