// The 36 streaming channels. Each owns a streaming buffer of four seconds, an Ogg decoder and a
// thread of its own that refills the buffer a quarter second at a time, stops it at the end of the
// data and runs volume fades in 25 ms ticks.
//
// The window's thread never takes a lock to talk to a channel. It waits, in 1 ms sleeps, until the
// channel's thread sits in its wait, marks the channel as held, writes the fields, sets an event and
// lets go; a channel's thread that wakes meanwhile waits until it is let go before it touches
// anything. All callers are on the window's thread.
#pragma once
#include <atomic>
#include <cstdint>

#include "sound/ogg_decoder.h"

struct SyncEvent;
struct SyncThread;

constexpr int kSoundChannelCount = 36;

// The channel's events, in the order of its wait (the lowest one set is served first).
enum SoundChannelEvent : int { kSoundEventNotify = 0, kSoundEventStop = 1, kSoundEventQuit = 2, kSoundEventCommand = 3 };
enum SoundChannelCommand : uint32_t { kSoundCommandNone = 0, kSoundCommandFadeIn = 1, kSoundCommandFadeOut = 2 };

// waitResult values besides the wait's own results.
constexpr int32_t kSoundChannelWaiting = -1;  // the thread sits in its wait
constexpr int32_t kSoundChannelHeld = -2;     // the window's thread is handling the channel

constexpr uint32_t kSoundFadeTickMs = 25;
constexpr uint32_t kSoundSegments = 16;

struct SoundChannel {
  SyncThread* thread;  // null when its creation failed
  SyncEvent* events[4];
  std::atomic<uint32_t> running;  // 1 while the thread's loop runs
  uint32_t waitTimeout;           // kSyncInfinite, or kSoundFadeTickMs while a fade runs
  OggDecoder decoder;             // its data is the sound file, owned by the channel while it plays
  PcmBuffer* buffer;              // null while the channel is idle
  uint32_t bufferBytes;           // kSoundSegments segments
  uint32_t segmentBytes;          // a quarter second
  uint32_t writePos;              // bytes handed to the buffer (wrapped to the buffer only when looping)
  uint32_t volume;                // 0..10000
  int32_t pan;
  uint32_t command;   // SoundChannelCommand
  uint32_t fadeArg;   // fade in: the target volume; fade out: 1 while the volume still falls
  uint32_t fadeStep;  // volume units per tick
  std::atomic<int32_t> waitResult;
  uint32_t setupBusy;  // 1 while a new play is being set up
};

extern SoundChannel gSoundChannels[kSoundChannelCount];

// Creates the events and threads of all channels; on failure ends what was started, reports it and
// returns 0.
int SoundThreadInitial();
// Ends every channel's thread (stopping what it plays) and frees its events.
void SoundThreadRelease();

// Plays a sound file (data, size bytes, a malloc'ed block) on the channel from its beginning, after
// stopping what the channel played. On success the channel owns the data and frees it when it stops;
// on failure (0) the caller still owns it.
int SoundChannelPlay(uint8_t* data, uint32_t size, int channel, uint32_t volume, int32_t pan, int loop);
// The same, starting silent and fading in to volume by step per tick.
int SoundChannelPlayFadeIn(uint8_t* data, uint32_t size, int channel, uint32_t volume, int32_t pan, int loop,
                           uint32_t step);
// Stops the channel and waits until its thread has let the stream go.
int SoundChannelStopWait(SoundChannel* channel);
int SoundChannelStop(int channel);
// Starts a fade-out by step per tick; the channel stops once silent. Nothing for an idle channel or
// one already fading out.
int SoundChannelFadeOut(int channel, uint32_t step);
void SoundChannelFadeOutAll();
int SoundChannelIsPlaying(int channel);
// Sets the volume of a playing channel; an idle channel keeps nothing (the next play sets it).
int SoundChannelSetVolume(int channel, uint32_t volume);
// The playing stream's length in whole seconds.
int SoundChannelLength(int channel, double* seconds);

// One fade tick: runs on the channel's thread (and in tests on a channel record of their own).
void SoundChannelFadeTick(SoundChannel* channel);
