/*
 * Writes and reads WAVE headers in memory. The writer lays down one fixed layout with the PCM
 * straight after it, while the parser accepts chunks in any order and returns a pointer into the
 * caller's image, which must outlive its use.
 */
#include "sound/wave_image.h"

#include <algorithm>
#include <cstring>

#include "base/byte_order.h"

// imageSize counts the header too and must be at least kWaveHeaderBytes, or the size fields wrap.
// For 2 channels, 44100 Hz and 2 bytes a sample, the block is 4 bytes and the rate 176400 bytes a
// second.
void WaveHeaderWrite(uint8_t* image, uint32_t imageSize, uint32_t channels, uint32_t rate,
                     uint32_t bytesPerSample) {
  std::memcpy(image, "RIFF", 4);
  StoreU32LE(image + 4, imageSize - 8);
  std::memcpy(image + 8, "WAVE", 4);
  std::memcpy(image + 12, "fmt ", 4);
  StoreU32LE(image + 16, 16);
  StoreU16LE(image + 20, kPcmFormatTag);
  StoreU16LE(image + 22, (uint16_t)channels);
  StoreU32LE(image + 24, rate);
  StoreU32LE(image + 28, rate * channels * bytesPerSample);
  StoreU16LE(image + 32, (uint16_t)(channels * bytesPerSample));
  StoreU16LE(image + 34, (uint16_t)(bytesPerSample * 8));
  std::memcpy(image + 36, "data", 4);
  StoreU32LE(image + 40, imageSize - kWaveHeaderBytes);
}

int WaveImageParse(const uint8_t* image, uint32_t imageSize, PcmFormat* format, const uint8_t** data,
                   uint32_t* dataSize) {
  *data = nullptr;
  *dataSize = 0;
  if (!image || imageSize < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0)
    return 0;
  // Computed in 64 bits so that a huge size in the file cannot wrap past the bounds checks.
  const uint64_t end = std::min<uint64_t>(8ull + LoadU32LE(image + 4), imageSize);
  const uint8_t* fmt = nullptr;
  for (uint64_t at = 12; at + 8 <= end;) {
    const uint32_t size = LoadU32LE(image + at + 4);
    const uint64_t body = at + 8;
    if (body + size > end) return 0;
    if (std::memcmp(image + at, "fmt ", 4) == 0 && size >= 16) fmt = image + body;
    if (std::memcmp(image + at, "data", 4) == 0) {
      *data = image + body;
      *dataSize = size;
    }
    // Odd chunks carry a pad byte: a 5-byte chunk at 12 has its body at 20 and its successor at
    // 26.
    at = body + size + (size & 1);
  }
  // The data outputs may already be set when this fails, so they count only with a result of 1.
  if (!fmt || !*data) return 0;
  format->formatTag = LoadU16LE(fmt);
  format->channels = LoadU16LE(fmt + 2);
  format->samplesPerSec = LoadU32LE(fmt + 4);
  format->avgBytesPerSec = LoadU32LE(fmt + 8);
  format->blockAlign = LoadU16LE(fmt + 12);
  format->bitsPerSample = LoadU16LE(fmt + 14);
  return 1;
}
