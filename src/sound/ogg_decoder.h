// One Ogg Vorbis stream decoded from memory into 16-bit PCM: piece by piece for a streaming channel,
// or whole into a RIFF/WAVE image for a static buffer.
#pragma once
#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <cstdint>

#include "platform/sound_device.h"

// Room for decoded PCM waiting to be delivered: one second of any stream that may be opened plus the
// last chunk taken from the decoder.
constexpr uint32_t kOggPcmBytes = 352800;
// The most the decoder converts at one time (samples over all channels).
constexpr uint32_t kOggChunkSamples = 4096;

struct OggDecoder {
  const uint8_t* data;  // the Ogg file (not owned)
  uint32_t size;
  uint32_t totalBytes;  // PCM length of the stream (of its first link): last granule x channels x 2
  PcmFormat format;     // 16-bit PCM in the stream's channels and rate
  uint32_t ended;       // the stream's data has been delivered completely; only silence follows
  uint32_t exhausted;   // decoding reached the end of the stream
  uint32_t loop;        // start again from the beginning at the end
  uint8_t pcm[kOggPcmBytes];
  uint32_t readPos;  // delivery position in pcm
  uint32_t pcmBytes;  // valid bytes in pcm
  ogg_sync_state sync;
  ogg_stream_state stream;
  ogg_page page;
  ogg_packet packet;
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
};

// Opens the stream held in data (size bytes; the decoder keeps the pointer). Fails for a file that
// does not begin with the three Vorbis headers, a stream whose second of PCM would not fit pcm, or a
// length that the file could not hold. A failed open leaves nothing to close.
int OggDecoderOpen(OggDecoder* decoder, const uint8_t* data, uint32_t size, uint32_t loop);
// Decodes about one second into pcm (readPos 0, pcmBytes what was made). Returns 1 when the end of
// the stream was reached, 0 otherwise (also after a damaged page or block).
int OggDecoderDecode(OggDecoder* decoder);
// Fills exactly length bytes: the stream's PCM, then, at its end, the beginning again (looping) or
// the last 100 ms faded out and silence. 0 only when a looping stream cannot be reopened.
int OggDecoderRead(OggDecoder* decoder, void* destination, uint32_t length);
void OggDecoderClose(OggDecoder* decoder);

// One decoded float sample as stored: 0.8 of full scale, truncated, clamped to 16 bits.
int16_t OggPcmSample(float sample);

// Decodes a whole stream into a new RIFF/WAVE image (44-byte header, then the PCM). The caller owns
// the image (free). On failure (also for a stream longer than a sound buffer can hold) *image stays
// null.
int OggDecodeToWave(const uint8_t* data, uint32_t size, uint8_t** image, uint32_t* imageSize);
