// Colour presets and pixel packing.
#include "graphics/d3d/ls_colors.h"

// Defines opaque colour presets and packs 8-bit channels into 16-bit pixels by dropping their low
// bits.
const RgbaColor gColorDarkRed = {128, 0, 0, 255};
const RgbaColor gColorBlue = {0, 0, 255, 255};
const RgbaColor gColorCyan = {0, 255, 255, 255};
const RgbaColor gColorDarkBlue = {0, 0, 128, 255};
const RgbaColor gColorGray = {128, 128, 128, 255};
const RgbaColor gColorBlack = {0, 0, 0, 255};
const RgbaColor gColorLightGray = {180, 180, 180, 255};
const RgbaColor gColorRed = {255, 0, 0, 255};
const RgbaColor gColorOlive = {128, 128, 0, 255};
const RgbaColor gColorLightGreen = {128, 255, 128, 255};
const RgbaColor gColorGreen = {0, 255, 0, 255};
const RgbaColor gColorDarkGray = {80, 80, 80, 255};
const RgbaColor gColorYellow = {255, 255, 0, 255};
const RgbaColor gColorDarkGreen = {0, 128, 0, 255};
const RgbaColor gColorWhite = {255, 255, 255, 255};

// Channels must be 0..255, as a larger value spills into the neighbouring field. For (255, 128, 0)
// the fields are 31, 32 and 0, giving 0xFC00.
uint16_t PackR5G6B5(uint32_t r, uint32_t g, uint32_t b) {
  return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// Alpha 1, red 255, green 128 and blue 0 give 0x8000 | 0x7C00 | 0x0200 = 0xFE00.
uint16_t PackA1R5G5B5(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return static_cast<uint16_t>((a ? 1u : 0u) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
}
