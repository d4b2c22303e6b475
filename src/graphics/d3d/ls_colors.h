// The Ls layer's colour presets and 16-bit pixel packing.
#pragma once
#include <cstdint>

#include "graphics/gdi/rgba_color.h"

extern const RgbaColor gColorDarkRed, gColorBlue, gColorCyan, gColorDarkBlue, gColorGray, gColorBlack,
    gColorLightGray, gColorRed, gColorOlive, gColorLightGreen, gColorGreen, gColorDarkGray, gColorYellow,
    gColorDarkGreen, gColorWhite;

// 5-6-5 from 8-bit channels.
uint16_t PackR5G6B5(uint32_t r, uint32_t g, uint32_t b);
// 1-5-5-5 with the top bit set for any non-zero alpha.
uint16_t PackA1R5G5B5(uint32_t a, uint32_t r, uint32_t g, uint32_t b);
