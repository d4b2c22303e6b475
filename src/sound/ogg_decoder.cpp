#include "sound/ogg_decoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "base/byte_order.h"
#include "sound/wave_image.h"

namespace {

// A page header is 27 bytes plus its segment table; a page is taken when this much of it is there.
constexpr uint32_t kPageHeadBytes = 28;
constexpr uint8_t kPageFirst = 2, kPageLast = 4;  // header flags: beginning and end of a stream

// The low word of the granule position of the first link's last page. A chained file plays only its
// first link: its pages are those of the first page's serial number, up to its end-of-stream page or
// to where the next link begins. Bytes between pages are passed over as the page reader does.
int FirstLinkGranule(const uint8_t* data, uint32_t size, uint32_t serial, uint32_t* granule) {
  int found = 0;
  for (uint32_t at = 0; size >= kPageHeadBytes && at <= size - kPageHeadBytes;) {
    if (std::memcmp(data + at, "OggS", 4) != 0) {
      ++at;
      continue;
    }
    const uint8_t flags = data[at + 5];
    if (LoadU32LE(data + at + 14) == serial) {
      *granule = LoadU32LE(data + at + 6);
      found = 1;
      if (flags & kPageLast) break;
    } else if (found && (flags & kPageFirst)) {
      break;
    }
    const uint32_t segments = data[at + 26];
    uint64_t next = (uint64_t)at + 27 + segments;
    if (next > size) break;
    for (uint32_t i = 0; i < segments; ++i) next += data[at + 27 + i];
    at = (uint32_t)std::min<uint64_t>(next, size);
  }
  return found;
}

int Fail(OggDecoder* d) {
  OggDecoderClose(d);
  return 0;
}

}  // namespace

int16_t OggPcmSample(float sample) {
  double v = (double)sample * 26213.6;
  if (v >= 32767.0) return 32767;
  if (v <= -32768.0) return -32768;
  if (v != v) return 0;  // NaN from a damaged block
  return (int16_t)v;
}

int OggDecoderOpen(OggDecoder* d, const uint8_t* data, uint32_t size, uint32_t loop) {
  // Everything but the PCM room starts at zero; the room is written before it is read (pcmBytes
  // says how much of it holds sound), and clearing its third of a megabyte cost more than a short
  // sound's whole decode.
  std::memset(d, 0, offsetof(OggDecoder, pcm));
  const size_t pastPcm = offsetof(OggDecoder, pcm) + sizeof d->pcm;
  std::memset(reinterpret_cast<uint8_t*>(d) + pastPcm, 0, sizeof *d - pastPcm);
  if (!data || size == 0) return 0;
  ogg_sync_init(&d->sync);
  vorbis_info_init(&d->info);
  vorbis_comment_init(&d->comment);
  char* in = ogg_sync_buffer(&d->sync, (long)size);
  if (!in) return Fail(d);
  std::memcpy(in, data, size);
  ogg_sync_wrote(&d->sync, (long)size);

  // The identification header on the first page; the comment and codebook headers behind it, on as
  // many pages as they take (long ones are split).
  if (ogg_sync_pageout(&d->sync, &d->page) != 1) return Fail(d);
  const uint32_t serial = (uint32_t)ogg_page_serialno(&d->page);
  ogg_stream_init(&d->stream, (int)serial);
  if (ogg_stream_pagein(&d->stream, &d->page) != 0) return Fail(d);
  if (ogg_stream_packetout(&d->stream, &d->packet) != 1) return Fail(d);
  if (vorbis_synthesis_headerin(&d->info, &d->comment, &d->packet) < 0) return Fail(d);
  for (int headers = 1; headers < 3;) {
    const int got = ogg_stream_packetout(&d->stream, &d->packet);
    if (got < 0) return Fail(d);
    if (got == 1) {
      if (vorbis_synthesis_headerin(&d->info, &d->comment, &d->packet) < 0) return Fail(d);
      ++headers;
      continue;
    }
    if (ogg_sync_pageout(&d->sync, &d->page) != 1 || ogg_stream_pagein(&d->stream, &d->page) != 0) return Fail(d);
  }

  const uint64_t channels = (uint64_t)d->info.channels;
  const uint64_t bytesPerSec = (uint64_t)d->info.rate * channels * 2;
  // A second of PCM and the chunk that may overshoot it must fit the delivery buffer.
  if (channels == 0 || d->info.rate <= 0 || bytesPerSec + kOggChunkSamples * 2 > kOggPcmBytes) return Fail(d);
  if (vorbis_synthesis_init(&d->dsp, &d->info) != 0) return Fail(d);
  vorbis_block_init(&d->dsp, &d->block);

  d->format.formatTag = kPcmFormatTag;
  d->format.channels = (uint16_t)channels;
  d->format.samplesPerSec = (uint32_t)d->info.rate;
  d->format.avgBytesPerSec = (uint32_t)bytesPerSec;
  d->format.blockAlign = (uint16_t)(channels * 2);
  d->format.bitsPerSample = 16;

  uint32_t granule = 0;
  if (!FirstLinkGranule(data, size, serial, &granule)) return Fail(d);
  const uint64_t total = (uint64_t)granule * channels * 2;
  // No packet decodes to more than half a long block, and every packet takes at least a byte: a
  // length beyond that is a damaged page, which would keep a channel or a static buffer waiting.
  const uint64_t mostFrames = (uint64_t)size * (uint64_t)(vorbis_info_blocksize(&d->info, 1) / 2);
  if (total > 0xFFFFFFFFull || total > mostFrames * channels * 2) return Fail(d);
  d->totalBytes = (uint32_t)total;
  d->data = data;
  d->size = size;
  d->loop = loop;
  return 1;
}

int OggDecoderDecode(OggDecoder* d) {
  const uint32_t channels = d->format.channels;
  if (channels == 0) {  // never opened: nothing to decode
    d->readPos = d->pcmBytes = 0;
    return 1;
  }
  const uint32_t frameBytes = channels * 2;
  const uint32_t capacityFrames = kOggPcmBytes / frameBytes;
  const uint32_t chunkFrames = kOggChunkSamples / channels;
  int16_t* out = (int16_t*)d->pcm;
  uint32_t frames = 0;
  int end = 0;
  int result = -1;
  while (result < 0) {
    float** pcm;
    int ready;
    while ((ready = vorbis_synthesis_pcmout(&d->dsp, &pcm)) > 0) {
      const uint32_t take = std::min({(uint32_t)ready, chunkFrames, capacityFrames - frames});
      if (take == 0) break;
      int16_t* o = out + (size_t)frames * channels;
      for (uint32_t i = 0; i < take; ++i) {
        for (uint32_t c = 0; c < channels; ++c) *o++ = OggPcmSample(pcm[c][i]);
      }
      frames += take;
      vorbis_synthesis_read(&d->dsp, (int)take);
    }
    if (frames * frameBytes >= d->format.avgBytesPerSec || frames == capacityFrames) break;

    const int got = ogg_stream_packetout(&d->stream, &d->packet);
    if (got == 0) {
      // The page is used up: its end-of-stream mark ends the stream, else the next page follows.
      if (ogg_page_eos(&d->page)) {
        end = 1;
        break;
      }
      int page;
      while ((page = ogg_sync_pageout(&d->sync, &d->page)) < 0) {
      }
      if (page == 0) {  // the data ran out without an end-of-stream page
        end = 1;
        break;
      }
      if (ogg_stream_pagein(&d->stream, &d->page) != 0) result = 0;
      continue;
    }
    if (got < 0) continue;  // a hole in the data; the next packet goes on
    if (vorbis_synthesis(&d->block, &d->packet) == 0 && vorbis_synthesis_blockin(&d->dsp, &d->block) != 0)
      result = 0;
  }
  d->readPos = 0;
  d->pcmBytes = frames * frameBytes;
  return result == 0 ? 0 : end;
}

int OggDecoderRead(OggDecoder* d, void* destination, uint32_t length) {
  uint8_t* out = (uint8_t*)destination;
  if (d->ended) {
    std::memset(out, 0, length);
    return 1;
  }
  uint32_t written = 0;
  uint32_t writtenAtReopen = 0xFFFFFFFFu;
  while (written < length) {
    if (d->readPos < d->pcmBytes) {
      const uint32_t n = std::min(d->pcmBytes - d->readPos, length - written);
      std::memcpy(out + written, d->pcm + d->readPos, n);
      d->readPos += n;
      written += n;
      continue;
    }
    if (!d->exhausted) {
      // A decode that brings nothing (damaged data) counts as the end, so the channel never stalls.
      d->exhausted = OggDecoderDecode(d) || d->pcmBytes == 0;
      continue;
    }
    // The end of the stream. A looping stream starts again, unless it delivered nothing since it last
    // started (it would loop for ever).
    if (d->loop && written != writtenAtReopen) {
      const uint8_t* data = d->data;
      const uint32_t size = d->size;
      OggDecoderClose(d);
      if (!OggDecoderOpen(d, data, size, 1)) return 0;
      writtenAtReopen = written;
      continue;
    }
    // The last 100 ms written by this call fade out linearly; silence follows.
    const uint32_t n = std::min(written, d->format.avgBytesPerSec / 10);
    const uint32_t values = n / 2;
    uint8_t* tail = out + written - values * 2;
    for (uint32_t j = 0; j < values; ++j) {
      int16_t v;
      std::memcpy(&v, tail + 2 * j, 2);
      v = (int16_t)((int32_t)v * (int32_t)(values - j) / (int32_t)values);
      std::memcpy(tail + 2 * j, &v, 2);
    }
    std::memset(out + written, 0, length - written);
    d->ended = 1;
    return 1;
  }
  return 1;
}

void OggDecoderClose(OggDecoder* d) {
  ogg_stream_clear(&d->stream);
  vorbis_block_clear(&d->block);
  vorbis_dsp_clear(&d->dsp);
  vorbis_comment_clear(&d->comment);
  vorbis_info_clear(&d->info);
  ogg_sync_clear(&d->sync);
}

int OggDecodeToWave(const uint8_t* data, uint32_t size, uint8_t** image, uint32_t* imageSize) {
  *image = nullptr;
  *imageSize = 0;
  OggDecoder* d = (OggDecoder*)std::malloc(sizeof(OggDecoder));
  if (!d) return 0;
  if (!OggDecoderOpen(d, data, size, 0)) {
    std::free(d);
    return 0;
  }
  // No static buffer holds more than the device's largest; a longer image is of no use.
  const uint32_t total = d->totalBytes;
  uint8_t* wave = total <= kPcmBufferMaxBytes ? (uint8_t*)std::calloc((size_t)total + kWaveHeaderBytes, 1) : nullptr;
  if (!wave) {
    OggDecoderClose(d);
    std::free(d);
    return 0;
  }
  WaveHeaderWrite(wave, total + kWaveHeaderBytes, d->format.channels, d->format.samplesPerSec, 2);
  uint32_t written = 0;
  while (written < total) {
    const int end = OggDecoderDecode(d);
    const uint32_t n = std::min(d->pcmBytes, total - written);  // the last chunk may run past the end
    std::memcpy(wave + kWaveHeaderBytes + written, d->pcm, n);
    written += n;
    if (end || d->pcmBytes == 0) break;
  }
  OggDecoderClose(d);
  std::free(d);
  *image = wave;
  *imageSize = total + kWaveHeaderBytes;
  return 1;
}
