// The blitter family of TargaSurface images. Every blitter writes into a 24- or 32-bit target from
// a 24- or 32-bit source, walking the rectangle's rows from its bottom row upward in memory.
//
// "Mixing with weight a": each of blue, green, red becomes (dst * (255 - a) >> 8) + (src * a >> 8).
// L is level * 255 truncated toward zero. The target's alpha byte is left unless said otherwise.
// Results are 1/0; a failing call reports through ErrorMessage and leaves the target as drawn so
// far. A blit that is clipped to nothing returns 1.
#pragma once
#include <cstdint>

#include "graphics/gdi/targa_surface.h"

// The blit types of BlitTargaSurface.
enum TargaBlitType : int {
  kBlitNoAlpha = 0,
  kBlitAlpha = 1,
  kBlitAlphaX2 = 2,
  kBlitAlphaX4 = 3,
  kBlitAlphaD2 = 4,
  kBlitAlphaD4 = 5,
  kBlitWave = 6,
  kBlitColorLv = 7,
};

// Clips the destination rectangle with ClipBlitRect, then runs the blitter of `type` (level 1.0 is
// the plain blit; types 0-5 draw nothing at level <= 0 and take levels above 1 as 1).
int BlitTargaSurface(const TargaSurface* src, TargaSurface* dst, int32_t dx, int32_t dy, int32_t sx,
                     int32_t sy, int32_t w, int32_t h, int type, double level);

// The blitters below take a rectangle already inside the target (BlitTargaSurface clips); one that
// is not is refused.
// Copy; at other levels a mix with weight L, the source alpha ignored.
int BlitNoAlpha(const TargaSurface* src, TargaSurface* dst, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                int32_t w, int32_t h, double level);
// Mix by the source alpha (scaled by L at other levels); a 24-bit source is copied by BlitNoAlpha.
int BlitAlpha(const TargaSurface* src, TargaSurface* dst, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
              int32_t w, int32_t h, double level);
// Alpha mix of the source brightened by shift (1: x2, 2: x4), clamped to 255; 32-bit sources only.
int BlitAlphaXX(const TargaSurface* src, TargaSurface* dst, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                int32_t w, int32_t h, int shift, double level);
// Alpha mix of the source darkened by shift (1: /2, 2: /4); 32-bit sources only.
int BlitAlphaXD(const TargaSurface* src, TargaSurface* dst, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                int32_t w, int32_t h, int shift, double level);
// Heat-haze displacement: where the source alpha is a != 0 the target pixel takes the target pixel
// d = a >> 6 rows above it in memory, each channel plus d.
int BlitWave(const TargaSurface* src, TargaSurface* dst, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
             int32_t w, int32_t h);
// Colour level: 1 is BlitAlpha; above 1 adds (level - 1) * 255 to each channel, below 1 scales it.
int BlitColorLv(const TargaSurface* src, TargaSurface* dst, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                int32_t w, int32_t h, double level);

// Called directly, without the clip state: the part of the rectangle outside the target is cut.
// At full level (level above 254/255) an alpha blit that raises the target alpha; below it every
// source pixel with alpha != 0 writes its colour scaled by L. With a 24-bit surface on either side
// the source alpha is ignored.
int BlitAlphaLv(const TargaSurface* src, TargaSurface* dst, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                int32_t w, int32_t h, double level);

// Tinted grey: Y = (29 blue + 149 green + 76 red) >> 8, written as red Y + rOffset, green
// Y + gOffset, blue Y + bOffset, each clamped to 0..255. Clipped like BlitTargaSurface. A 32-bit
// source blends by its alpha; other sources go to BlitGrayScale24. `reserved` is not used.
int BlitGrayScale(const TargaSurface* src, TargaSurface* dst, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                  int32_t w, int32_t h, int32_t rOffset, int32_t gOffset, int32_t bOffset, void* reserved,
                  double level);
// The grey of an opaque source: level 1 writes it (a 32-bit target also gets alpha 255), other
// levels mix it with weight L.
int BlitGrayScale24(const TargaSurface* src, TargaSurface* dst, int32_t dx, int32_t dy, int32_t sx,
                    int32_t sy, int32_t w, int32_t h, int32_t rOffset, int32_t gOffset, int32_t bOffset,
                    double level);

// Fills the rectangle, clipped with ClipFillRect: 24 bpp blue, green, red, 32 bpp also alpha.
// 0 only when the surface has no pixels.
int FillTargaRect(TargaSurface* surface, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g,
                  int32_t b, int32_t a);
