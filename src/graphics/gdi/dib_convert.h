// Pixel access and depth conversion between surfaces of different formats: reading and writing one
// pixel as a colour reference, the nearest palette entry, and the converting rectangle copy that the
// blits and copies fall back on when the two depths share no layout.
#pragma once
#include <cstdint>

#include "graphics/gdi/dib_surface.h"

constexpr uint32_t kDibMagenta = 0x00FF00FF;  // colour reference of the colour key

// Colour reference (red bits 0-7, green 8-15, blue 16-23) <-> 5-5-5 word.
uint32_t DibColorRefTo555(uint32_t ref);
uint32_t Dib555ToColorRef(uint32_t word);
// Raw 24-bit value (blue bits 0-7, red 16-23) <-> colour reference: the same swap both ways.
inline uint32_t DibSwapRedBlue(uint32_t v) {
  return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

// The palette entry nearest to a colour (squared distance, lowest index on a tie).
uint32_t DibNearestPaletteIndex(const DibRgbQuad* palette, uint32_t ref);

// The pixel at column x of a memory row as a colour reference (alpha dropped).
uint32_t DibGetPixel(const DibSurface* s, const uint8_t* row, int32_t x);
// Writes a colour reference into column x of a memory row in the surface's format; a 32-bit pixel
// gets `alpha`, an 8-bit one the nearest palette entry.
void DibSetPixel(DibSurface* s, uint8_t* row, int32_t x, uint32_t ref, uint8_t alpha);

// Converting copy of w x h pixels from (sx, sy) of the source to (dx, dy) of the target, screen
// coordinates, already clipped. 32-bit targets get `alpha` in every written pixel.
void DibConvertRect(DibSurface* target, int32_t dx, int32_t dy, const DibSurface* source,
                    int32_t sx, int32_t sy, int32_t w, int32_t h, uint8_t alpha);
