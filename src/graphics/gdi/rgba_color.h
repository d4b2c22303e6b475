// A colour as four channel values, red, green, blue and alpha (0..255 each in use).
#pragma once
#include <cstdint>

struct RgbaColor {
  int32_t r, g, b, a;
};
