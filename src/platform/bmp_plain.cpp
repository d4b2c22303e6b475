// BMP headers, and paletted BMP files (1, 4 or 8 bits a pixel) rewritten as the plain file the image
// decoder reads whole: a header it knows, a colour table for every index, unpacked rows.
#include <cstring>

#include "platform/d3dx_internal.h"

namespace {

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2;
constexpr uint32_t kFileHeader = 14, kCoreHeader = 12, kInfoHeader = 40;
constexpr uint32_t kMaxSide = 4096;  // no texture is larger; a forged header asks for no more

uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

int BmpReadHeader(const uint8_t* p, uint32_t size, BmpHeader* h) {
  if (size < kFileHeader + kCoreHeader || p[0] != 'B' || p[1] != 'M') return 0;
  *h = {};
  h->pixelOffset = U32(p + 10);
  h->infoSize = U32(p + 14);
  if (h->infoSize == kCoreHeader) {
    h->width = U16(p + 18);
    h->height = U16(p + 20);
    h->planes = U16(p + 22);
    h->bpp = U16(p + 24);
    return 1;
  }
  if (h->infoSize < kInfoHeader || size < kFileHeader + kInfoHeader) return 0;
  h->width = U32(p + 18);
  h->height = static_cast<int32_t>(U32(p + 22));
  h->planes = U16(p + 26);
  h->bpp = U16(p + 28);
  h->compression = U32(p + 30);
  h->coloursUsed = U32(p + 46);
  return 1;
}

int BmpMakePlain(const uint8_t* p, uint32_t size, std::vector<uint8_t>* out) {
  BmpHeader h;
  if (!BmpReadHeader(p, size, &h) || (h.bpp != 1 && h.bpp != 4 && h.bpp != 8)) return 0;
  const bool packed = (h.compression == kRle8 && h.bpp == 8) || (h.compression == kRle4 && h.bpp == 4);
  if (h.compression != kRgb && !packed) return 0;
  // Run-length images are bottom-up: a negative height is refused.
  const uint32_t rows = h.height < 0 ? 0u - static_cast<uint32_t>(h.height) : static_cast<uint32_t>(h.height);
  if (h.width == 0 || rows == 0 || h.width > kMaxSide || rows > kMaxSide || (packed && h.height < 0)) return 0;
  if (h.infoSize > size - kFileHeader) return 0;

  // The palette is what the header counts (0: every index of the depth), as far as the room before
  // the pixels and the file reach. An OS/2 header counts nothing and keeps 3 bytes a colour.
  const bool core = h.infoSize == kCoreHeader;
  const uint32_t entryBytes = core ? 3 : 4, depthColours = 1u << h.bpp, tableAt = kFileHeader + h.infoSize;
  const uint32_t tableEnd = h.pixelOffset < size ? h.pixelOffset : size;
  const uint32_t room = tableEnd > tableAt ? (tableEnd - tableAt) / entryBytes : 0;
  uint32_t colours = h.coloursUsed && h.coloursUsed < depthColours ? h.coloursUsed : depthColours;
  if (room < colours) colours = room;
  if (colours == 0) return 0;  // nothing to show any pixel by

  const uint32_t infoSize = core ? kInfoHeader : h.infoSize, stride = (h.width * h.bpp + 31) / 32 * 4;
  const size_t table = kFileHeader + infoSize, pixels = table + 4 * depthColours, pixelBytes = (size_t)stride * rows;
  out->assign(pixels + pixelBytes, 0);
  uint8_t* f = out->data();
  if (core) {
    std::memcpy(f, p, kFileHeader);
    Put32(f + 14, kInfoHeader);
    Put32(f + 18, h.width);
    Put32(f + 22, rows);
    Put16(f + 26, h.planes);
    Put16(f + 28, h.bpp);
  } else {
    std::memcpy(f, p, table);
  }
  Put32(f + 2, static_cast<uint32_t>(out->size()));
  Put32(f + 10, static_cast<uint32_t>(pixels));
  Put32(f + 30, kRgb);
  Put32(f + 34, static_cast<uint32_t>(pixelBytes));
  Put32(f + 46, depthColours);
  // The entries past the file's palette stay zero: an index past it shows opaque black, as the
  // system's own loaders show it, and the same on every load.
  for (uint32_t i = 0; i < colours; ++i) std::memcpy(f + table + 4 * i, p + tableAt + entryBytes * i, 3);

  if (packed)
    return h.pixelOffset < size &&
           BmpUnpackRunLength(p + h.pixelOffset, size - h.pixelOffset, h.bpp, h.width, rows, stride, f + pixels);
  // Rows the file cuts short keep index 0, as the decoder reads past a file's end.
  if (h.pixelOffset < size) {
    const size_t left = size - h.pixelOffset;
    std::memcpy(f + pixels, p + h.pixelOffset, left < pixelBytes ? left : pixelBytes);
  }
  return 1;
}
