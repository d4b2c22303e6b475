// TGA headers and run-length packets.
#include "graphics/gdi/tga_file.h"

#include <cstring>

#include "base/byte_order.h"

// Takes no length, so the caller must have all 18 header bytes at b.
void TgaReadHeader(const uint8_t* b, TgaHeader* h) {
  h->idLength = b[0];
  h->mapType = b[1];
  h->imageType = b[2];
  h->mapLength = LoadU16LE(b + 5);
  h->mapEntryBits = b[7];
  h->width = LoadU16LE(b + 12);
  h->height = LoadU16LE(b + 14);
  h->bpp = b[16];
  h->descriptor = b[17];
}

TgaPixelCoding TgaCoding(const TgaHeader& h) {
  if (h.imageType <= 3) return kTgaUncompressed;
  if (h.imageType >= 9 && h.imageType <= 11) return kTgaRunLength;
  return kTgaUnreadable;
}

bool TgaIsGrey(const TgaHeader& h) { return h.imageType == 3 || h.imageType == 11; }

// Rounds up to whole bytes: a 15-bit entry takes 2.
uint32_t TgaMapEntryBytes(const TgaHeader& h) { return h.mapType == 1 ? (h.mapEntryBits + 7) / 8 : 0; }

uint64_t TgaMapOffset(const TgaHeader& h) { return kTgaHeaderBytes + h.idLength; }

// With a 10-byte ID and 256 map entries of 24 bits, the pixels begin at 18 + 10 + 768 = 796.
uint64_t TgaPixelOffset(const TgaHeader& h) {
  return TgaMapOffset(h) + (uint64_t)h.mapLength * TgaMapEntryBytes(h);
}

size_t TgaUnpackRunLength(const uint8_t* src, size_t srcBytes, uint32_t pixelBytes, uint8_t* out, size_t pixels) {
  size_t in = 0, done = 0;
  while (done < pixels && in < srcBytes) {
    const uint8_t packet = src[in++];
    // The low seven bits hold the count less one: 0x83 repeats one pixel 4 times, 0x03 is followed
    // by 4 literal pixels.
    size_t count = (packet & 0x7F) + 1u;
    if (count > pixels - done) count = pixels - done;
    if (packet & 0x80) {  // one pixel repeated
      if (srcBytes - in < pixelBytes) break;
      for (size_t i = 0; i < count; ++i) std::memcpy(out + (done + i) * pixelBytes, src + in, pixelBytes);
      in += pixelBytes;
      done += count;
    } else {  // count pixels as they stand
      // Only whole pixels are copied; a trailing part of one is dropped and ends the unpacking.
      const size_t have = (srcBytes - in) / pixelBytes;
      const size_t take = count < have ? count : have;
      std::memcpy(out + done * pixelBytes, src + in, take * pixelBytes);
      in += take * pixelBytes;
      done += take;
      if (take < count) break;
    }
  }
  return done;
}

uint64_t TgaRunLengthMaxBytes(uint64_t pixels, uint32_t pixelBytes) { return pixels * (1ull + pixelBytes); }

// With 3-byte pixels a run packet takes 4 bytes, so 8 bytes give at most 256 pixels.
uint64_t TgaRunLengthMaxPixels(uint64_t srcBytes, uint32_t pixelBytes) { return 128 * (srcBytes / (1ull + pixelBytes)); }
