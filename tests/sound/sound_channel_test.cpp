/*
 * Drives the sound channels in two ways. The fade tests build a channel record of their own and
 * call the tick by hand, so the volume can be checked after each tick. The others go through the
 * numbered channels, which work by threads, and take the output from ManualSound or wait in real
 * time. A successful play takes over the heap copy it is given, while a failed one leaves it with
 * the caller. Where a device is needed, ManualSound is declared first, so that it outlives the
 * records that use it.
 */
#include "sound/sound_channel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/sync.h"
#include "sound/dx_sound.h"
#include "sound_fixtures.h"

namespace {

using soundtest::DecodeAll;
using soundtest::HeapCopy;
using soundtest::ManualSound;
using soundtest::ToneOgg;

// The left channel of the output.
std::vector<int16_t> Left(const std::vector<int16_t>& stereo) {
  std::vector<int16_t> l;
  for (size_t i = 0; i < stereo.size(); i += 2) l.push_back(stereo[i]);
  return l;
}

std::vector<int16_t> Samples(const std::string& pcm) {
  std::vector<int16_t> v(pcm.size() / 2);
  std::memcpy(v.data(), pcm.data(), v.size() * 2);
  return v;
}

// A channel record of the test's own, holding a stream, for driving fade ticks one by one.
struct FadeRecord {
  std::unique_ptr<SoundChannel> ch{new SoundChannel()};
  FadeRecord(uint32_t volume, uint32_t command, uint32_t fadeArg, uint32_t step) {
    // No channel thread stands behind this record, so it gets by hand what the ticks work on:
    // events, an open decoder and a stream buffer.
    for (SyncEvent*& e : ch->events) e = SyncEventCreate();
    const std::string ogg = ToneOgg(0.5, 22050, 1, 440);
    uint8_t* data = HeapCopy(ogg);
    EXPECT_EQ(OggDecoderOpen(&ch->decoder, data, (uint32_t)ogg.size(), 0), 1);
    EXPECT_EQ(SoundStreamBufferCreate(ch->decoder.format, 4000, &ch->buffer), 1);
    ch->volume = volume;
    ch->command = command;
    ch->fadeArg = fadeArg;
    ch->fadeStep = step;
    // Set as during a running fade, so that a test can see the last tick put it back to
    // kSyncInfinite.
    ch->waitTimeout = kSoundFadeTickMs;
  }
  ~FadeRecord() {
    // The fade-in test ends with its buffer still there, while the fade-out test has already let
    // the tick release it. The events are closed after this stop, not before it.
    if (ch->buffer) {  // not stopped by the test: stop it the channel's way
      ch->command = kSoundCommandFadeOut;
      ch->fadeArg = 0;
      SoundChannelFadeTick(ch.get());
    }
    for (SyncEvent* e : ch->events) SyncEventClose(e);
  }
};

TEST(SoundChannelFade, FadeOutFallsFourTimesFasterBelow7000AndStopsTheTickAfterSilence) {
  ManualSound sound;
  FadeRecord r(10000, kSoundCommandFadeOut, 1, 100);
  std::vector<uint32_t> after(1, 10000);  // after[t]: the volume after tick t
  for (int tick = 1; tick <= 49; ++tick) {
    SoundChannelFadeTick(r.ch.get());
    after.push_back(r.ch->volume);
  }
  // The step depends on the volume before the tick. Thirty steps of 100 lead to 7000, which itself
  // still falls by 100 to 6900; from there 17 steps of 400 reach 100 at tick 48.
  EXPECT_EQ(after[30], 7000u);
  EXPECT_EQ(after[31], 6900u);
  EXPECT_EQ(after[32], 6500u);
  EXPECT_EQ(after[48], 100u);
  EXPECT_EQ(after[49], 0u);  // 100 - 400 ends at 0, not wrapped round
  EXPECT_NE(r.ch->buffer, nullptr);
  // Silence and stop are separate ticks: after tick 49 the volume is 0 but the buffer still
  // exists, and this one releases it, lets go of the stream and clears the command.
  SoundChannelFadeTick(r.ch.get());  // tick 50
  EXPECT_EQ(r.ch->buffer, nullptr);
  EXPECT_EQ(r.ch->decoder.data, nullptr);
  EXPECT_EQ(r.ch->command, (uint32_t)kSoundCommandNone);
  EXPECT_EQ(r.ch->waitTimeout, kSyncInfinite);
}

TEST(SoundChannelFade, FadeInRisesFastToMinus30DbThenStopsAtItsTarget) {
  ManualSound sound;
  FadeRecord r(0, kSoundCommandFadeIn, 10000, 100);
  std::vector<uint32_t> after(1, 0);
  for (int tick = 1; tick <= 46; ++tick) {
    SoundChannelFadeTick(r.ch.get());
    after.push_back(r.ch->volume);
    if (tick < 46) { EXPECT_EQ(r.ch->command, (uint32_t)kSoundCommandFadeIn) << tick; }
  }
  // Seventeen steps of 400 reach 6800, which is still below 7000, so tick 18 adds another 400 and
  // gives 7200. From there 28 steps of 100 reach 10000 at tick 46.
  EXPECT_EQ(after[1], 400u);
  EXPECT_EQ(after[17], 6800u);
  EXPECT_EQ(after[18], 7200u);
  EXPECT_EQ(after[45], 9900u);
  EXPECT_EQ(after[46], 10000u);
  EXPECT_EQ(r.ch->command, (uint32_t)kSoundCommandNone);
  EXPECT_EQ(r.ch->waitTimeout, kSyncInfinite);
}

TEST(SoundChannel, StreamOnceStopsAtTheNotificationAfterItsLastBytes) {
  ManualSound sound;
  const std::string ogg = ToneOgg(1.1, 22050, 1, 440);
  ASSERT_EQ(SoundChannelPlay(HeapCopy(ogg), (uint32_t)ogg.size(), 30, 10000, 0, 0), 1);
  // The 1.1 s run out inside the fifth quarter-second. The channel still counts as playing at 1.25
  // s and stops at the following notification, at 1.5 s.
  for (int notification = 1; notification <= 6; ++notification) {
    sound.Mix(0.25);
    EXPECT_EQ(SoundChannelIsPlaying(30), notification < 6 ? 1 : 0) << "at notification " << notification;
  }
}

TEST(SoundChannel, LoopingStreamRepeatsWithoutAGap) {
  ManualSound sound;
  const std::string ogg = ToneOgg(0.3, 22050, 1, 440);
  const std::vector<int16_t> once = Samples(DecodeAll(ogg));
  ASSERT_EQ(SoundChannelPlay(HeapCopy(ogg), (uint32_t)ogg.size(), 4, 10000, 0, 1), 1);
  const std::vector<int16_t> out = Left(sound.Mix(6.0));  // past the four-second ring
  // 0.3 s is 6615 frames, so the 132300 frames mixed make 20 rounds, and frame 6615 must equal
  // frame 0 again.
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], once[i % once.size()]) << "frame " << i;
  EXPECT_EQ(SoundChannelIsPlaying(4), 1);
}

TEST(SoundChannel, PlayOnAPlayingChannelStartsTheNewStreamFromItsBeginning) {
  ManualSound sound;
  const std::string a = ToneOgg(3.0, 22050, 1, 440), b = ToneOgg(3.0, 22050, 1, 880);
  ASSERT_EQ(SoundChannelPlay(HeapCopy(a), (uint32_t)a.size(), 12, 10000, 0, 0), 1);
  sound.Mix(0.5);
  ASSERT_EQ(SoundChannelPlay(HeapCopy(b), (uint32_t)b.size(), 12, 10000, 0, 0), 1);
  // Taken right after the second play: any sound of the first stream left in the ring would show
  // in these 2205 frames.
  const std::vector<int16_t> out = Left(sound.Mix(0.1));
  const std::vector<int16_t> ref = Samples(DecodeAll(b));
  EXPECT_EQ(out, std::vector<int16_t>(ref.begin(), ref.begin() + out.size()));
}

TEST(SoundChannel, FadeOutTakesItsTicksOnceAndIgnoresASecondRequest) {
  ManualSound sound;
  // Eight seconds are far longer than the fade, so the channel does not go idle merely because its
  // stream ran out.
  const std::string ogg = ToneOgg(8.0, 22050, 1, 440);
  EXPECT_EQ(SoundChannelFadeOut(20, 100), 1);  // idle: nothing happens
  EXPECT_EQ(SoundChannelIsPlaying(20), 0);
  ASSERT_EQ(SoundChannelPlay(HeapCopy(ogg), (uint32_t)ogg.size(), 20, 10000, 0, 0), 1);
  // The clock is read before the request, so a delay between the two cannot make the fade look
  // shorter than it was.
  const uint32_t start = ClockMs();
  ASSERT_EQ(SoundChannelFadeOut(20, 100), 1);
  ASSERT_EQ(SoundChannelFadeOut(20, 5000), 1);  // already fading: the first fade goes on
  while (SoundChannelIsPlaying(20) && ClockMs() - start < 60000) SleepMs(5);
  const uint32_t took = ClockMs() - start;
  // 49 ticks of 25 ms after the first, which comes at once; then the stop. (A busy machine makes the
  // ticks late, never early: only the lower bound is exact, the upper one guards against a hang.)
  EXPECT_GE(took, 1200u);
  EXPECT_LT(took, 60000u);
  EXPECT_EQ(SoundChannelIsPlaying(20), 0);
}

TEST(SoundChannel, IdleChannelKeepsNoVolumeAndHasNoLength) {
  ManualSound sound;
  gSoundChannels[7].volume = 1234;
  // The call answers 1 although the channel is idle, but the stored volume stays as it was.
  EXPECT_EQ(SoundChannelSetVolume(7, 5000), 1);
  EXPECT_EQ(gSoundChannels[7].volume, 1234u);
  double seconds = -1;
  EXPECT_EQ(SoundChannelLength(7, &seconds), 0);

  const std::string ogg = ToneOgg(3.7, 22050, 2, 440);
  ASSERT_EQ(SoundChannelPlay(HeapCopy(ogg), (uint32_t)ogg.size(), 7, 9000, 0, 0), 1);
  EXPECT_EQ(SoundChannelLength(7, &seconds), 1);
  // The length comes in whole seconds: 3.7 is cut to 3, not rounded to 4.
  EXPECT_EQ(seconds, 3.0);
  EXPECT_EQ(SoundChannelSetVolume(7, 8000), 1);
  EXPECT_EQ(gSoundChannels[7].volume, 8000u);
  EXPECT_EQ(SoundChannelStop(7), 1);
  EXPECT_EQ(SoundChannelIsPlaying(7), 0);
}

TEST(SoundChannel, NumbersOutsideThePlanAndChannelsWithoutThreadsAnswerZero) {
  // An array on the stack: a play refused for its channel number must not take it over and free
  // it.
  uint8_t dummy[4] = {};
  double seconds;
  for (int c : {36, -1, 100}) {
    EXPECT_EQ(SoundChannelPlay(dummy, 4, c, 10000, 0, 0), 0);
    EXPECT_EQ(SoundChannelStop(c), 0);
    EXPECT_EQ(SoundChannelFadeOut(c, 100), 0);
    EXPECT_EQ(SoundChannelIsPlaying(c), 0);
    EXPECT_EQ(SoundChannelSetVolume(c, 100), 0);
    EXPECT_EQ(SoundChannelLength(c, &seconds), 0);
  }
  // Without a device no channel has a thread.
  EXPECT_EQ(SoundChannelStop(0), 0);
  EXPECT_EQ(SoundChannelFadeOut(0, 100), 0);
}

TEST(SoundChannel, FailedPlayLeavesTheDataWithTheCaller) {
  ManualSound sound;
  std::string junk(1000, 'j');
  uint8_t* data = HeapCopy(junk);
  // The bytes are no Ogg stream, so the play fails. The block can be read and freed below because
  // the channel did not keep it.
  EXPECT_EQ(SoundChannelPlay(data, (uint32_t)junk.size(), 3, 10000, 0, 0), 0);
  EXPECT_EQ(SoundChannelIsPlaying(3), 0);
  EXPECT_EQ(data[0], 'j');  // still ours, untouched
  std::free(data);
}

}  // namespace
