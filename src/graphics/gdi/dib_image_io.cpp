// BMP and TGA file images in memory: loading a surface from one and writing one from a surface.
#include <cstdlib>
#include <cstring>

#include <vector>

#include "base/byte_order.h"
#include "graphics/gdi/dib_surface.h"
#include "graphics/gdi/tga_file.h"

namespace {

// The checks every image header must pass before a surface is made for it.
bool ValidShape(uint32_t w, uint32_t h, uint32_t bpp) {
  if (w == 0 || h == 0 || w > (uint32_t)kDibMaxSide || h > (uint32_t)kDibMaxSide) return false;
  return bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

uint32_t StrideOf(uint32_t w, uint32_t bpp) { return ((w * bpp / 8) + 3) & ~3u; }

constexpr uint32_t kBmpRgb = 0, kBmpBitfields = 3;  // the compression values read

// One colour channel of a bitfield mask: where it lies and how wide it is.
struct MaskChannel {
  uint32_t shift, bits;
};

// A mask of one run of set bits; 0 for an empty or broken one.
int ReadMask(uint32_t mask, MaskChannel* c) {
  if (mask == 0) return 0;
  c->shift = 0;
  while (!(mask >> c->shift & 1)) ++c->shift;
  const uint32_t run = mask >> c->shift;
  if (run & (run + 1)) return 0;  // holes in the run
  c->bits = 0;
  while (c->bits < 32 && (run >> c->bits & 1)) ++c->bits;
  return 1;
}

// The channel of a pixel value scaled to `bits` bits.
uint32_t Channel(uint32_t value, const MaskChannel& c, uint32_t bits) {
  const uint32_t top = c.bits >= 32 ? 0xFFFFFFFFu : (1u << c.bits) - 1;
  const uint64_t v = (value >> c.shift) & top;
  return (uint32_t)((v * ((1u << bits) - 1) + top / 2) / top);
}

// Pixels whose red, green and blue lie where the masks say, turned into the surface's own layout
// (16 bpp 5-5-5, 32 bpp blue, green, red bytes). The rows are in memory order already.
void ConvertMasked(DibSurface* s, const MaskChannel masks[3]) {
  const uint32_t outBits = s->bpp == 16 ? 5 : 8;
  for (int32_t y = 0; y < s->height; ++y) {
    uint8_t* row = s->bits + (uint32_t)y * s->stride;
    for (int32_t x = 0; x < s->width; ++x) {
      uint8_t* p = row + (uint32_t)x * (s->bpp / 8);
      const uint32_t v = s->bpp == 16 ? LoadU16LE(p) : LoadU32LE(p);
      const uint32_t r = Channel(v, masks[0], outBits), g = Channel(v, masks[1], outBits),
                     b = Channel(v, masks[2], outBits);
      if (s->bpp == 16)
        StoreU16LE(p, (uint16_t)(r << 10 | g << 5 | b));
      else
        StoreU32LE(p, r << 16 | g << 8 | b);
    }
  }
}

// A BMP file image. The common file (a 40-byte header, no compression, rows bottom-up) is read as
// the game always read it: pixels right behind the headers, or behind the colours used at 8 bpp;
// the file's own pixel offset is taken only where it points further on (a colour table before
// true-colour pixels, which many writers put there: read right behind the header, those bytes would
// show as a band of pixels and shift the image). Every other file is read from its own header: a
// larger header, top-down rows, bitfield masks of 16- and 32-bit pixels. Compressed files are
// refused.
int LoadBmp(DibSurface* s, const uint8_t* p, uint32_t size) {
  if (size < kDibHeaderSize) return 0;
  const uint32_t infoSize = LoadU32LE(p + 14), compression = LoadU32LE(p + 30);
  const uint32_t w = LoadU32LE(p + 18), bpp = LoadU16LE(p + 28);
  const int32_t signedHeight = (int32_t)LoadU32LE(p + 22);
  const bool topDown = signedHeight < 0;
  const uint32_t h = topDown ? 0u - (uint32_t)signedHeight : (uint32_t)signedHeight;
  if (!ValidShape(w, h, bpp) || infoSize < 40 || infoSize > size - 14) return 0;
  const bool masked = compression == kBmpBitfields;
  if (compression != kBmpRgb && !(masked && (bpp == 16 || bpp == 32))) return 0;
  const bool plain = infoSize == 40 && !masked && !topDown;

  // Masks: behind a 40-byte header, else its own fields from byte 54.
  uint64_t tableStart = 14ull + infoSize;
  MaskChannel channels[3];
  bool convert = false;
  if (masked) {
    const uint64_t maskAt = kDibHeaderSize;
    if (infoSize == 40) tableStart += 12;
    if (tableStart > size || maskAt + 12 > size) return 0;
    const uint32_t masks[3] = {LoadU32LE(p + maskAt), LoadU32LE(p + maskAt + 4), LoadU32LE(p + maskAt + 8)};
    for (int i = 0; i < 3; ++i)
      if (!ReadMask(masks[i], &channels[i])) return 0;
    if ((masks[0] & masks[1]) || (masks[0] & masks[2]) || (masks[1] & masks[2])) return 0;
    const uint32_t own[3] = {bpp == 16 ? 0x7C00u : 0xFF0000u, bpp == 16 ? 0x3E0u : 0xFF00u, bpp == 16 ? 0x1Fu : 0xFFu};
    convert = masks[0] != own[0] || masks[1] != own[1] || masks[2] != own[2];
  }

  uint32_t used = 0;
  if (bpp == 8) {
    used = LoadU32LE(p + 46);
    if (used == 0) used = 256;
    if (used > 256) return 0;
  }
  const uint64_t pixelBytes = (uint64_t)StrideOf(w, bpp) * h;
  const uint64_t ownOffset = LoadU32LE(p + 10);
  uint64_t pixelStart;
  if (plain) {
    pixelStart = kDibHeaderSize + 4ull * used;
    if (ownOffset > pixelStart && ownOffset + pixelBytes <= size) pixelStart = ownOffset;
  } else {
    pixelStart = ownOffset;
    if (pixelStart < tableStart + 4ull * used) return 0;
  }
  if (pixelStart + pixelBytes > size) return 0;
  if (!s->CreateDibSurface((int32_t)w, (int32_t)h, bpp)) return 0;
  if (bpp == 8) {
    // The palette is taken as 256 entries from behind the headers, as far as the image reaches (a
    // file of its own kind: only the colours it uses).
    DibRgbQuad entries[256];
    memset(entries, 0, sizeof entries);
    const uint64_t avail = plain ? size - tableStart : 4ull * used;
    memcpy(entries, p + tableStart, avail < sizeof entries ? (size_t)avail : sizeof entries);
    s->SetDibPalette(entries);
  }
  if (topDown) {
    for (uint32_t y = 0; y < h; ++y)
      memcpy(s->bits + (uint64_t)(h - 1 - y) * s->stride, p + pixelStart + (uint64_t)y * s->stride, s->stride);
  } else {
    memcpy(s->bits, p + pixelStart, (size_t)pixelBytes);
  }
  if (convert) ConvertMasked(s, channels);
  if (bpp == 32)
    for (uint32_t i = 0; i < w * h; ++i) s->bits[4 * i + 3] = 255;
  return 1;
}

// A TGA file image: uncompressed or run-length packets, pixels behind the image ID and the colour
// map (why: tga_file.h), rows in file order as memory rows (the origin bits are not read). At 8 bpp
// the colour map (24- or 32-bit entries, at most 256) becomes the palette.
int LoadTga(DibSurface* s, const uint8_t* p, uint32_t size) {
  if (size < kTgaHeaderBytes) return 0;
  TgaHeader t;
  TgaReadHeader(p, &t);
  const TgaPixelCoding coding = TgaCoding(t);
  if (coding == kTgaUnreadable || !ValidShape(t.width, t.height, t.bpp)) return 0;
  const uint32_t entryBytes = TgaMapEntryBytes(t);
  if (t.bpp == 8 && entryBytes && (t.mapLength > 256 || (entryBytes != 3 && entryBytes != 4))) return 0;
  const uint64_t pixelStart = TgaPixelOffset(t);
  const uint32_t pixelSize = t.bpp / 8, rowBytes = t.width * pixelSize;
  const uint64_t pixelCount = (uint64_t)t.width * t.height;
  if (pixelStart > size) return 0;
  if (coding == kTgaUncompressed && pixelStart + pixelCount * pixelSize > size) return 0;
  std::vector<uint8_t> unpacked;
  const uint8_t* rows = p + pixelStart;
  if (coding == kTgaRunLength) {
    // A header can claim any size: what the packets cannot fill is refused before it is allocated.
    if (pixelCount > TgaRunLengthMaxPixels(size - pixelStart, pixelSize)) return 0;
    unpacked.resize((size_t)(pixelCount * pixelSize));
    if (TgaUnpackRunLength(rows, size - pixelStart, pixelSize, unpacked.data(), (size_t)pixelCount) != pixelCount)
      return 0;
    rows = unpacked.data();
  }
  if (!s->CreateDibSurface((int32_t)t.width, (int32_t)t.height, t.bpp)) return 0;
  if (t.bpp == 8) {
    DibRgbQuad entries[256];
    memset(entries, 0, sizeof entries);
    if (TgaIsGrey(t)) {
      // A grey image's bytes are levels, not indexes into a map it does not carry.
      for (uint32_t i = 0; i < 256; ++i) entries[i] = {(uint8_t)i, (uint8_t)i, (uint8_t)i, 0};
    } else {
      const uint8_t* map = p + TgaMapOffset(t);
      for (uint32_t i = 0; entryBytes && i < t.mapLength; ++i)
        entries[i] = {map[entryBytes * i], map[entryBytes * i + 1], map[entryBytes * i + 2], 0};
    }
    s->SetDibPalette(entries);
  }
  for (uint32_t y = 0; y < t.height; ++y) memcpy(s->bits + y * s->stride, rows + (uint64_t)y * rowBytes, rowBytes);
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
