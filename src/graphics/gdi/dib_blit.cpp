// The clipped opaque and transparent blits.
#include <cstring>

#include "graphics/gdi/dib_convert.h"
#include "graphics/gdi/dib_surface.h"

namespace {

// A blit after clipping: w x h pixels from (sx, sy) of the source to (dx, dy) of the target.
struct BlitArea {
  int32_t dx, dy, sx, sy, w, h;
};

// Cuts the source rectangle so that both ends lie inside both surfaces; false when nothing is left.
// 64-bit arithmetic: rectangles and positions may come from data files.
bool ClipBlit(const DibSurface* target, const DibSurface* source, int32_t x, int32_t y, DibRect r,
              BlitArea* out) {
  int64_t px = x, py = y, left = r.left, top = r.top, right = r.right, bottom = r.bottom;
  if (px < 0) { left -= px; px = 0; }
  if (py < 0) { top -= py; py = 0; }
  if (right - left + px >= target->width) right = left + (target->width - 1 - px);
  if (bottom - top + py >= target->height) bottom = top + (target->height - 1 - py);
  if (left < 0) { px -= left; left = 0; }
  if (top < 0) { py -= top; top = 0; }
  if (right > source->width - 1) right = source->width - 1;
  if (bottom > source->height - 1) bottom = source->height - 1;
  if (left > right || top > bottom) return false;
  *out = {(int32_t)px, (int32_t)py, (int32_t)left, (int32_t)top, (int32_t)(right - left + 1),
          (int32_t)(bottom - top + 1)};
  return true;
}

bool Usable(const DibSurface* target, const DibSurface* source) {
  return target->bits && source && source->bits;
}

inline uint32_t Load24(const uint8_t* p) { return p[0] | (p[1] << 8) | ((uint32_t)p[2] << 16); }

// One row of a 32-bit source laid over a 32-bit target by the source's alpha.
void Over32(uint8_t* dst, const uint8_t* src, int32_t w) {
  for (int32_t i = 0; i < w; ++i, src += 4, dst += 4) {
    uint32_t sa = src[3], da = dst[3];
    if (sa == 255 || da == 0) {
      memcpy(dst, src, 4);
    } else if (sa != 0) {
      uint32_t d = ((256 - sa) * da) >> 8;
      uint32_t a = sa + d;
      for (int c = 0; c < 3; ++c) dst[c] = (uint8_t)((dst[c] * d + src[c] * sa) / a);
      dst[3] = (uint8_t)a;
    }
  }
}

// One row of a 32-bit source blended onto a 24-bit target by the source's alpha.
void Blend32To24(uint8_t* dst, const uint8_t* src, int32_t w) {
  for (int32_t i = 0; i < w; ++i, src += 4, dst += 3) {
    uint32_t a = src[3];
    if (a == 255) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
    } else if (a != 0) {
      for (int c = 0; c < 3; ++c) dst[c] = (uint8_t)((dst[c] * (256 - a) + src[c] * a) >> 8);
    }
  }
}

}  // namespace

int DibSurface::BlitDibSurface(const DibSurface* source, int32_t x, int32_t y, DibRect sourceRect) {
  MarkDibWritten();
  BlitArea a;
  if (!Usable(this, source) || !ClipBlit(this, source, x, y, sourceRect, &a)) return 0;
  if (bpp == source->bpp) {
    uint32_t bytes = bpp / 8;
    // Within one surface, rows are taken in the order that reads each before it is overwritten.
    bool upward = source == this && a.dy > a.sy;
    for (int32_t k = 0; k < a.h; ++k) {
      int32_t r = upward ? a.h - 1 - k : k;
      memmove(ScreenRow(a.dy + r) + (uint32_t)a.dx * bytes,
              source->ScreenRow(a.sy + r) + (uint32_t)a.sx * bytes, (uint32_t)a.w * bytes);
    }
    return 1;
  }
  DibConvertRect(this, a.dx, a.dy, source, a.sx, a.sy, a.w, a.h, bpp == 32 ? 255 : 0);
  return 1;
}

int DibSurface::BlitDibSurfaceAll(const DibSurface* source, int32_t x, int32_t y) {
  if (!source) return 0;
  return BlitDibSurface(source, x, y, {0, 0, source->width - 1, source->height - 1});
}

int DibSurface::BlitDibSurfaceRect(const DibSurface* source, DibRect rect) {
  if (!Usable(this, source) || width != source->width || height != source->height) return 0;
  return BlitDibSurface(source, rect.left, rect.top, rect);
}

int DibSurface::BlitDibSurfaceKeyAll(const DibSurface* source) {
  if (!Usable(this, source) || width != source->width || height != source->height) return 0;
  return BlitDibSurfaceKey(source, 0, 0, {0, 0, width - 1, height - 1});
}

int DibSurface::BlitDibSurfaceKey(const DibSurface* source, int32_t x, int32_t y,
                                  DibRect sourceRect) {
  MarkDibWritten();
  BlitArea a;
  if (!Usable(this, source) || !ClipBlit(this, source, x, y, sourceRect, &a)) return 0;
  const uint32_t s = source->bpp, t = bpp, key = source->colourKey;
  for (int32_t r = 0; r < a.h; ++r) {
    const uint8_t* srcRow = source->ScreenRow(a.sy + r);
    uint8_t* dstRow = ScreenRow(a.dy + r);
    if (s == 32 && t == 32) {
      Over32(dstRow + 4 * a.dx, srcRow + 4 * a.sx, a.w);
      continue;
    }
    if (s == 32 && t == 24) {
      Blend32To24(dstRow + 3 * a.dx, srcRow + 4 * a.sx, a.w);
      continue;
    }
    for (int32_t c = 0; c < a.w; ++c) {
      int32_t sx = a.sx + c, dx = a.dx + c;
      if (s == 8) {
        uint8_t index = srcRow[sx];
        if (index == key) continue;
        if (t == 8) dstRow[dx] = index;
        else DibSetPixel(this, dstRow, dx, DibGetPixel(source, srcRow, sx), 255);
      } else if (s == 24 && (t == 24 || t == 32)) {
        uint32_t v = Load24(srcRow + 3 * sx);
        if (v == key) continue;
        uint8_t* p = dstRow + (t / 8) * dx;
        memcpy(p, srcRow + 3 * sx, 3);
        if (t == 32) p[3] = 255;
      } else if (s == 32) {  // onto 8 or 16 bits: only opaque pixels that are not the key
        const uint8_t* p = srcRow + 4 * sx;
        if (p[3] != 255 || Load24(p) == key) continue;
        DibSetPixel(this, dstRow, dx, DibGetPixel(source, srcRow, sx), 0);
      } else {  // 16 -> any, 24 -> 8/16: every colour but magenta
        uint32_t ref = DibGetPixel(source, srcRow, sx);
        if (ref == kDibMagenta) continue;
        DibSetPixel(this, dstRow, dx, ref, 255);
      }
    }
  }
  return 1;
}
