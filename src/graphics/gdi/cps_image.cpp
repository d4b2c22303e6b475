// The CPS decoder and the payload scrambling it shares with the encoder.
#include "graphics/gdi/cps_image.h"

#include <cstdlib>
#include <cstring>

#include "base/byte_order.h"
#include "base/format_keys.h"

namespace {

constexpr uint32_t kScrambleMin = 776;
constexpr uint32_t kRawHead = 128;  // method 3: bytes stored ahead of the stream

struct ScramblePlaces {
  uint32_t xorByte;
  uint32_t swap[4];
};

ScramblePlaces PlacesFor(uint32_t dataSize) {
  const FormatKeys& k = GetFormatKeys();
  ScramblePlaces p;
  p.xorByte = dataSize - 1 - (k.cpsXorPos & 0xFF);
  for (int i = 0; i < 4; ++i)
    p.swap[i] = 8 + (uint32_t)(((uint64_t)(dataSize - 8) * (k.cpsSwap[i] & 0xFFFF)) >> 16);
  return p;
}

void Swap(uint8_t* d, uint32_t a, uint32_t b) {
  uint8_t t = d[a];
  d[a] = d[b];
  d[b] = t;
}

void XorWord(uint8_t* d, uint32_t byteIndex) { StoreU32LE(d + 4, LoadU32LE(d + 4) ^ d[byteIndex]); }

// Reads the stream from a byte offset; reading past the end sets `overrun` and gives 0 bits.
struct BitReader {
  const uint8_t* data;
  uint32_t size;
  uint32_t pos;
  uint32_t bit;
  bool overrun;

  uint32_t Bit() {
    if (pos >= size) {
      overrun = true;
      return 0;
    }
    uint32_t b = (data[pos] >> bit) & 1;
    if (++bit == 8) {
      bit = 0;
      ++pos;
    }
    return b;
  }
  uint32_t Field(int n) {
    uint32_t v = 0;
    while (n--) v = (v << 1) | Bit();
    return v;
  }
};

bool DecodeRuns(BitReader& in, uint8_t* out, uint32_t size) {
  uint32_t o = 0;
  while (o < size && !in.overrun) {
    uint32_t count = in.Field(4) + 1;
    if (in.Bit()) {
      for (uint32_t i = 0; i < count && o < size; ++i) out[o++] = (uint8_t)in.Field(8);
    } else {
      uint8_t v = (uint8_t)in.Field(8);
      for (uint32_t i = 0; i < count && o < size; ++i) out[o++] = v;
    }
  }
  return !in.overrun;
}

bool DecodeWords(const uint8_t* data, BitReader& in, uint8_t* out, uint32_t size) {
  uint16_t table[16];
  for (int i = 0; i < 16; ++i) table[i] = LoadU16LE(data + 4 + 2 * i);
  if (size) out[size - 1] = data[36];
  for (uint32_t i = 0; i < size / 2 && !in.overrun; ++i) {
    uint32_t word;
    if (in.Bit()) {
      word = in.Field(16);
    } else {
      uint32_t zeros = 0;
      while (zeros < 15 && !in.Bit()) ++zeros;
      word = table[zeros];
    }
    StoreU16LE(out + 2 * i, (uint16_t)word);
  }
  return !in.overrun;
}

bool DecodeBackRefs(BitReader& in, uint8_t* out, uint32_t size) {
  uint32_t o = kRawHead;
  while (o < size && !in.overrun) {
    if (in.Bit()) {
      uint32_t distance = in.Field(7) + 1;
      uint32_t length = in.Field(4) + 2;
      if (in.overrun || distance > o) return false;
      for (uint32_t i = 0; i < length && o < size; ++i, ++o) out[o] = out[o - distance];
    } else {
      out[o++] = (uint8_t)in.Field(8);
    }
  }
  return !in.overrun;
}

}  // namespace

void CpsUnscramblePayload(uint8_t* data, uint32_t dataSize) {
  if (!data || dataSize < kScrambleMin) return;
  ScramblePlaces p = PlacesFor(dataSize);
  XorWord(data, p.xorByte);
  Swap(data, p.swap[0], p.swap[1]);
  Swap(data, p.swap[2], p.swap[3]);
}

void CpsScramblePayload(uint8_t* data, uint32_t dataSize) {
  if (!data || dataSize < kScrambleMin) return;
  ScramblePlaces p = PlacesFor(dataSize);
  Swap(data, p.swap[2], p.swap[3]);
  Swap(data, p.swap[0], p.swap[1]);
  XorWord(data, p.xorByte);
}

int CpsDecode(void* data, uint32_t dataSize, void** out, uint32_t* outSize) {
  if (outSize) *outSize = 0;
  if (!out || !outSize) return 0;
  if (*out) {
    free(*out);
    *out = nullptr;
    return 0;
  }
  if (!data || dataSize < 4) return 0;
  uint8_t* d = (uint8_t*)data;
  uint32_t stored = LoadU32LE(d);
  uint32_t method = stored >> 28;
  // A method this decoder does not know gives no picture, and says so like every other container it
  // cannot read: a success with nothing in *out would send the callers on with no image to load.
  if (method > 3) return 0;
  uint32_t header = stored ^ GetFormatKeys().cpsKey;
  if (header >> 28 != method) return 0;
  uint32_t size = header & 0x0FFFFFFF;

  // The declared size must be one the payload can hold: stored bytes one for one, and the streams
  // at most 17 bytes for 12 bits (plus method 3's raw head).
  uint64_t payload = dataSize - 4;
  uint64_t limit = method == 0 ? payload : kRawHead + 17 + payload * 8 * 17 / 12;
  if (size > limit) return 0;
  if (method == 2 && dataSize < 38) return 0;
  if (method == 3 && dataSize < 4 + (size < kRawHead ? size : kRawHead)) return 0;

  uint8_t* block = (uint8_t*)malloc(size ? size : 1);
  if (!block) return 0;
  CpsUnscramblePayload(d, dataSize);
  bool ok = true;
  BitReader in = {d, dataSize, 4, 0, false};
  switch (method) {
    case 0: memcpy(block, d + 4, size); break;
    case 1: ok = DecodeRuns(in, block, size); break;
    case 2:
      in.pos = 38;
      ok = DecodeWords(d, in, block, size);
      break;
    default:
      memcpy(block, d + 4, size < kRawHead ? size : kRawHead);
      in.pos = 4 + kRawHead;
      if (size > kRawHead) ok = DecodeBackRefs(in, block, size);
      break;
  }
  if (!ok) {
    free(block);
    return 0;
  }
  *out = block;
  *outSize = size;
  return 1;
}
