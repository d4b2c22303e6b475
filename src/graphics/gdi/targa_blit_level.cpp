// The blitters called outside the dispatcher: BlitAlphaLv, the grey scale and the rectangle fill.
#include <algorithm>
#include <cstring>

#include "graphics/gdi/targa_blit.h"
#include "graphics/gdi/targa_blit_walk.h"
#include "graphics/gdi/targa_clip.h"

namespace {

// Draws images and solid fills straight into a target's pixel rows, without the type switch. Each
// blit first fits its rectangle to the target, has TargaBlitPrepare check it and set up the walk,
// then hands TargaBlitEach a per-pixel lambda that copies or mixes three colour bytes.
// BlitGrayScale clips before handing sources without alpha to BlitGrayScale24, which does no
// clipping itself. The fill needs no walk and addresses its rows through TargaPixel.
inline uint8_t ClampByte(int32_t v) { return (uint8_t)std::clamp(v, 0, 255); }

// The tinted grey of one pixel, blue, green, red.
inline void GrayOf(const uint8_t* s, int32_t rOffset, int32_t gOffset, int32_t bOffset, uint8_t* out) {
  // The weights sum to 254, so untinted white gives 254 * 255 >> 8 = 253, not 255.
  const int32_t y = (29 * s[0] + 149 * s[1] + 76 * s[2]) >> 8;
  out[0] = ClampByte(y + bOffset);
  out[1] = ClampByte(y + gOffset);
  out[2] = ClampByte(y + rOffset);
}

}  // namespace

int BlitAlphaLv(const TargaSurface* src, TargaSurface* dst, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                int32_t w, int32_t h, double level) {
  if (!src || !dst || !src->pixels || !dst->pixels) return 0;
  // Its callers place text cells near the edges without clipping: cut what lies outside the target.
  const int32_t dstW = TargaWidth(dst), dstH = TargaHeight(dst);
  // Cuts against the whole target whatever the clip flag: dx -3 with w 10 becomes dx 0, w 7, and
  // sx moves by 3. The source side is not cut, so a rectangle leaving the source is still refused
  // below.
  if (!ClipBlitRectTo({0, 0, dstW, dstH}, dstW, dstH, &dx, &dy, &sx, &sy, &w, &h)) return 1;
  TargaBlitWalk walk;
  if (!TargaBlitPrepare("BlitAlphaLv", src, dst, dx, dy, sx, sy, w, h, &walk)) return 0;
  // Truncation toward zero widens full level a little: 0.997 gives -0.765, which becomes 0, while
  // 0.99 gives -2.55, which becomes -2.
  const bool full = TargaTruncate((level - 1.0) * 255.0) >= 0;
  const uint32_t l = TargaLevelWeight(level);
  // A 3-byte pixel has no fourth byte; s[3] or d[3] would belong to the next pixel, so the alpha
  // path needs 4 bytes on both sides.
  if (walk.srcStep == 3 || walk.dstStep == 3) {
    TargaBlitEach(walk, [&](const uint8_t* s, uint8_t* d) {
      for (int c = 0; c < 3; ++c) d[c] = full ? s[c] : (uint8_t)(s[c] * l >> 8);
    });
    return 1;
  }
  TargaBlitEach(walk, [&](const uint8_t* s, uint8_t* d) {
    const uint8_t a = s[3];
    if (a == 0) return;
    if (!full) {
      for (int c = 0; c < 3; ++c) d[c] = (uint8_t)(s[c] * l >> 8);
    } else if (a == 255) {
      // Copied because mixing at 255 loses one: 200 * 255 >> 8 is 199.
      std::memcpy(d, s, 3);
    } else {
      TargaMix3(d, s, a);
    }
    // The larger alpha wins: 200 under a source alpha of 80 stays 200.
    d[3] = std::max(d[3], a);
  });
  return 1;
}

int BlitGrayScale(const TargaSurface* src, TargaSurface* dst, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                  int32_t w, int32_t h, int32_t rOffset, int32_t gOffset, int32_t bOffset, void* /*reserved*/,
                  double level) {
  if (!src || !dst || !src->pixels || !dst->pixels) return 0;
  if (!ClipBlitRect(TargaWidth(dst), TargaHeight(dst), &dx, &dy, &sx, &sy, &w, &h)) return 1;
  if (TargaBpp(src) != 32) return BlitGrayScale24(src, dst, dx, dy, sx, sy, w, h, rOffset, gOffset, bOffset, level);
  TargaBlitWalk walk;
  if (!TargaBlitPrepare("BlitGrayScale", src, dst, dx, dy, sx, sy, w, h, &walk)) return 0;
  if (!TargaNormaliseLevel(&level)) return 1;
  const bool plain = level == 1.0;
  const uint32_t l = TargaLevelWeight(level);
  TargaBlitEach(walk, [&](const uint8_t* s, uint8_t* d) {
    const uint32_t a = s[3];
    if (a == 0) return;
    uint8_t grey[3];
    GrayOf(s, rOffset, gOffset, bOffset, grey);
    // Both weights multiply: alpha 255 at level 0.5 gives 255 * 127 >> 8 = 126. The target's alpha
    // is untouched.
    if (!plain) TargaMix3(d, grey, a * l >> 8);
    else if (a > 254) std::memcpy(d, grey, 3);
    else TargaMix3(d, grey, a);
  });
  return 1;
}

int BlitGrayScale24(const TargaSurface* src, TargaSurface* dst, int32_t dx, int32_t dy, int32_t sx,
                    int32_t sy, int32_t w, int32_t h, int32_t rOffset, int32_t gOffset, int32_t bOffset,
                    double level) {
  TargaBlitWalk walk;
  if (!TargaBlitPrepare("BlitGrayScale24", src, dst, dx, dy, sx, sy, w, h, &walk)) return 0;
  if (!TargaNormaliseLevel(&level)) return 1;
  const bool plain = level == 1.0;
  const uint32_t l = TargaLevelWeight(level);
  TargaBlitEach(walk, [&](const uint8_t* s, uint8_t* d) {
    uint8_t grey[3];
    GrayOf(s, rOffset, gOffset, bOffset, grey);
    if (!plain) {
      TargaMix3(d, grey, l);
      return;
    }
    std::memcpy(d, grey, 3);
    if (walk.dstStep == 4) d[3] = 255;
  });
  return 1;
}

int FillTargaRect(TargaSurface* surface, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g,
                  int32_t b, int32_t a) {
  if (!surface || !surface->pixels) return 0;
  const int32_t width = TargaWidth(surface), height = TargaHeight(surface), bytes = TargaPixelBytes(surface);
  if (!ClipFillRect(width, height, &x, &y, &w, &h) || (bytes != 3 && bytes != 4)) return 1;
  // The casts keep the low eight bits without clamping, so 256 becomes 0.
  const uint8_t colour[4] = {(uint8_t)b, (uint8_t)g, (uint8_t)r, (uint8_t)a};
  for (int32_t row = 0; row < h; ++row) {
    // Screen rows are stored bottom-up, so the start is looked up afresh for each row.
    uint8_t* p = TargaPixel(surface, x, y + row);
    for (int32_t c = 0; c < w; ++c, p += bytes) std::memcpy(p, colour, (size_t)bytes);
  }
  return 1;
}
