// Small helpers for the TargaSurface tests: surfaces made in code, pixels by screen position, and a
// recorder of error boxes.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/gdi/targa_surface.h"
#include "platform/message_box.h"

namespace targatest {

// The pixel at screen (x, y): 24 bpp 0xRRGGBB, 32 bpp 0xAARRGGBB.
inline uint32_t Px(const TargaSurface& s, int32_t x, int32_t y) {
  const uint8_t* p = TargaPixel(&s, x, y);
  uint32_t v = p[0] | p[1] << 8 | (uint32_t)p[2] << 16;
  if (TargaBpp(&s) == 32) v |= (uint32_t)p[3] << 24;
  return v;
}

inline void SetPx(TargaSurface& s, int32_t x, int32_t y, uint32_t v) {
  uint8_t* p = TargaPixel(&s, x, y);
  p[0] = (uint8_t)v, p[1] = (uint8_t)(v >> 8), p[2] = (uint8_t)(v >> 16);
  if (TargaBpp(&s) == 32) p[3] = (uint8_t)(v >> 24);
}

// A surface whose pixel (x, y) is f(x, y).
template <class F>
void MakeWith(TargaSurface& s, int32_t w, int32_t h, int32_t bpp, F f) {
  ASSERT_TRUE(CreateTargaSurface(&s, 0, 0, w, h, bpp));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) SetPx(s, x, y, f(x, y));
}
inline void Make(TargaSurface& s, int32_t w, int32_t h, int32_t bpp, uint32_t fill) {
  MakeWith(s, w, h, bpp, [fill](int32_t, int32_t) { return fill; });
}

// A host path written as the game writes its paths, with backslashes.
inline std::string GamePath(std::string host) {
  for (char& c : host)
    if (c == '/') c = '\\';
  return host;
}

// Records the error boxes shown while it lives.
class Boxes {
 public:
  Boxes() {
    MessageBoxRecorderBegin(0);
    MessageBoxRecorderSetEcho(false);
  }
  ~Boxes() {
    MessageBoxRecorderSetEcho(true);
    MessageBoxRecorderEnd();
  }
  const std::vector<MessageBoxRecord>& all() const { return MessageBoxRecorded(); }
  size_t size() const { return all().size(); }
  // "title|text" of the last box; empty when none.
  std::string last() const { return all().empty() ? "" : all().back().title + "|" + all().back().text; }
};

}  // namespace targatest
