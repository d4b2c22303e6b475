// BMP and TGA file images in memory: loading a surface from one and writing one from a surface.
#include <cstdlib>
#include <cstring>

#include "base/byte_order.h"
#include "graphics/gdi/dib_surface.h"

namespace {

// The checks every image header must pass before a surface is made for it.
bool ValidShape(uint32_t w, uint32_t h, uint32_t bpp) {
  if (w == 0 || h == 0 || w > (uint32_t)kDibMaxSide || h > (uint32_t)kDibMaxSide) return false;
  return bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

uint32_t StrideOf(uint32_t w, uint32_t bpp) { return ((w * bpp / 8) + 3) & ~3u; }

int LoadBmp(DibSurface* s, const uint8_t* p, uint32_t size) {
  if (size < kDibHeaderSize) return 0;
  uint32_t w = LoadU32LE(p + 18), h = LoadU32LE(p + 22), bpp = LoadU16LE(p + 28);
  if (!ValidShape(w, h, bpp)) return 0;
  uint64_t pixelStart = kDibHeaderSize;
  if (bpp == 8) {
    uint32_t used = LoadU32LE(p + 46);
    if (used == 0) used = 256;
    if (used > 256) return 0;
    pixelStart += 4ull * used;
  }
  uint64_t pixelBytes = (uint64_t)StrideOf(w, bpp) * h;
  if (pixelStart + pixelBytes > size) return 0;
  if (!s->CreateDibSurface((int32_t)w, (int32_t)h, bpp)) return 0;
  if (bpp == 8) {
    // The palette is taken as 256 entries from behind the headers, as far as the image reaches.
    DibRgbQuad entries[256];
    memset(entries, 0, sizeof entries);
    uint32_t avail = size - kDibHeaderSize;
    memcpy(entries, p + kDibHeaderSize, avail < sizeof entries ? avail : sizeof entries);
    s->SetDibPalette(entries);
  }
  memcpy(s->bits, p + pixelStart, (size_t)pixelBytes);
  if (bpp == 32)
    for (uint32_t i = 0; i < w * h; ++i) s->bits[4 * i + 3] = 255;
  return 1;
}

int LoadTga(DibSurface* s, const uint8_t* p, uint32_t size) {
  if (size < 18) return 0;
  uint32_t w = LoadU16LE(p + 12), h = LoadU16LE(p + 14), bpp = p[16];
  if (!ValidShape(w, h, bpp)) return 0;
  uint32_t mapLength = bpp == 8 ? LoadU16LE(p + 5) : 0;
  if (mapLength > 256) return 0;
  // Rows are taken in file order from right behind the header (and colour map), whatever the ID
  // length and origin bits say.
  uint64_t pixelStart = 18 + 3ull * mapLength;
  uint32_t rowBytes = w * bpp / 8;
  if (pixelStart + (uint64_t)rowBytes * h > size) return 0;
  if (!s->CreateDibSurface((int32_t)w, (int32_t)h, bpp)) return 0;
  if (bpp == 8) {
    DibRgbQuad entries[256];
    memset(entries, 0, sizeof entries);
    for (uint32_t i = 0; i < mapLength; ++i)
      entries[i] = {p[18 + 3 * i], p[19 + 3 * i], p[20 + 3 * i], 0};
    s->SetDibPalette(entries);
  }
  for (uint32_t y = 0; y < h; ++y)
    memcpy(s->bits + y * s->stride, p + pixelStart + (uint64_t)y * rowBytes, rowBytes);
  return 1;
}

}  // namespace

int DibSurface::LoadDibSurface(const void* image, uint32_t size) {
  ReleaseDibSurface();
  if (!image) return 0;
  const uint8_t* p = (const uint8_t*)image;
  int ok = size >= 2 && p[0] == 'B' && p[1] == 'M' ? LoadBmp(this, p, size) : LoadTga(this, p, size);
  if (!ok) ReleaseDibSurface();
  return ok;
}

int DibSurface::SaveDibSurface(void** out, uint32_t* outSize, int asTga) const {
  if (!bits || !out || !outSize) return 0;
  *out = nullptr;
  *outSize = 0;
  uint8_t* block;
  uint32_t total;
  if (asTga) {
    uint32_t rowBytes = (uint32_t)width * bpp / 8;
    uint32_t mapBytes = bpp == 8 ? 768 : 0;
    total = 18 + mapBytes + rowBytes * (uint32_t)height;
    block = (uint8_t*)calloc(1, total);
    if (!block) return 0;
    if (bpp == 8) {
      block[1] = 1;  // colour map present
      block[2] = 1;  // colour-mapped image
      StoreU16LE(block + 5, 256);
      block[7] = 24;
      for (int i = 0; i < 256; ++i) {
        block[18 + 3 * i] = palette[i].blue;
        block[19 + 3 * i] = palette[i].green;
        block[20 + 3 * i] = palette[i].red;
      }
    } else {
      block[2] = 2;  // true colour
    }
    StoreU16LE(block + 12, (uint16_t)width);
    StoreU16LE(block + 14, (uint16_t)height);
    block[16] = (uint8_t)bpp;
    uint8_t* dst = block + 18 + mapBytes;
    for (int32_t y = 0; y < height; ++y, dst += rowBytes) memcpy(dst, bits + (uint32_t)y * stride, rowBytes);
  } else {
    uint32_t headerBytes = kDibHeaderSize + (bpp <= 8 ? kDibPaletteBytes : 0);
    uint32_t imageBytes = stride * (uint32_t)height;
    total = headerBytes + imageBytes;
    block = (uint8_t*)malloc(total);
    if (!block) return 0;
    memcpy(block, header, headerBytes);
    memcpy(block + headerBytes, bits, imageBytes);
  }
  *out = block;
  *outSize = total;
  return 1;
}
