// Layouts made in code: a 32-bit part image whose frames are solid colours, and items placed by hand.
#pragma once
#include <cstdint>
#include <cstring>

#include "base/input.h"
#include "graphics/gdi/targa_surface.h"
#include "strategy/dcn_layout.h"

namespace dcntest {

// Fills a rectangle of a 32-bit surface (y from the top) with 0xAARRGGBB.
inline void Fill(TargaSurface* s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t argb) {
  for (int32_t r = y; r < y + h; ++r)
    for (int32_t c = x; c < x + w; ++c) {
      uint8_t* p = TargaPixel(s, c, r);
      p[0] = (uint8_t)argb;
      p[1] = (uint8_t)(argb >> 8);
      p[2] = (uint8_t)(argb >> 16);
      p[3] = (uint8_t)(argb >> 24);
    }
}

inline uint32_t Rgb(const TargaSurface* s, int32_t x, int32_t y) {
  const uint8_t* p = TargaPixel(s, x, y);
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16;
}

inline DcnItem Item(int32_t type, int32_t group, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h,
                    int32_t state = 0) {
  DcnItem it = DcnDefaultItem();
  it.inUse = 1;
  it.type = type;
  it.group = group;
  it.id = id;
  it.x = x;
  it.y = y;
  it.w = w;
  it.h = h;
  it.state = state;
  return it;
}

// The mouse as one frame sees it, in the pumped mouse and in the strategy screens' copy alike.
inline void Mouse(int32_t x, int32_t y, int pressed = 0, int down = 0) {
  std::memset(&gMouse, 0, sizeof gMouse);
  gMouse.x = x;
  gMouse.y = y;
  gMouse.leftPressed = pressed;
  gMouse.leftDown = down;
  gSubFrameInput = {};
  gSubFrameInput.x = x;
  gSubFrameInput.y = y;
  gSubFrameInput.leftPressed = pressed;
  gSubFrameInput.leftHeld = down;
}

}  // namespace dcntest
