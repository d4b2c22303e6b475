// TargaSurface images: creation, release and reading from TGA files.
#include "graphics/gdi/targa_surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/byte_order.h"
#include "base/error_message.h"
#include "base/file_access.h"
#include "graphics/gdi/tga_file.h"

TargaSurface::~TargaSurface() { ReleaseTargaSurface(this); }

int CreateTargaSurface(TargaSurface* surface, int32_t xOrigin, int32_t yOrigin, int32_t w, int32_t h,
                       int32_t bpp) {
  ReleaseTargaSurface(surface);
  if (bpp != 8 && bpp != 24 && bpp != 32)
    return ErrorMessage("CreateTargaSurface", "ピクセルの設定が間違っている 01");
  // The side limit keeps the pixel count and the 16-bit header fields in range.
  if (w < 0 || h < 0 || w > kTargaMaxSide || h > kTargaMaxSide)
    return ErrorMessage("CreateTargaSurface", "画像の大きさが範囲外です %dx%d", w, h);
  const uint32_t pixelBytes = (uint32_t)w * (uint32_t)h * (uint32_t)(bpp / 8);
  const uint32_t blockSize = pixelBytes + kTargaHeaderSize + kTargaSpareBytes;
  uint8_t* block = static_cast<uint8_t*>(std::calloc(blockSize, 1));
  if (!block) return ErrorMessage("CreateTargaSurface", "メモリの確保に失敗しました");
  block[2] = 2;
  StoreU16LE(block + 8, (uint16_t)xOrigin);
  StoreU16LE(block + 10, (uint16_t)yOrigin);
  StoreU16LE(block + 12, (uint16_t)w);
  StoreU16LE(block + 14, (uint16_t)h);
  block[16] = (uint8_t)bpp;
  block[17] = bpp == 32 ? 8 : 0;
  surface->block = block;
  surface->pixels = block + kTargaHeaderSize;
  surface->end = surface->pixels + pixelBytes;
  surface->blockSize = blockSize;
  return 1;
}

void ReleaseTargaSurface(TargaSurface* surface) {
  std::free(surface->block);
  surface->block = surface->pixels = surface->end = nullptr;
  surface->blockSize = 0;
}

namespace {

// The empty surface the TGA header asks for (with pow2 the smallest power-of-two square, at least
// 2, that holds the image), where its pixels begin and how they are stored; kTgaUnreadable, with
// the surface empty, for a file that is not read.
TgaPixelCoding CreateFromTgaHeader(TargaSurface* surface, const uint8_t* bytes, int pow2, uint64_t* offset) {
  TgaHeader header;
  TgaReadHeader(bytes, &header);
  const TgaPixelCoding coding = TgaCoding(header);
  if (coding == kTgaUnreadable) {
    ReleaseTargaSurface(surface);
    return kTgaUnreadable;
  }
  int32_t w = (int32_t)header.width, h = (int32_t)header.height;
  if (pow2) {
    int32_t side = 2;
    while (side < w || side < h) side <<= 1;
    w = h = side;
  }
  if (!CreateTargaSurface(surface, 0, 0, w, h, (int32_t)header.bpp)) return kTgaUnreadable;
  // Behind the image ID and the colour map, packets unpacked (why: tga_file.h).
  *offset = TgaPixelOffset(header);
  return coding;
}

// The pixel bytes from data: as they stand, or unpacked from run-length packets. What data does not
// hold stays zero.
void FillTargaPixels(TargaSurface* surface, TgaPixelCoding coding, const uint8_t* data, uint64_t bytes) {
  const uint32_t pixelBytes = (uint32_t)(surface->end - surface->pixels);
  if (coding == kTgaUncompressed) {
    std::memcpy(surface->pixels, data, (size_t)std::min<uint64_t>(bytes, pixelBytes));
    return;
  }
  const uint32_t pixelSize = (uint32_t)TargaPixelBytes(surface);
  TgaUnpackRunLength(data, (size_t)bytes, pixelSize, surface->pixels, pixelBytes / pixelSize);
}

}  // namespace

int ReadTargaFile(int pow2, TargaSurface* surface, const char* path) {
  uint8_t bytes[kTgaHeaderBytes];
  if (!FileReadAt(path, bytes, 0, sizeof bytes)) return 0;
  uint64_t offset = 0;
  const TgaPixelCoding coding = CreateFromTgaHeader(surface, bytes, pow2, &offset);
  if (coding == kTgaUnreadable) return 0;
  const uint32_t pixelBytes = (uint32_t)(surface->end - surface->pixels);
  int ok = 0;
  if (coding == kTgaUncompressed) {
    ok = FileReadAt(path, surface->pixels, (uint32_t)offset, pixelBytes);
  } else {
    // The packets fill as many pixels as they hold; a stream that ends early leaves the rest zero.
    const int64_t fileSize = FileSizeGet(path);
    const uint32_t pixelSize = (uint32_t)TargaPixelBytes(surface);
    uint64_t packed = fileSize > (int64_t)offset ? (uint64_t)fileSize - offset : 0;
    packed = std::min(packed, TgaRunLengthMaxBytes(pixelBytes / pixelSize, pixelSize));
    std::vector<uint8_t> data((size_t)packed);
    ok = packed > 0 && FileReadAt(path, data.data(), (uint32_t)offset, (uint32_t)packed);
    if (ok) FillTargaPixels(surface, coding, data.data(), data.size());
  }
  if (!ok) {
    ReleaseTargaSurface(surface);
    return 0;
  }
  return 1;
}

int ReadTargaMemory(TargaSurface* surface, const uint8_t* image, uint32_t size) {
  if (!image || size < kTgaHeaderBytes) return 0;
  uint64_t offset = 0;
  const TgaPixelCoding coding = CreateFromTgaHeader(surface, image, 0, &offset);
  if (coding == kTgaUnreadable) return 0;
  if (offset < size) FillTargaPixels(surface, coding, image + offset, size - offset);
  return 1;
}

int LoadTargaSurface(TargaSurface* surface, const char* path) { return ReadTargaFile(0, surface, path); }

int LoadTargaImage(int pow2, TargaSurface* surface, char* path) {
  if (char* ext = std::strrchr(path, '.'); ext && std::strcmp(ext + 1, "lpg") == 0) std::memcpy(ext + 1, "tga", 3);
  return ReadTargaFile(pow2, surface, path);
}

int32_t TargaWidth(const TargaSurface* surface) { return surface->block ? LoadU16LE(surface->block + 12) : 0; }
int32_t TargaHeight(const TargaSurface* surface) { return surface->block ? LoadU16LE(surface->block + 14) : 0; }
int32_t TargaBpp(const TargaSurface* surface) { return surface->block ? surface->block[16] : 0; }
int32_t TargaPixelBytes(const TargaSurface* surface) { return TargaBpp(surface) / 8; }
