// The BMP/TGA loader on arbitrary file images, and what the game does next with a loaded surface:
// save it again, convert its depth, and draw it keyed onto a screen.
// fuzz-links: qk_gdi
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "graphics/gdi/dib_surface.h"

namespace {

std::string SaveSeed(uint32_t bpp, int asTga) {
  DibSurface s;
  s.CreateDibSurface(5, 3, bpp);
  if (bpp == 8) {
    DibRgbQuad pal[256];
    for (int i = 0; i < 256; ++i) pal[i] = {(uint8_t)i, (uint8_t)(i * 7), (uint8_t)(255 - i), 0};
    s.SetDibPalette(pal);
  }
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 5; ++x) s.SetDibPixel(x, y, 0x01234567u * (uint32_t)(x + 5 * y + 1));
  void* block = nullptr;
  uint32_t size = 0;
  s.SaveDibSurface(&block, &size, asTga);
  std::string out((const char*)block, size);
  std::free(block);
  return out;
}

void Put32(std::string& f, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) f[at + i] = (char)(v >> (8 * i));
}

}  // namespace

QK_FUZZ_SEEDS(dir) {
  for (uint32_t bpp : {8u, 16u, 24u, 32u})
    for (int asTga = 0; asTga < 2; ++asTga)
      FuzzWriteSeed(dir, ("seed" + std::to_string(bpp) + (asTga ? ".tga" : ".bmp")).c_str(), SaveSeed(bpp, asTga));
  // The pixels as one literal packet, and a run of one pixel.
  std::string rle = SaveSeed(24, 1);
  rle[2] = 10;
  rle.insert(18, 1, (char)13);
  rle.insert(18 + 1 + 14 * 3, 1, (char)0x80);
  FuzzWriteSeed(dir, "rle24.tga", rle);
  // A 124-byte header with 5-6-5 masks, rows top-down.
  std::string v5 = SaveSeed(16, 0);
  v5.insert(54, std::string(84, '\0'));
  Put32(v5, 10, 138), Put32(v5, 14, 124), Put32(v5, 22, (uint32_t)-3), Put32(v5, 30, 3);
  Put32(v5, 54, 0xF800), Put32(v5, 58, 0x07E0), Put32(v5, 62, 0x001F);
  FuzzWriteSeed(dir, "v5-565.bmp", v5);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DibSurface image;
  if (!image.LoadDibSurface(data, (uint32_t)size)) return 0;
  for (int asTga = 0; asTga < 2; ++asTga) {
    void* block = nullptr;
    uint32_t blockSize = 0;
    if (image.SaveDibSurface(&block, &blockSize, asTga)) {
      DibSurface again;
      again.LoadDibSurface(block, blockSize);
    }
    std::free(block);
  }
  if ((uint64_t)image.width * (uint64_t)image.height <= 512 * 512) {
    DibSurface deep;
    deep.CreateDibSurface(image.width, image.height, size % 2 ? 32 : 24);
    deep.CopyDibSurface(&image);
  }
  DibSurface screen;
  screen.CreateDibSurface(64, 48, 32);
  int32_t x = size > 20 ? (int8_t)data[size - 1] : 0, y = size > 20 ? (int8_t)data[size - 2] : 0;
  screen.BlitDibSurfaceKey(&image, x, y, {-3, -3, image.width + 3, image.height + 3});
  screen.BlitDibSurface(&image, -x, -y, {0, 0, image.width - 1, image.height - 1});
  return 0;
}
