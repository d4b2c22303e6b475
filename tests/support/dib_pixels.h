// Test helpers for DibSurface pictures: picture files made in code and pixels read back.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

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

// How many pixels of the rectangle (x0, y0)-(x1, y1), corners included, differ between two pictures.
inline int DifferingPixels(const DibSurface& a, const DibSurface& b, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  int n = 0;
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x) n += Pixel(a, x, y) != Pixel(b, x, y);
  return n;
}

// The share of the pixels of the rectangle left..right-1, top..bottom-1 that two pictures hold alike.
inline double AlikeShare(const DibSurface& a, const DibSurface& b, int32_t left, int32_t top, int32_t right,
                         int32_t bottom) {
  const int all = (right - left) * (bottom - top);
  return 1.0 - (double)DifferingPixels(a, b, left, top, right - 1, bottom - 1) / all;
}

// How many pixels (0xRRGGBB) two frames of one drawing disagree in: drawn in one and left at the
// background in the other, or a channel more than `slack` apart (the rounding of an interpolation).
inline int UnlikePixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, uint32_t background,
                        int slack) {
  int n = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
      most = std::max(most, std::abs((int)(a[i] >> shift & 255) - (int)(b[i] >> shift & 255)));
    n += (a[i] == background) != (b[i] == background) || most > slack;
  }
  return n;
}

}  // namespace qktest
