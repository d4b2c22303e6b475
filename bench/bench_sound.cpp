// The sound's hot paths beside what bounds them: the game's Ogg decoder against libvorbisfile's own
// decode loop over the same bytes, and one second of output mixed from all 36 channels.
#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ogg_encode.h"
#include "platform/sound_device.h"
#include "platform/sync.h"
#include "sound/dx_sound.h"
#include "sound/ogg_decoder.h"
#include "synth.h"

namespace {

// Thirty seconds of stereo 44.1 kHz music-like sound, encoded once.
const std::string& ThirtySeconds() {
  // The lambda runs at the first call only. Both decoders fetch the string before their timed
  // loops, so the encoding is not measured and they work on the same bytes.
  static const std::string ogg = [] {
    SynthBuffer b = SynthNew(44100, 2, 30);
    for (int i = 0; i < 120; ++i) {
      const double t = i * 0.25;
      // 120 notes a quarter of a second apart fill the 30 seconds. As 7 and 24 share no factor,
      // the pitch passes through all 24 steps from 57 to 80 before it repeats; i = 5 gives 57 + 35
      // % 24 = 68.
      SynthAdd(b, kWavePluck, {0.005, 0.2, 0.3, 0.1}, {t, 0.2, SynthMidi(57 + (i * 7) % 24), 0.2, (i % 5 - 2) / 2.5, 0});
      // Every eighth note, so every two seconds, a longer one is added; its pitch cycles through
      // 45, 53 and 49.
      if (i % 8 == 0) SynthAdd(b, kWaveTriangle, {0.3, 0.5, 0.6, 0.5}, {t, 1.6, SynthMidi(45 + i % 12), 0.15, 0, 0});
    }
    SynthAdd(b, kWaveNoise, {1, 1, 0.3, 1}, {0, 28, 0, 0.03, 0, 0});
    SynthLimit(b, 0.8, true);
    std::string out;
    EncodeOggVorbis(SynthToPcm16(b), 2, 44100, 0.4f, out);
    return out;
  }();
  return ogg;
}

void BM_OggDecode(benchmark::State& state) {
  const std::string& ogg = ThirtySeconds();
  // One block serves all passes; each pass opens the decoder in it afresh and closes it again.
  OggDecoder* d = (OggDecoder*)std::malloc(sizeof(OggDecoder));
  uint64_t bytes = 0;
  for (auto _ : state) {
    OggDecoderOpen(d, (const uint8_t*)ogg.data(), (uint32_t)ogg.size(), 0);
    int end = 0;
    while (!end) {
      end = OggDecoderDecode(d);
      // Counted before the end is tested, so that a last piece delivered together with the end
      // flag is included.
      bytes += d->pcmBytes;
      // Leaves the loop when a call yields no sound without reporting the end, which could
      // otherwise repeat forever.
      if (d->pcmBytes == 0) break;
      benchmark::DoNotOptimize(d->pcm[0]);
    }
    OggDecoderClose(d);
  }
  std::free(d);
  state.SetBytesProcessed((int64_t)bytes);
}
BENCHMARK(BM_OggDecode)->Unit(benchmark::kMillisecond);

// A read position over a string it does not own; the string must outlive it.
struct Memory {
  const std::string* data;
  size_t at;
};
// Follows fread's contract, as vorbisfile expects: it returns whole items, not bytes. With 100
// bytes left, a request for 4096 items of size 1 copies 100 and returns 100; the next returns 0,
// which means the end of the stream.
size_t MemRead(void* out, size_t size, size_t n, void* source) {
  Memory* m = (Memory*)source;
  const size_t bytes = std::min(size * n, m->data->size() - m->at);
  std::memcpy(out, m->data->data() + m->at, bytes);
  m->at += bytes;
  return size ? bytes / size : 0;
}

void BM_VorbisfileDecode(benchmark::State& state) {
  const std::string& ogg = ThirtySeconds();
  // Without a seek callback vorbisfile treats the source as unseekable, and without a close
  // callback ov_clear leaves it alone.
  const ov_callbacks callbacks = {MemRead, nullptr, nullptr, nullptr};  // a plain forward stream
  std::vector<char> pcm(4096);
  uint64_t bytes = 0;
  for (auto _ : state) {
    Memory m{&ogg, 0};
    OggVorbis_File vf;
    ov_open_callbacks(&m, &vf, nullptr, 0, callbacks);
    int section;
    long got;
    // The arguments ask for little-endian, 16-bit, signed samples. The loop ends on 0, the end of
    // the stream, and also on a negative error code.
    while ((got = ov_read(&vf, pcm.data(), (int)pcm.size(), 0, 2, 1, &section)) > 0) {
      bytes += (uint64_t)got;
      benchmark::DoNotOptimize(pcm[0]);
    }
    ov_clear(&vf);
  }
  state.SetBytesProcessed((int64_t)bytes);
}
BENCHMARK(BM_VorbisfileDecode)->Unit(benchmark::kMillisecond);

// 36 streaming buffers of the channels' shape (four seconds of 44.1 kHz stereo, sixteen
// notifications), all playing, mixed one second at a time in the audio callback's portions.
void BM_Mix36(benchmark::State& state) {
  // Set before the device is created and taken back only after its release, so the mode covers the
  // device's whole life.
  SoundDeviceManualMixing(true);
  SoundDevice* device = nullptr;
  SoundDeviceCreate(&device);
  SoundDeviceSetFormat(device, kSoundPrimaryFormat);
  const PcmFormat format = {kPcmFormatTag, 2, 44100, 176400, 4, 16};
  // A segment is 44100 bytes, a quarter of a second; sixteen make 705600 bytes, the four seconds.
  const uint32_t segment = 176400 / 4, bytes = 16 * segment;
  PcmBuffer* buffers[36];
  SyncEvent* notify = SyncEventCreate();  // set by the mixer; nobody waits on it here
  uint32_t offsets[16];
  SyncEvent* events[16];
  for (uint32_t i = 0; i < 16; ++i) {
    // The last byte of each segment: 44099, 88199 and so on up to 705599, the buffer's own last
    // byte.
    offsets[i] = segment * (i + 1) - 1;
    events[i] = notify;
  }
  for (int c = 0; c < 36; ++c) {
    PcmBufferCreate(device, format, bytes, kSoundBufferFlags, &buffers[c]);
    void *p1, *p2;
    uint32_t n1, n2;
    // The lock starts at 0 and spans exactly the buffer, so it does not wrap and the fill below
    // uses the first part alone.
    PcmBufferLock(buffers[c], 0, bytes, &p1, &n1, &p2, &n2);
    int16_t* s = (int16_t*)p1;
    // The step grows with c, so each channel gets a tone of its own.
    for (uint32_t i = 0; i < bytes / 2; ++i) s[i] = (int16_t)(3000 * std::sin(i * (0.01 + c * 0.001)));
    PcmBufferUnlock(buffers[c]);
    PcmBufferSetVolume(buffers[c], -(c * 100));
    // Runs from -3000 to 3000 in steps of 1000 and starts over every seven channels.
    PcmBufferSetPan(buffers[c], (c % 7 - 3) * 1000);
    PcmBufferSetNotifications(buffers[c], offsets, events, 16);
    PcmBufferPlay(buffers[c], 1);
  }
  std::vector<int16_t> out(512 * 2);
  for (auto _ : state) {
    // 22050 frames make 43 portions of 512 and a last one of 34, which the min cuts to size; out
    // holds 512 stereo frames.
    for (uint32_t done = 0; done < 22050; done += 512) SoundDeviceMix(device, out.data(), std::min(512u, 22050 - done));
    benchmark::DoNotOptimize(out[0]);
  }
  for (PcmBuffer* b : buffers) PcmBufferRelease(b);
  SoundDeviceRelease(device);
  SoundDeviceManualMixing(false);
  // Closed last, because the buffers were given this event for their notifications.
  SyncEventClose(notify);
}
BENCHMARK(BM_Mix36)->Unit(benchmark::kMillisecond);

}  // namespace
