// Small helpers for the surface tests: reading and writing pixels by screen position.
#pragma once
#include <cstdint>
#include <cstring>

#include "graphics/gdi/dib_surface.h"

namespace dibtest {

// The raw pixel at screen (x, y): 8 bpp index, 16 bpp word, 24 bpp 0xRRGGBB, 32 bpp 0xAARRGGBB.
inline uint32_t Px(const DibSurface& s, int32_t x, int32_t y) {
  const uint8_t* p = s.ScreenRow(y) + (uint32_t)x * (s.bpp / 8);
  switch (s.bpp) {
    case 8: return p[0];
    case 16: return p[0] | (p[1] << 8);
    case 24: return p[0] | (p[1] << 8) | ((uint32_t)p[2] << 16);
    default: return p[0] | (p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
  }
}

inline DibRect Whole(const DibSurface& s) { return {0, 0, s.width - 1, s.height - 1}; }

// A surface filled with one raw value.
inline void Make(DibSurface& s, int32_t w, int32_t h, uint32_t bpp, uint32_t fill) {
  s.CreateDibSurface(w, h, bpp);
  s.FillDibRect(0, 0, w - 1, h - 1, fill);
}

// A surface whose pixel (x, y) is f(x, y).
template <class F>
void MakeWith(DibSurface& s, int32_t w, int32_t h, uint32_t bpp, F f) {
  s.CreateDibSurface(w, h, bpp);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) s.SetDibPixel(x, y, f(x, y));
}

inline bool SamePixels(const DibSurface& a, const DibSurface& b) {
  if (a.width != b.width || a.height != b.height || a.bpp != b.bpp) return false;
  for (int32_t y = 0; y < a.height; ++y)
    if (memcmp(a.ScreenRow(y), b.ScreenRow(y), (uint32_t)a.width * (a.bpp / 8)) != 0) return false;
  return true;
}

}  // namespace dibtest
