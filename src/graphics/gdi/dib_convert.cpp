// Depth conversion: single pixels as colour references, the converting rectangle copy, and the
// whole-image copy between any two depths.
#include "graphics/gdi/dib_convert.h"

#include <cstring>

#include "graphics/gdi/dib_tables.h"

namespace {

// Repeats the top three bits at the bottom so that the full range is reached: 0 stays 0, 16
// becomes 132 and 31 becomes 255.
uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }

// The palette a higher depth is reduced to when copied into an 8-bit surface: a 6x6x6 colour cube
// followed by a ramp of 40 greys.
void FillReductionPalette(DibRgbQuad* pal) {
  static const uint8_t kCube[6] = {0, 51, 102, 153, 204, 255};
  int i = 0;
  // Blue varies fastest, so a cube colour sits at 36 * r + 6 * g + b, with black at 0 and white at
  // 215.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) pal[i++] = {kCube[b], kCube[g], kCube[r], 0};
  // Fills entries 216 to 255. The ramp runs from 6 to 248, leaving out black and white because the
  // cube already has them.
  for (int k = 0; i < 256; ++i, ++k) {
    uint8_t v = (uint8_t)((k + 1) * 255 / 41);
    pal[i] = {v, v, v, 0};
  }
}

}  // namespace

// Drops the low three bits of each channel without rounding. Pure red, 0x0000FF, becomes 0x7C00.
uint32_t DibColorRefTo555(uint32_t ref) {
  uint32_t r = ref & 0xFF, g = (ref >> 8) & 0xFF, b = (ref >> 16) & 0xFF;
  return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
}

uint32_t Dib555ToColorRef(uint32_t word) {
  return Expand5((word >> 10) & 31) | (Expand5((word >> 5) & 31) << 8) | (Expand5(word & 31) << 16);
}

// Reads all 256 entries, so the palette must be full length. The strict comparison below is what
// keeps the lowest index on a tie.
uint32_t DibNearestPaletteIndex(const DibRgbQuad* palette, uint32_t ref) {
  int32_t r = ref & 0xFF, g = (ref >> 8) & 0xFF, b = (ref >> 16) & 0xFF;
  uint32_t best = 0, bestDistance = 0xFFFFFFFFu;
  for (uint32_t i = 0; i < 256; ++i) {
    // The differences are signed, from -255 to 255, so DibSquare has to take negative arguments.
    uint32_t d = DibSquare(palette[i].blue - b) + DibSquare(palette[i].red - r) +
                 DibSquare(palette[i].green - g);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// Memory holds blue first while a colour reference has red in its low byte, hence the reversed
// byte order in the 24-bit and 32-bit cases. Neither row nor x is checked here.
uint32_t DibGetPixel(const DibSurface* s, const uint8_t* row, int32_t x) {
  switch (s->bpp) {
    case 8: {
      const DibRgbQuad& q = s->palette[row[x]];
      return q.red | (q.green << 8) | ((uint32_t)q.blue << 16);
    }
    case 16: return Dib555ToColorRef(row[2 * x] | (row[2 * x + 1] << 8));
    case 24: {
      const uint8_t* p = row + 3 * x;
      return p[2] | (p[1] << 8) | ((uint32_t)p[0] << 16);
    }
    default: {
      const uint8_t* p = row + 4 * x;
      return p[2] | (p[1] << 8) | ((uint32_t)p[0] << 16);
    }
  }
}

void DibSetPixel(DibSurface* s, uint8_t* row, int32_t x, uint32_t ref, uint8_t alpha) {
  switch (s->bpp) {
    // Searches the whole palette for each pixel; DibConvertRect avoids this by keeping the last
    // match itself.
    case 8: row[x] = (uint8_t)DibNearestPaletteIndex(s->palette, ref); break;
    case 16: {
      uint32_t w = DibColorRefTo555(ref);
      row[2 * x] = (uint8_t)w;
      row[2 * x + 1] = (uint8_t)(w >> 8);
      break;
    }
    case 24: {
      uint8_t* p = row + 3 * x;
      p[0] = (uint8_t)(ref >> 16);
      p[1] = (uint8_t)(ref >> 8);
      p[2] = (uint8_t)ref;
      break;
    }
    default: {
      uint8_t* p = row + 4 * x;
      p[0] = (uint8_t)(ref >> 16);
      p[1] = (uint8_t)(ref >> 8);
      p[2] = (uint8_t)ref;
      p[3] = alpha;
      break;
    }
  }
}

void DibConvertRect(DibSurface* target, int32_t dx, int32_t dy, const DibSurface* source,
                    int32_t sx, int32_t sy, int32_t w, int32_t h, uint8_t alpha) {
  // Two 32-bit surfaces are left out because each pixel must get the given alpha, and two 8-bit
  // ones because their palettes may differ and the indexes must be matched anew. That leaves 16 to
  // 16 and 24 to 24 for the plain row copy.
  bool sameLayout = target->bpp == source->bpp && target->bpp != 32 && target->bpp != 8;
  uint32_t bytes = target->bpp / 8;
  for (int32_t r = 0; r < h; ++r) {
    const uint8_t* src = source->ScreenRow(sy + r);
    uint8_t* dst = target->ScreenRow(dy + r);
    if (sameLayout) {
      memmove(dst + (uint32_t)dx * bytes, src + (uint32_t)sx * bytes, (uint32_t)w * bytes);
      continue;
    }
    // An 8-bit target sees long runs of one colour: remember the last match.
    uint32_t lastRef = 0xFFFFFFFFu, lastIndex = 0;
    for (int32_t c = 0; c < w; ++c) {
      uint32_t ref = DibGetPixel(source, src, sx + c);
      if (target->bpp == 8) {
        // A colour reference from DibGetPixel has its top byte clear, so the starting value
        // 0xFFFFFFFF matches none and the first pixel of a row is always looked up.
        if (ref != lastRef) {
          lastRef = ref;
          lastIndex = DibNearestPaletteIndex(target->palette, ref);
        }
        dst[dx + c] = (uint8_t)lastIndex;
      } else {
        DibSetPixel(target, dst, dx + c, ref, alpha);
      }
    }
  }
}

// Copies the whole image and keeps the target's depth if it already has pixels. Sizes must then
// agree, as nothing is scaled or clipped. The surface is marked as written even when the copy is
// refused.
int DibSurface::CopyDibSurface(const DibSurface* source) {
  MarkDibWritten();
  if (!source || !source->bits) return 0;
  if (source == this) return 1;
  // An empty target takes on the source's size and depth, which leads to the plain copy below.
  if (!bits) {
    if (!CreateDibSurface(source->width, source->height, source->bpp)) return 0;
  } else if (width != source->width || height != source->height) {
    return 0;
  }
  uint32_t s = source->bpp, t = bpp;
  if (s == t) {
    // The indexes mean nothing without their palette, so it is taken over along with them.
    if (s == 8) SetDibPalette(source->palette);
    // Size and depth agree here, so one stride serves both surfaces and the row padding is copied
    // too.
    memcpy(bits, source->bits, (size_t)stride * (uint32_t)height);
    return 1;
  }
  if (t == 8) {
    // Replaces whatever palette the target had. It must be in place before DibConvertRect runs,
    // which matches each pixel against it.
    FillReductionPalette(palette);
    SetDibPalette(nullptr);
  } else if ((s == 24 && t == 32) || (s == 32 && t == 24)) {
    // Colour bytes as they are; a 32-bit target becomes opaque, a 24-bit one drops the alpha.
    const uint32_t sb = s / 8, tb = t / 8;
    // Each surface steps by its own stride, because the row lengths differ with the depth. Both
    // are walked in memory order, so no row needs turning round.
    for (int32_t y = 0; y < height; ++y) {
      const uint8_t* src = source->bits + (uint32_t)y * source->stride;
      uint8_t* dst = bits + (uint32_t)y * stride;
      for (int32_t x = 0; x < width; ++x, src += sb, dst += tb) {
        memcpy(dst, src, 3);
        if (tb == 4) dst[3] = 255;
      }
    }
    return 1;
  }
  // The remaining pairs are drawn pixel by pixel; like a device copy, 32-bit targets get alpha 0.
  DibConvertRect(this, 0, 0, source, 0, 0, width, height, 0);
  return 1;
}
