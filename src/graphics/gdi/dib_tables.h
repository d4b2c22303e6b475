// The constant tables of the screen effects, built once on first use.
#pragma once
#include <cstdint>

// Brightness row for level 0..512: v -> (v * l) >> 8 up to 256, then towards white; row 256 is the
// identity, row 512 all 255. Rows 0..256 are also the multiplication rows of the cross-fades.
const uint8_t* DibBrightnessRow(uint32_t level);
// Over-exposure row for level 0..256: v -> min(255, v * 256 / (256 - l)), with 0 counted as 0.5.
const uint8_t* DibWhiteOutRow(uint32_t level);
// d * d for d in -255..255 (palette distances).
uint32_t DibSquare(int32_t d);
