// Test helpers for DibSurface pictures: picture files made in code and pixels read back.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "graphics/gdi/dib_surface.h"

namespace qktest {

// 0xRRGGBB of screen pixel (x, y) of a 24- or 32-bit surface.
inline uint32_t Pixel(const DibSurface& s, int32_t x, int32_t y) {
  const uint8_t* p = s.ScreenRow(y) + x * (int32_t)(s.bpp / 8);
  return p[0] | p[1] << 8 | p[2] << 16;
}

// The surface as a TGA or BMP file image.
inline std::string FileImage(const DibSurface& s, int asTga) {
  void* block = nullptr;
  uint32_t size = 0;
  EXPECT_TRUE(s.SaveDibSurface(&block, &size, asTga));
  std::string image((const char*)block, size);
  std::free(block);
  return image;
}

// A BMP (or TGA) file image of w x h at 24 bits, every pixel `raw` (0xRRGGBB).
inline std::string Picture(int32_t w, int32_t h, uint32_t raw, int asTga) {
  DibSurface s;
  EXPECT_TRUE(s.CreateDibSurface(w, h, 24));
  s.FillDibRect(0, 0, w - 1, h - 1, raw);
  return FileImage(s, asTga);
}

}  // namespace qktest
