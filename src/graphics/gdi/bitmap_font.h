// Bitmap fonts: digits and half-width text drawn from font sheets, for the figures and labels of the
// strategy screens.
//
// A sheet is a 32-bit TargaSurface of white glyphs (with darker edge pixels) on transparent pixels:
// character c (a byte, 32 and above) is the cell at column (c - 32) % 16, row (c - 32) / 16 from the
// top. Slots 0 to 3 have sheets ("FONT00.tga" .. "FONT03.tga" in "<data root>\SubFrame\Frame");
// the other slots are empty.
#pragma once
#include <cstdint>

#include "graphics/gdi/rgba_color.h"
#include "graphics/gdi/targa_surface.h"

constexpr int32_t kFFSlotCount = 14;

struct FFFontInfo {
  int32_t cellWidth;   // 0: the slot is empty
  int32_t cellHeight;
  int32_t advance;     // pen step of one character
  int32_t lineHeight;  // pen step of a line feed
  char file[264];
};
extern FFFontInfo gFFFontInfo[kFFSlotCount];
extern TargaSurface gFFSurface[kFFSlotCount];

// Loads the sheet of every slot that has one from gDataRootPath; a sheet that cannot be read is
// reported and the next one loaded.
void InitFFSurface();
void ReleaseFFSurface();

// Text at (x, y), the top-left of its first cell; LF starts a new line at x. "i" and "l" sit one
// pixel further left and take two pixels less, small half-width kana and the sound marks one
// pixel, "." takes half a step. Slots outside 0..13 draw nothing.
void DrawFFString(int32_t slot, TargaSurface* target, int32_t x, int32_t y, const char* text);
// The value in decimal; a width of 2 to 8 right-aligns it in that many characters with blanks.
void DrawFFNumber(int32_t slot, TargaSurface* target, int32_t x, int32_t y, int32_t width, int32_t value);
// DrawFFString with the glyphs in a colour (its alpha is not used).
void DrawFFStringColor(int32_t slot, TargaSurface* target, int32_t x, int32_t y, const char* text,
                       RgbaColor colour);
// One cell of a 32-bit sheet in colour: white sheet pixels mix the colour in by their alpha, other
// pixels with alpha write black; a 32-bit target's alpha rises to the sheet pixel's. Clipped by the
// clip state while clipping is on, else to the target. Returns 1/0.
int BlitFFColor(const TargaSurface* sheet, TargaSurface* target, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                int32_t w, int32_t h, int32_t r, int32_t g, int32_t b);
