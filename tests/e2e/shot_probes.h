// Probes of a capture for text as a player reads it: the ground a box shows, the ink on it and how
// far the ink stands out from that ground in brightness.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "graphics/gdi/dib_surface.h"
#include "support/dib_pixels.h"

namespace e2e {

struct Box {
  int32_t x0, y0, x1, y1;  // corners included
};

// The colour most of the box shows: the background the text stands on.
inline uint32_t Background(const DibSurface& shot, Box b) {
  std::map<uint32_t, int> counts;
  for (int32_t y = b.y0; y <= b.y1; ++y)
    for (int32_t x = b.x0; x <= b.x1; ++x) ++counts[qktest::Pixel(shot, x, y)];
  uint32_t best = 0;
  int most = -1;
  for (const auto& [colour, n] : counts)
    if (n > most) best = colour, most = n;
  return best;
}

// Pixels of the box other than its background: the text's ink.
inline int Ink(const DibSurface& shot, Box b) {
  const uint32_t back = Background(shot, b);
  int n = 0;
  for (int32_t y = b.y0; y <= b.y1; ++y)
    for (int32_t x = b.x0; x <= b.x1; ++x) n += qktest::Pixel(shot, x, y) != back;
  return n;
}

inline int Luma(uint32_t c) {
  return (299 * (int)(c >> 16) + 587 * (int)(c >> 8 & 0xFF) + 114 * (int)(c & 0xFF)) / 1000;
}

// How far the ink strays from the background in brightness, at its strongest.
inline int Contrast(const DibSurface& shot, Box b) {
  const int back = Luma(Background(shot, b));
  int most = 0;
  for (int32_t y = b.y0; y <= b.y1; ++y)
    for (int32_t x = b.x0; x <= b.x1; ++x) most = std::max(most, std::abs(Luma(qktest::Pixel(shot, x, y)) - back));
  return most;
}

}  // namespace e2e
