// The clip state and the clipping of blit and fill rectangles.
#include "graphics/gdi/targa_clip.h"

#include <algorithm>
#include <cstdint>

ClipRect gClipRect = {0, 0, 0, 0};

namespace {
int gClipEnable = 0;
}

int GetClipEnable() { return gClipEnable; }
void SetClipEnable(int enable) { gClipEnable = enable; }

int SetClipRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  gClipRect.left = std::max(x, 0);
  gClipRect.top = std::max(y, 0);
  gClipRect.right = gClipRect.left + w;
  gClipRect.bottom = gClipRect.top + h;
  return 1;
}

int ClipBlitRectTo(const ClipRect& clip, int32_t targetW, int32_t targetH, int32_t* dx, int32_t* dy,
                   int32_t* sx, int32_t* sy, int32_t* w, int32_t* h) {
  if (*w <= 0 || *h <= 0) return 0;
  // A clip rectangle set by hand may start left of or above the target; the target still bounds it.
  const int64_t left = std::max(clip.left, 0), top = std::max(clip.top, 0);
  if (left >= targetW || top >= targetH) return 0;
  const int64_t right = std::min(clip.right, targetW), bottom = std::min(clip.bottom, targetH);
  // 64-bit sums: no rectangle, however large or far away, can wrap back inside.
  int64_t x = *dx, y = *dy, u = *sx, v = *sy, cw = *w, ch = *h;
  if (x >= right || y >= bottom) return 0;
  if (x < left) {
    if (x + cw <= left) return 0;
    u += left - x;
    cw = x + cw - left;
    if (u < 0) return 0;
    x = left;
  }
  if (y < top) {
    if (y + ch <= top) return 0;
    v += top - y;
    ch = y + ch - top;
    if (v < 0) return 0;
    y = top;
  }
  if (x + cw > right) cw = right - x;
  if (y + ch > bottom) ch = bottom - y;
  if (u > INT32_MAX || v > INT32_MAX) return 0;
  *dx = (int32_t)x, *dy = (int32_t)y, *sx = (int32_t)u, *sy = (int32_t)v, *w = (int32_t)cw, *h = (int32_t)ch;
  return 1;
}

int ClipBlitRect(int32_t targetW, int32_t targetH, int32_t* dx, int32_t* dy, int32_t* sx, int32_t* sy,
                 int32_t* w, int32_t* h) {
  if (gClipEnable) return ClipBlitRectTo(gClipRect, targetW, targetH, dx, dy, sx, sy, w, h);
  // Without clipping a blit is drawn whole or not at all. Widths are compared in 64 bits so that a
  // huge rectangle cannot wrap back inside.
  return *w > 0 && *h > 0 && *dx >= 0 && *dy >= 0 && (int64_t)*dx + *w <= targetW &&
         (int64_t)*dy + *h <= targetH;
}

int ClipFillRect(int32_t targetW, int32_t targetH, int32_t* x, int32_t* y, int32_t* w, int32_t* h) {
  int32_t sx = 0, sy = 0;
  return ClipBlitRect(targetW, targetH, x, y, &sx, &sy, w, h);
}
