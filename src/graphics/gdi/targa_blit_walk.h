// What the TargaSurface blitters share: the checks of a blit rectangle and the walk over its pixels.
#pragma once
#include <cstdint>

#include "graphics/gdi/targa_surface.h"

// A checked rectangle: memory rows from the rectangle's bottom row upward.
struct TargaBlitWalk {
  const uint8_t* src;  // first pixel of the source rectangle's bottom row
  uint8_t* dst;        // first pixel of the target rectangle's bottom row
  uint32_t srcStride, dstStride;
  int32_t srcStep, dstStep;  // bytes per pixel: 3 or 4
  int32_t w, h;
  int32_t dstRow;   // memory row of the target rectangle's bottom row
  int32_t dstRows;  // the target's height
};

// Checks a blit of w x h from (sx, sy) to (dx, dy) for the blitter `name`: both surfaces with pixels
// at 24 or 32 bpp, the source rectangle inside the source ("GetSf width/height out of range ") and the
// target rectangle inside the target. 0 after reporting. An empty rectangle passes with w or h 0.
int TargaBlitPrepare(const char* name, const TargaSurface* src, TargaSurface* dst, int32_t dx, int32_t dy,
                     int32_t sx, int32_t sy, int32_t w, int32_t h, TargaBlitWalk* walk);

// Calls f(sourcePixel, targetPixel) for every pixel, rows bottom-up in memory, pixels left to right.
template <class F>
inline void TargaBlitEach(const TargaBlitWalk& walk, F f) {
  const uint8_t* srcRow = walk.src;
  uint8_t* dstRow = walk.dst;
  for (int32_t r = 0; r < walk.h; ++r, srcRow += walk.srcStride, dstRow += walk.dstStride) {
    const uint8_t* s = srcRow;
    uint8_t* d = dstRow;
    for (int32_t c = 0; c < walk.w; ++c, s += walk.srcStep, d += walk.dstStep) f(s, d);
  }
}

// Mixing with weight a: (dst * (255 - a) >> 8) + (src * a >> 8).
inline uint8_t TargaMix(uint32_t dst, uint32_t src, uint32_t a) {
  return (uint8_t)((dst * (255 - a) >> 8) + (src * a >> 8));
}
inline void TargaMix3(uint8_t* d, const uint8_t* colour, uint32_t a) {
  for (int c = 0; c < 3; ++c) d[c] = TargaMix(d[c], colour[c], a);
}

// v truncated toward zero, bounded to +-65536 first (NaN counts as 0) so that any level converts.
inline int32_t TargaTruncate(double v) {
  if (!(v > -65536.0)) return v != v ? 0 : -65536;
  return v < 65536.0 ? (int32_t)v : 65536;
}
// L: level * 255 truncated toward zero, within 0..255 (a level below 0 counts as 0 so that no channel
// goes negative; every caller has a level of at most 1 here).
inline uint32_t TargaLevelWeight(double level) {
  const int32_t l = TargaTruncate(level * 255.0);
  return l < 0 ? 0 : l > 255 ? 255 : (uint32_t)l;
}
// The level rule of types 0-5 and the grey scale: 0 when nothing is drawn (level <= 0), else the
// level with values above 1 taken as 1.
inline int TargaNormaliseLevel(double* level) {
  if (!(*level > 0.0)) return 0;
  if (*level > 1.0) *level = 1.0;
  return 1;
}
