/*
 * Streams Ogg data through ring buffers, one thread per channel, with the window's thread steering
 * them by a handshake on waitResult. Play opens the decoder, fills the whole ring and starts it;
 * from then on a notification makes the channel's thread overwrite the segment just heard, until
 * the data is used up, a stop arrives or a fade reaches silence. Hold and LetGo bracket the
 * window's access to a channel's stream and fade fields, while the thread claims the channel by
 * swapping its wait result into the same variable. SoundThreadInitial must have succeeded before a
 * channel can play.
 */
#include "sound/sound_channel.h"

#include <cstdlib>
#include <cstring>

#include "base/error_message.h"
#include "platform/clock.h"
#include "platform/sync.h"
#include "sound/dx_sound.h"

SoundChannel gSoundChannels[kSoundChannelCount];

namespace {

// Below -30 dB a fade moves four times as fast: the rest is nearly inaudible.
constexpr uint32_t kFadeFastBelow = 7000;

// The unsigned cast turns a negative number into a huge one, so a single comparison refuses both
// -1 and 36.
SoundChannel* ChannelOf(int channel) {
  if ((unsigned)channel >= (unsigned)kSoundChannelCount) return nullptr;
  SoundChannel* ch = &gSoundChannels[channel];
  return ch->thread ? ch : nullptr;
}

// Run over all channels before the first event is created, so that SoundThreadRelease can clean up
// after a failure halfway through.
void ChannelClear(SoundChannel* ch) {
  ch->thread = nullptr;
  for (SyncEvent*& e : ch->events) e = nullptr;
  ch->running = 0;
  ch->waitTimeout = kSyncInfinite;
  std::memset(&ch->decoder, 0, sizeof ch->decoder);
  ch->buffer = nullptr;
  ch->bufferBytes = ch->segmentBytes = ch->writePos = ch->volume = 0;
  ch->pan = 0;
  ch->command = ch->fadeArg = ch->fadeStep = 0;
  ch->waitResult = 0;  // not waiting until the thread says so
  ch->setupBusy = 0;
}

// The window's side of the handshake: wait until the thread is parked in its wait, then hold the
// channel until Let go.
void Hold(SoundChannel* ch) {
  // Not reentrant: a second Hold before LetGo would spin here for good, since the value is then
  // Held and no longer Waiting.
  for (;;) {
    // Set afresh on each turn, because a failed exchange overwrites it with the value found; kept,
    // it could match the thread's own result and seize a channel at work.
    int32_t waiting = kSoundChannelWaiting;
    if (!ch->setupBusy && ch->waitResult.compare_exchange_strong(waiting, kSoundChannelHeld, std::memory_order_acquire))
      return;
    SleepMs(1);
  }
}

// Stores without checking, so only the holder may call it. The release order publishes the fields
// written meanwhile to the thread's exchange.
void LetGo(SoundChannel* ch) { ch->waitResult.store(kSoundChannelWaiting, std::memory_order_release); }

// The channel's stop, on its own thread (or on the window's thread while it holds the channel).
void StopStream(SoundChannel* ch) {
  if (ch->buffer) {
    PcmBufferStop(ch->buffer);
    PcmBufferRelease(ch->buffer);
    ch->buffer = nullptr;
    // The decoder reads straight from data, so it is closed before the block is freed.
    OggDecoderClose(&ch->decoder);
    std::free((void*)ch->decoder.data);
    ch->decoder.data = nullptr;
    ch->waitTimeout = kSyncInfinite;
    ch->command = kSoundCommandNone;
  }
  // Signals left from the ended stream would otherwise be served against the next one. Quit is not
  // reset, so a pending shutdown survives.
  SyncEventReset(ch->events[kSoundEventNotify]);
  SyncEventReset(ch->events[kSoundEventStop]);
  SyncEventReset(ch->events[kSoundEventCommand]);
}

// Refills the segment the play cursor has just left.
int Refill(SoundChannel* ch) {
  if (!ch->buffer || !SoundBufferRestore(&ch->buffer)) return 0;
  void* part1;
  void* part2;
  uint32_t bytes1, bytes2;
  if (!PcmBufferLock(ch->buffer, ch->writePos % ch->bufferBytes, ch->segmentBytes, &part1, &bytes1, &part2, &bytes2))
    return 0;
  // The second part exists only when the locked range runs over the end of the ring; it must be
  // read after the first to keep the PCM in order.
  int ok = OggDecoderRead(&ch->decoder, part1, bytes1) && (!part2 || OggDecoderRead(&ch->decoder, part2, bytes2));
  PcmBufferUnlock(ch->buffer);
  if (!ok) return 0;
  // Everything has been played: the segments behind the data held its faded end and silence.
  if (ch->decoder.ended && ch->decoder.totalBytes <= ch->writePos) {
    StopStream(ch);
    return 1;
  }
  // A stream played once keeps counting past bufferBytes, because the end test compares writePos
  // with totalBytes. With 44100-byte segments and 100000 bytes of data, refills at 0, 44100 and
  // 88200 go on and the one at 132300 stops.
  ch->writePos += ch->segmentBytes;
  if (ch->decoder.loop) ch->writePos %= ch->bufferBytes;
  return 1;
}

void ChannelThread(void* argument) {
  SoundChannel* ch = (SoundChannel*)argument;
  ch->waitTimeout = kSyncInfinite;
  ch->running = 1;
  while (ch->running) {
    ch->waitResult.store(kSoundChannelWaiting, std::memory_order_release);
    const int result = SyncWaitAny(ch->events, 4, ch->waitTimeout);
    // While the window's thread holds the channel, its fields are not ours.
    int32_t waiting = kSoundChannelWaiting;
    // Swapping the result in shuts Hold out until the loop comes round and stores Waiting again.
    while (!ch->waitResult.compare_exchange_weak(waiting, result, std::memory_order_acq_rel)) {
      // A failed exchange left Held here; without the reset the next try would match it and take
      // the channel from the window's thread.
      waiting = kSoundChannelWaiting;
      SleepMs(1);
    }
    switch (result) {
      case kSoundEventNotify:
        // A failed refill has to end the stream, as the looping ring would otherwise repeat its
        // old segments.
        if (!Refill(ch)) StopStream(ch);
        break;
      case kSoundEventStop:
        StopStream(ch);
        break;
      case kSoundEventQuit:
        StopStream(ch);
        ch->running = 0;
        break;
      case kSoundEventCommand:
        // Set before the tick, which may already reach its target and put the timeout back to
        // infinite.
        ch->waitTimeout = kSoundFadeTickMs;
        SoundChannelFadeTick(ch);
        break;
      case kSyncWaitTimeout:
        SoundChannelFadeTick(ch);
        break;
      default:
        break;
    }
  }
}

}  // namespace

void SoundChannelFadeTick(SoundChannel* ch) {
  if (!ch->buffer || ch->command == kSoundCommandNone) return;
  // Signed arithmetic: a step below zero must end the fade, not wrap round to a huge volume.
  const int64_t step = (int64_t)ch->fadeStep * (ch->volume < kFadeFastBelow ? 4 : 1);
  // With step 100, volume 7100 falls to 7000, then 6900, and from there by 400 a tick: 6500, 6100
  // and so on.
  int64_t volume = ch->volume;
  if (ch->command == kSoundCommandFadeIn) {
    volume += step;
    if (volume >= (int64_t)ch->fadeArg) {
      volume = ch->fadeArg;
      ch->waitTimeout = kSyncInfinite;
      ch->command = kSoundCommandNone;
    }
  } else if (ch->command == kSoundCommandFadeOut) {
    if (ch->fadeArg == 0) {  // silent since the last tick
      StopStream(ch);
      return;
    }
    volume -= step;
    // Reaching zero only marks the fade as finished through fadeArg; the stream is stopped on the
    // next tick, after the silent volume has been set.
    if (volume < 1) {
      ch->fadeArg = 0;
      volume = 0;
    }
  } else {
    return;
  }
  ch->volume = (uint32_t)volume;
  // The device counts down from full volume in hundredths of a decibel: 10000 becomes 0 and 7000
  // becomes -3000, which is -30 dB.
  PcmBufferSetVolume(ch->buffer, (int32_t)ch->volume - 10000);
}

int SoundThreadInitial() {
  for (SoundChannel& ch : gSoundChannels) ChannelClear(&ch);
  for (SoundChannel& ch : gSoundChannels) {
    // All four events must exist before the thread starts, since it waits on them straight away.
    for (SyncEvent*& e : ch.events) {
      e = SyncEventCreate();
      if (!e) goto failed;
    }
    ch.thread = SyncThreadStart(ChannelThread, &ch);
    if (!ch.thread) goto failed;
  }
  return 1;
failed:
  SoundThreadRelease();
  return ErrorMessage("SoundThreadInitial", "再生用スレッドのイニシャルに失敗しました。");
}

void SoundThreadRelease() {
  for (SoundChannel& ch : gSoundChannels) {
    if (ch.thread) {
      // Hold succeeds only after the thread has set running and reached its wait, so the loop on
      // running below cannot pass before the thread has begun.
      Hold(&ch);
      SyncEventSet(ch.events[kSoundEventQuit]);
      LetGo(&ch);
      while (ch.running) SleepMs(1);
      SyncThreadJoin(ch.thread);
      ch.thread = nullptr;
    }
    // Closed only after the join, when the thread can no longer be waiting on them.
    for (SyncEvent*& e : ch.events) {
      SyncEventClose(e);
      e = nullptr;
    }
  }
}

int SoundChannelStopWait(SoundChannel* ch) {
  if (!ch->thread) return 0;
  Hold(ch);
  if (!ch->buffer) {
    LetGo(ch);
    return 1;
  }
  // Set while held, so the stop cannot be left over for a stream started later.
  SyncEventSet(ch->events[kSoundEventStop]);
  LetGo(ch);
  // Polls under Hold, because buffer belongs to the thread between waits. On return the old
  // stream's data has been freed.
  for (;;) {
    SleepMs(1);
    Hold(ch);
    const bool stopped = ch->buffer == nullptr;
    LetGo(ch);
    if (stopped) return 1;
  }
}

int SoundChannelStop(int channel) {
  SoundChannel* ch = ChannelOf(channel);
  return ch ? SoundChannelStopWait(ch) : 0;
}

int SoundChannelPlay(uint8_t* data, uint32_t size, int channel, uint32_t volume, int32_t pan, int loop) {
  SoundChannel* ch = ChannelOf(channel);
  if (!ch) return 0;
  SoundChannelStopWait(ch);
  Hold(ch);
  ch->pan = pan;
  ch->volume = volume;
  ch->setupBusy = 1;
  // Stays 0 although the whole ring is filled below: the first notification reports segment 0 as
  // played, and that is the one to refill.
  ch->writePos = 0;
  int ok = OggDecoderOpen(&ch->decoder, data, size, loop ? 1 : 0);
  if (ok) {
    const PcmFormat& format = ch->decoder.format;
    ch->segmentBytes = format.avgBytesPerSec * 4 / kSoundSegments;
    // Whole frames only, or channels would swap at a segment border: 44100 bytes a second with
    // 4-byte frames gives 11025, cut to 11024.
    ch->segmentBytes -= ch->segmentBytes % format.blockAlign;
    ch->bufferBytes = kSoundSegments * ch->segmentBytes;
    ok = SoundStreamBufferCreate(format, ch->bufferBytes, &ch->buffer);
  }
  if (ok) {
    uint32_t offsets[kSoundSegments];
    SyncEvent* events[kSoundSegments];
    for (uint32_t i = 0; i < kSoundSegments; ++i) {
      // The last byte of each segment, such as 11023 and 22047 for 11024-byte segments. All share
      // one event, so the thread learns which segment is due from writePos alone.
      offsets[i] = ch->segmentBytes * (i + 1) - 1;
      events[i] = ch->events[kSoundEventNotify];
    }
    ok = PcmBufferSetNotifications(ch->buffer, offsets, events, (int)kSoundSegments);
  }
  if (ok) {
    void* part1;
    void* part2;
    uint32_t bytes1, bytes2;
    ok = PcmBufferLock(ch->buffer, 0, ch->bufferBytes, &part1, &bytes1, &part2, &bytes2);
    if (ok) {
      // A lock of the entire ring from offset 0 does not wrap, so the first part is all there is
      // to fill.
      ok = OggDecoderRead(&ch->decoder, part1, bytes1);
      PcmBufferUnlock(ch->buffer);
    }
  }
  // The buffer always loops as a ring; the end of the data is the thread's business.
  if (ok) ok = SoundBufferPlay(&ch->buffer, volume, pan, 1);
  if (!ok) {
    PcmBufferRelease(ch->buffer);
    ch->buffer = nullptr;
    OggDecoderClose(&ch->decoder);
    ch->decoder.data = nullptr;  // still the caller's
  }
  ch->setupBusy = 0;
  LetGo(ch);
  return ok;
}

int SoundChannelPlayFadeIn(uint8_t* data, uint32_t size, int channel, uint32_t volume, int32_t pan, int loop,
                           uint32_t step) {
  // Started at volume 0, so nothing is heard before the first fade tick raises it.
  if (!SoundChannelPlay(data, size, channel, 0, pan, loop)) return 0;
  SoundChannel* ch = &gSoundChannels[channel];
  Hold(ch);
  ch->command = kSoundCommandFadeIn;
  ch->fadeArg = volume;
  ch->fadeStep = step;
  SyncEventSet(ch->events[kSoundEventCommand]);
  LetGo(ch);
  return 1;
}

int SoundChannelFadeOut(int channel, uint32_t step) {
  SoundChannel* ch = ChannelOf(channel);
  if (!ch) return 0;
  Hold(ch);
  // A fade-in under way is replaced and falls from the volume it had reached. An idle channel
  // still returns 1.
  if (ch->buffer && ch->command != kSoundCommandFadeOut) {
    ch->command = kSoundCommandFadeOut;
    // Must not be 0 here, as the first tick would take that for silence and cut the sound.
    ch->fadeArg = 1;
    ch->fadeStep = step;
    SyncEventSet(ch->events[kSoundEventCommand]);
  }
  LetGo(ch);
  return 1;
}

void SoundChannelFadeOutAll() {
  for (int c = 0; c < kSoundChannelCount; ++c) SoundChannelFadeOut(c, 100);
}

int SoundChannelIsPlaying(int channel) {
  SoundChannel* ch = ChannelOf(channel);
  if (!ch) return 0;
  Hold(ch);
  // A channel fading out still counts as playing until its stream is stopped.
  const int playing = ch->decoder.data != nullptr;
  LetGo(ch);
  return playing;
}

int SoundChannelSetVolume(int channel, uint32_t volume) {
  SoundChannel* ch = ChannelOf(channel);
  if (!ch) return 0;
  Hold(ch);
  int ok = 1;
  if (ch->buffer) {
    ok = PcmBufferSetVolume(ch->buffer, (int32_t)volume - 10000);
    // A running fade goes on from this new value at its next tick.
    if (ok) ch->volume = volume;
  }
  LetGo(ch);
  return ok;
}

int SoundChannelLength(int channel, double* seconds) {
  SoundChannel* ch = ChannelOf(channel);
  if (!ch) return 0;
  Hold(ch);
  // An idle channel has no stream (and no rate to divide by).
  const uint32_t bytesPerSec = ch->decoder.data ? ch->decoder.format.avgBytesPerSec : 0;
  // Integer division drops the fraction: 1.5 seconds gives 1, and anything shorter than a second
  // gives 0. When no stream plays, *seconds is left untouched.
  if (bytesPerSec) *seconds = (double)(ch->decoder.totalBytes / bytesPerSec);
  LetGo(ch);
  return bytesPerSec != 0;
}
