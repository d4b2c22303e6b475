/*
 * Computes the effect tables in one static object that the first lookup builds, then hands out
 * pointers into it that stay valid until the program exits.
 */
#include "graphics/gdi/dib_tables.h"

namespace {

struct DibTables {
  uint8_t brightness[513][256];
  uint8_t whiteOut[257][256];
  uint16_t squares[511];

  DibTables() {
    for (uint32_t l = 0; l <= 512; ++l)
      for (uint32_t v = 0; v < 256; ++v)
        brightness[l][v] = (uint8_t)(l <= 256 ? (v * l) >> 8 : v + (((255 - v) * (l - 256)) >> 8));
    for (uint32_t l = 0; l <= 256; ++l)
      for (uint32_t v = 0; v < 256; ++v) {
        // The last row is set directly, since the formula below would divide by zero.
        if (l == 256) {
          whiteOut[l][v] = 255;
          continue;
        }
        // v' * 256 / (256 - l) with v' = 0.5 for v = 0, in halves to stay in integers.
        uint32_t twice = v ? 2 * v : 1;
        // At level 128, v = 100 gives 200 * 256 / 256 = 200.
        uint32_t r = twice * 256 / (2 * (256 - l));
        whiteOut[l][v] = (uint8_t)(r > 255 ? 255 : r);
      }
    for (int32_t d = -255; d <= 255; ++d) squares[d + 255] = (uint16_t)(d * d);
  }
};

const DibTables& Tables() {
  static const DibTables tables;
  return tables;
}

}  // namespace

const uint8_t* DibBrightnessRow(uint32_t level) { return Tables().brightness[level > 512 ? 512 : level]; }

const uint8_t* DibWhiteOutRow(uint32_t level) { return Tables().whiteOut[level > 256 ? 256 : level]; }

// Unlike the levels above, d is not clamped, so the caller must keep it within -255..255.
uint32_t DibSquare(int32_t d) { return Tables().squares[d + 255]; }
