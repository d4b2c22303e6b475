#include "platform/sound_device.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "platform/sync.h"

// Every buffer of a device and its mixing state live under the device's lock, which the audio
// callback holds while it mixes. Buffer memory itself is written without the lock (behind the play
// cursor, as streaming needs); Lock and Unlock pass through the lock so that those writes are
// ordered with the mixer's reads, and while a region is locked the mixer plays silence for it
// instead of reading it: a refill that falls behind the cursor is heard as a gap, never as a
// half-written sound.

struct PcmNotification {
  uint32_t frame;  // the frame holding the notified byte
  SyncEvent* event;
};

struct PcmBuffer {
  SoundDevice* device;
  PcmFormat format;
  uint32_t flags;
  uint32_t bytes;
  uint32_t frames;
  int16_t* samples;
  bool playing;
  bool looping;
  uint64_t cursor;  // in frames, 32.32 fixed point
  uint32_t lockFrame;   // the locked region in frames (lockFrames 0: none)
  uint32_t lockFrames;
  int32_t volume;
  int32_t pan;
  int32_t gainLeft;  // 16.16 fixed point
  int32_t gainRight;
  std::vector<PcmNotification> notifications;
};

struct SoundDevice {
  std::mutex lock;
  bool manual = false;
  bool released = false;
  SDL_AudioDeviceID output = 0;
  PcmFormat format{};
  std::vector<PcmBuffer*> buffers;
  std::vector<int32_t> mix;
  std::vector<SyncEvent*> fired;
};

namespace {

std::atomic<bool> gManualMixing{false};

bool PlayableFormat(const PcmFormat& f) {
  return f.formatTag == kPcmFormatTag && (f.channels == 1 || f.channels == 2) && f.bitsPerSample == 16 &&
         f.blockAlign == f.channels * 2 && f.samplesPerSec >= 100 && f.samplesPerSec <= 200000;
}

// Hundredths of a decibel to a 16.16 factor; the bottom of the scale is silence.
int32_t GainOf(int32_t hundredthsOfDb) {
  if (hundredthsOfDb <= kPcmVolumeSilent) return 0;
  return (int32_t)std::lround(std::pow(10.0, hundredthsOfDb / 2000.0) * 65536.0);
}

void UpdateGains(PcmBuffer* b) {
  int32_t g = GainOf(b->volume);
  int32_t left = b->pan > 0 ? GainOf(-b->pan) : 65536;
  int32_t right = b->pan < 0 ? GainOf(b->pan) : 65536;
  b->gainLeft = (int32_t)(((int64_t)g * left) >> 16);
  b->gainRight = (int32_t)(((int64_t)g * right) >> 16);
}

void FreeDevice(SoundDevice* d) {
  if (d->output) SDL_CloseAudioDevice(d->output);
  d->output = 0;
  if (!d->manual) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  delete d;
}

// Mixes one buffer into the accumulator, advancing its cursor; notes the events whose frames it
// consumed.
void MixOne(SoundDevice* d, PcmBuffer* b, uint32_t frames) {
  const uint32_t n = b->frames;
  const int inCh = b->format.channels;
  const int outCh = d->format.channels;
  const uint64_t step = ((uint64_t)b->format.samplesPerSec << 32) / d->format.samplesPerSec;
  const int16_t* s = b->samples;
  const uint32_t rightOffset = inCh == 2 ? 1 : 0;
  const int64_t gl = b->gainLeft, gr = b->gainRight;
  const uint32_t lockFirst = b->lockFrame, lockFrames = b->lockFrames;
  int32_t* acc = d->mix.data();

  uint64_t cur = b->cursor;
  const uint32_t startFrame = (uint32_t)(cur >> 32);
  uint64_t consumed = 0;  // frames the cursor moved past, wraps included
  for (uint32_t i = 0; i < frames; ++i) {
    uint32_t f = (uint32_t)(cur >> 32);
    if (f >= n) {
      if (!b->looping) break;
      while (f >= n) {
        cur -= (uint64_t)n << 32;
        f -= n;
      }
    }
    uint32_t f1 = f + 1;
    if (f1 >= n) f1 = b->looping ? 0 : f;
    const int32_t frac = (int32_t)((cur >> 16) & 0xFFFF);
    int32_t l0 = 0, l1 = 0, r0 = 0, r1 = 0;
    if (!lockFrames || (f >= lockFirst ? f - lockFirst : f + n - lockFirst) >= lockFrames) {
      l0 = s[f * inCh];
      r0 = s[f * inCh + rightOffset];
    }
    if (!lockFrames || (f1 >= lockFirst ? f1 - lockFirst : f1 + n - lockFirst) >= lockFrames) {
      l1 = s[f1 * inCh];
      r1 = s[f1 * inCh + rightOffset];
    }
    const int64_t l = l0 + (((int64_t)(l1 - l0) * frac) >> 16);
    const int64_t r = r0 + (((int64_t)(r1 - r0) * frac) >> 16);
    if (outCh == 2) {
      acc[2 * i] += (int32_t)((l * gl) >> 16);
      acc[2 * i + 1] += (int32_t)((r * gr) >> 16);
    } else {
      acc[i] += (int32_t)((l * gl + r * gr) >> 17);
    }
    const uint64_t next = cur + step;
    consumed += (next >> 32) - (cur >> 32);
    cur = next;
  }
  if (!b->looping && (cur >> 32) >= n) {
    // Played once to its end: the cursor went no further than the last frame.
    consumed = std::min<uint64_t>(consumed, n - startFrame);
    b->playing = false;
    cur = 0;
  }
  b->cursor = cur;

  for (const PcmNotification& note : b->notifications) {
    uint32_t distance = note.frame >= startFrame ? note.frame - startFrame : note.frame + n - startFrame;
    if (distance < consumed) d->fired.push_back(note.event);
  }
}

void SDLCALL OutputCallback(void* user, Uint8* stream, int len) {
  SoundDevice* d = (SoundDevice*)user;
  SoundDeviceMix(d, (int16_t*)stream, (uint32_t)len / d->format.blockAlign);
}

}  // namespace

void SoundDeviceManualMixing(bool on) { gManualMixing = on; }

int SoundDeviceCreate(SoundDevice** device) {
  *device = nullptr;
  SoundDevice* d = new (std::nothrow) SoundDevice;
  if (!d) return 0;
  d->manual = gManualMixing;
  if (!d->manual) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      delete d;
      return 0;
    }
    // The dummy driver accepts everything and plays nothing: that is a machine without sound.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || SDL_strcasecmp(driver, "dummy") == 0) {
      FreeDevice(d);
      return 0;
    }
  }
  *device = d;
  return 1;
}

int SoundDeviceSetFormat(SoundDevice* d, const PcmFormat& format) {
  if (!d || !PlayableFormat(format)) return 0;
  if (d->output) {
    SDL_CloseAudioDevice(d->output);
    d->output = 0;
  }
  {
    std::lock_guard<std::mutex> hold(d->lock);
    d->format = format;
  }
  if (d->manual) return 1;
  SDL_AudioSpec want{};
  want.freq = (int)format.samplesPerSec;
  want.format = AUDIO_S16LSB;
  want.channels = (Uint8)format.channels;
  want.samples = 512;
  want.callback = OutputCallback;
  want.userdata = d;
  SDL_AudioSpec have{};
  d->output = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!d->output) return 0;
  SDL_PauseAudioDevice(d->output, 0);
  return 1;
}

void SoundDeviceRelease(SoundDevice* d) {
  if (!d) return;
  if (d->output) SDL_CloseAudioDevice(d->output);  // waits for a running callback
  d->output = 0;
  bool empty;
  {
    std::lock_guard<std::mutex> hold(d->lock);
    d->released = true;
    for (PcmBuffer* b : d->buffers) b->playing = false;
    empty = d->buffers.empty();
  }
  if (empty) FreeDevice(d);
}

void SoundDeviceMix(SoundDevice* d, int16_t* out, uint32_t frames) {
  std::lock_guard<std::mutex> hold(d->lock);
  if (!d->format.samplesPerSec) return;  // no format yet: nothing to mix into
  const uint32_t values = frames * d->format.channels;
  d->mix.assign(values, 0);
  d->fired.clear();
  for (PcmBuffer* b : d->buffers) {
    if (b->playing) MixOne(d, b, frames);
  }
  for (uint32_t i = 0; i < values; ++i) out[i] = (int16_t)std::clamp(d->mix[i], -32768, 32767);
  // Still under the lock: once a buffer is released, nothing sets its events any more, so their
  // owner may close them.
  for (SyncEvent* e : d->fired) SyncEventSet(e);
}

int PcmBufferCreate(SoundDevice* d, const PcmFormat& format, uint32_t bytes, uint32_t flags,
                    PcmBuffer** buffer) {
  *buffer = nullptr;
  if (!d || !PlayableFormat(format) || bytes < format.blockAlign || bytes > kPcmBufferMaxBytes) return 0;
  PcmBuffer* b = new (std::nothrow) PcmBuffer{};
  if (!b) return 0;
  b->samples = (int16_t*)std::calloc(bytes + 2, 1);
  if (!b->samples) {
    delete b;
    return 0;
  }
  b->device = d;
  b->format = format;
  b->flags = flags;
  b->bytes = bytes;
  b->frames = bytes / format.blockAlign;
  b->volume = kPcmVolumeFull;
  UpdateGains(b);
  std::lock_guard<std::mutex> hold(d->lock);
  if (d->released) {
    std::free(b->samples);
    delete b;
    return 0;
  }
  d->buffers.push_back(b);
  *buffer = b;
  return 1;
}

void PcmBufferRelease(PcmBuffer* b) {
  if (!b) return;
  SoundDevice* d = b->device;
  bool freeDevice;
  {
    std::lock_guard<std::mutex> hold(d->lock);
    d->buffers.erase(std::remove(d->buffers.begin(), d->buffers.end(), b), d->buffers.end());
    freeDevice = d->released && d->buffers.empty();
  }
  std::free(b->samples);
  delete b;
  if (freeDevice) FreeDevice(d);
}

int PcmBufferGetStatus(PcmBuffer* b, uint32_t* status) {
  if (!b || !status) return 0;
  std::lock_guard<std::mutex> hold(b->device->lock);
  uint32_t s = 0;
  if (b->playing) s |= kPcmStatusPlaying;
  if (b->playing && b->looping) s |= kPcmStatusLooping;
  *status = s;
  return 1;
}

int PcmBufferPlay(PcmBuffer* b, int loop) {
  if (!b) return 0;
  std::lock_guard<std::mutex> hold(b->device->lock);
  if (b->device->released) return 0;
  b->looping = loop != 0;
  b->playing = true;
  return 1;
}

int PcmBufferStop(PcmBuffer* b) {
  if (!b) return 0;
  std::lock_guard<std::mutex> hold(b->device->lock);
  b->playing = false;
  return 1;
}

int PcmBufferGetPosition(PcmBuffer* b, uint32_t* playByte) {
  if (!b || !playByte) return 0;
  std::lock_guard<std::mutex> hold(b->device->lock);
  *playByte = (uint32_t)(b->cursor >> 32) * b->format.blockAlign;
  return 1;
}

int PcmBufferSetPosition(PcmBuffer* b, uint32_t byteOffset) {
  if (!b || byteOffset >= b->bytes) return 0;
  std::lock_guard<std::mutex> hold(b->device->lock);
  b->cursor = (uint64_t)(byteOffset / b->format.blockAlign) << 32;
  return 1;
}

int PcmBufferSetVolume(PcmBuffer* b, int32_t hundredthsOfDb) {
  if (!b || !(b->flags & kPcmCtrlVolume) || hundredthsOfDb < kPcmVolumeSilent || hundredthsOfDb > kPcmVolumeFull)
    return 0;
  std::lock_guard<std::mutex> hold(b->device->lock);
  b->volume = hundredthsOfDb;
  UpdateGains(b);
  return 1;
}

int PcmBufferSetPan(PcmBuffer* b, int32_t pan) {
  if (!b || !(b->flags & kPcmCtrlPan) || pan < kPcmPanLeft || pan > kPcmPanRight) return 0;
  std::lock_guard<std::mutex> hold(b->device->lock);
  b->pan = pan;
  UpdateGains(b);
  return 1;
}

int PcmBufferLock(PcmBuffer* b, uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2,
                  uint32_t* bytes2) {
  if (!b || !part1 || !bytes1 || offset >= b->bytes || bytes == 0 || bytes > b->bytes) return 0;
  const uint32_t first = std::min(bytes, b->bytes - offset);
  if (first < bytes && (!part2 || !bytes2)) return 0;
  std::lock_guard<std::mutex> hold(b->device->lock);
  if (b->lockFrames) return 0;  // one region at a time
  const uint32_t align = b->format.blockAlign;
  b->lockFrame = offset / align;
  b->lockFrames = std::min(b->frames, (offset % align + bytes + align - 1) / align);
  uint8_t* base = (uint8_t*)b->samples;
  *part1 = base + offset;
  *bytes1 = first;
  if (part2) *part2 = first < bytes ? base : nullptr;
  if (bytes2) *bytes2 = bytes - first;
  return 1;
}

int PcmBufferUnlock(PcmBuffer* b) {
  if (!b) return 0;
  std::lock_guard<std::mutex> hold(b->device->lock);
  b->lockFrames = 0;
  return 1;
}

int PcmBufferSetNotifications(PcmBuffer* b, const uint32_t* offsets, SyncEvent* const* events, int count) {
  if (!b || !(b->flags & kPcmCtrlNotify) || count < 0) return 0;
  std::vector<PcmNotification> notes;
  for (int i = 0; i < count; ++i) {
    if (offsets[i] >= b->bytes || !events[i]) return 0;
    notes.push_back({offsets[i] / b->format.blockAlign, events[i]});
  }
  std::lock_guard<std::mutex> hold(b->device->lock);
  b->notifications = std::move(notes);
  return 1;
}
