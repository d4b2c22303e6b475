// The blitters of BlitTargaSurface: copy, alpha, brightened and darkened alpha, wave and colour level.
#include "graphics/gdi/targa_blit.h"

#include <algorithm>
#include <cstring>

#include "base/error_message.h"
#include "graphics/gdi/targa_blit_walk.h"
#include "graphics/gdi/targa_clip.h"

namespace {

// Combines a rectangle of one surface with another in the ways chosen by the blit type.
// BlitTargaSurface clips the rectangle and picks a blitter; the blitter has TargaBlitPrepare turn
// it into a walk over rows and pixels, then applies its own formula to each pixel pair. Weights
// are in 256ths and applied with a shift by 8, which is why full alpha is often stored directly
// instead of being mixed. A blit with nothing to draw counts as success.
inline uint8_t Clamp255(uint32_t v) { return (uint8_t)std::min(v, 255u); }

// The shared body of BlitAlphaXX and BlitAlphaXD: the source channels pass through `scale` before
// they are mixed by the source alpha, and the sums are clamped to 255.
template <class Scale>
int BlitAlphaScaled(const char* name, const TargaSurface* src, TargaSurface* dst, int32_t dx, int32_t dy,
                    int32_t sx, int32_t sy, int32_t w, int32_t h, double level, Scale scale) {
  TargaBlitWalk walk;
  if (!TargaBlitPrepare(name, src, dst, dx, dy, sx, sy, w, h, &walk)) return 0;
  // The formulas below read the source's fourth byte as alpha, which a 24-bit source does not
  // have.
  if (walk.srcStep != 4) return ErrorMessage(name, "転送元画像が32bitではない");
  if (!TargaNormaliseLevel(&level)) return 1;
  if (level == 1.0) {
    TargaBlitEach(walk, [&](const uint8_t* s, uint8_t* d) {
      const uint32_t a = s[3];
      if (a == 0) return;
      // Full alpha bypasses the mix, as 255 * 200 >> 8 would lose one step and give 199. In the
      // mix, alpha 128 with target 100 and scaled source 200 gives 49 + 100 = 149. The target's
      // own alpha byte is not touched.
      for (int c = 0; c < 3; ++c)
        d[c] = a == 255 ? Clamp255(scale(s[c])) : Clamp255((d[c] * (255 - a) >> 8) + (a * scale(s[c]) >> 8));
    });
    return 1;
  }
  const uint32_t l = TargaLevelWeight(level);
  TargaBlitEach(walk, [&](const uint8_t* s, uint8_t* d) {
    // Source alpha and level make one weight: alpha 255 at l = 128 gives 127.
    const uint32_t a = s[3] * l >> 8;
    for (int c = 0; c < 3; ++c) d[c] = Clamp255((a * scale(s[c]) >> 8) + ((255 - a) * d[c] >> 8));
  });
  return 1;
}

}  // namespace

int BlitTargaSurface(const TargaSurface* src, TargaSurface* dst, int32_t dx, int32_t dy, int32_t sx,
                     int32_t sy, int32_t w, int32_t h, int type, double level) {
  if (!src || !dst || !src->pixels || !dst->pixels) return 0;
  // Only the target's size goes into the clip; the rectangle is passed by address so that later
  // steps use the cut values.
  if (!ClipBlitRect(TargaWidth(dst), TargaHeight(dst), &dx, &dy, &sx, &sy, &w, &h)) return 1;
  switch (type) {
    case kBlitNoAlpha: return BlitNoAlpha(src, dst, dx, dy, sx, sy, w, h, level);
    case kBlitAlpha: return BlitAlpha(src, dst, dx, dy, sx, sy, w, h, level);
    // The number before the level is a shift, so 1 doubles or halves the source channels and 2
    // makes them four times or a quarter.
    case kBlitAlphaX2: return BlitAlphaXX(src, dst, dx, dy, sx, sy, w, h, 1, level);
    case kBlitAlphaX4: return BlitAlphaXX(src, dst, dx, dy, sx, sy, w, h, 2, level);
    case kBlitAlphaD2: return BlitAlphaXD(src, dst, dx, dy, sx, sy, w, h, 1, level);
    case kBlitAlphaD4: return BlitAlphaXD(src, dst, dx, dy, sx, sy, w, h, 2, level);
    case kBlitWave: return BlitWave(src, dst, dx, dy, sx, sy, w, h);
    case kBlitColorLv: return BlitColorLv(src, dst, dx, dy, sx, sy, w, h, level);
    default: return ErrorMessage("BlitTargaSurface", "指定された画像合成タイプは存在しません");
  }
}

int BlitNoAlpha(const TargaSurface* src, TargaSurface* dst, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                int32_t w, int32_t h, double level) {
  TargaBlitWalk walk;
  if (!TargaBlitPrepare("BlitNoAlpha", src, dst, dx, dy, sx, sy, w, h, &walk)) return 0;
  if (!TargaNormaliseLevel(&level)) return 1;
  if (level != 1.0) {
    // Below full level the whole rectangle is mixed with one weight, and the source's alpha is
    // ignored.
    const uint32_t l = TargaLevelWeight(level);
    TargaBlitEach(walk, [&](const uint8_t* s, uint8_t* d) { TargaMix3(d, s, l); });
    return 1;
  }
  // With equal pixel sizes whole rows can be copied, and between 32-bit surfaces this carries the
  // alpha along.
  if (walk.srcStep == walk.dstStep) {
    const uint8_t* s = walk.src;
    uint8_t* d = walk.dst;
    for (int32_t r = 0; r < walk.h; ++r, s += walk.srcStride, d += walk.dstStride)
      std::memcpy(d, s, (size_t)walk.w * (size_t)walk.srcStep);
    return 1;
  }
  TargaBlitEach(walk, [&](const uint8_t* s, uint8_t* d) {
    std::memcpy(d, s, 3);
    // A 24-bit source brings no alpha, so a 32-bit target pixel is made opaque.
    if (walk.dstStep == 4) d[3] = 255;
  });
  return 1;
}

int BlitAlpha(const TargaSurface* src, TargaSurface* dst, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
              int32_t w, int32_t h, double level) {
  TargaBlitWalk walk;
  if (!TargaBlitPrepare("BlitAlpha", src, dst, dx, dy, sx, sy, w, h, &walk)) return 0;
  // Without source alpha this is a plain copy. The level goes on as it came, since BlitNoAlpha
  // normalises it itself.
  if (walk.srcStep != 4) {
    BlitNoAlpha(src, dst, dx, dy, sx, sy, w, h, level);
    return 1;
  }
  if (!TargaNormaliseLevel(&level)) return 1;
  if (level == 1.0) {
    TargaBlitEach(walk, [](const uint8_t* s, uint8_t* d) {
      const uint32_t a = s[3];
      // Opaque pixels are copied exactly and transparent ones skipped; just those in between need
      // the mix.
      if (a == 255) std::memcpy(d, s, 3);
      else if (a != 0) TargaMix3(d, s, a);
    });
    return 1;
  }
  const uint32_t l = TargaLevelWeight(level);
  TargaBlitEach(walk, [&](const uint8_t* s, uint8_t* d) {
    if (s[3] != 0) TargaMix3(d, s, s[3] * l >> 8);
  });
  return 1;
}

int BlitAlphaXX(const TargaSurface* src, TargaSurface* dst, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                int32_t w, int32_t h, int shift, double level) {
  // The shift works on 32 bits, so 255 << 2 = 1020 survives until the sum is clamped to 255.
  return BlitAlphaScaled("BlitAlphaXX", src, dst, dx, dy, sx, sy, w, h, level,
                         [shift](uint32_t c) { return c << shift; });
}

int BlitAlphaXD(const TargaSurface* src, TargaSurface* dst, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                int32_t w, int32_t h, int shift, double level) {
  // Shifting right darkens the source: 255 becomes 127 at shift 1 and 63 at shift 2.
  return BlitAlphaScaled("BlitAlphaXD", src, dst, dx, dy, sx, sy, w, h, level,
                         [shift](uint32_t c) { return c >> shift; });
}

int BlitWave(const TargaSurface* src, TargaSurface* dst, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
             int32_t w, int32_t h) {
  TargaBlitWalk walk;
  if (!TargaBlitPrepare("BlitWave", src, dst, dx, dy, sx, sy, w, h, &walk)) return 0;
  // The source serves only as a map of displacements held in its alpha; its colours are never
  // read.
  if (walk.srcStep != 4) return ErrorMessage("BlitWave", "転送元画像が32bitではない");
  // Rows go upward in memory and each pixel reads a row at or above its own, so every pixel read
  // is still the target as it was before this blit.
  const uint8_t* srcRow = walk.src;
  uint8_t* dstRow = walk.dst;
  for (int32_t r = 0; r < walk.h; ++r, srcRow += walk.srcStride, dstRow += walk.dstStride) {
    const int32_t row = walk.dstRow + r;
    for (int32_t c = 0; c < walk.w; ++c) {
      const uint32_t a = srcRow[c * 4 + 3];
      if (a == 0) continue;
      // The top two alpha bits give the distance in rows: 1 to 63 gives 0, 64 gives 1, 200 gives
      // 3.
      const int32_t d = (int32_t)(a >> 6);
      // Keeps the row that is read within the target; pixels whose source row falls outside stay
      // as they are.
      if (row + d < 1 || row + d > walk.dstRows - 1) continue;
      uint8_t* p = dstRow + c * walk.dstStep;
      const uint8_t* from = p + (size_t)d * walk.dstStride;
      // The moved pixel is also brightened by its distance, so at distance 3 a channel of 100
      // becomes 103.
      for (int k = 0; k < 3; ++k) p[k] = Clamp255(from[k] + (uint32_t)d);
    }
  }
  return 1;
}

int BlitColorLv(const TargaSurface* src, TargaSurface* dst, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                int32_t w, int32_t h, double level) {
  TargaBlitWalk walk;
  if (!TargaBlitPrepare("BlitColorLv", src, dst, dx, dy, sx, sy, w, h, &walk)) return 0;
  if (level == 1.0) return BlitAlpha(src, dst, dx, dy, sx, sy, w, h, 1.0);
  const bool alpha = walk.srcStep == 4;
  // A level above 1 becomes an amount to add: 1.5 gives 127, and from 2.0 on it is held at 255. A
  // negative result selects the darkening branch.
  const int32_t k = std::min(TargaTruncate((level - 1.0) * 255.0), 255);
  if (k >= 0) {
    TargaBlitEach(walk, [&](const uint8_t* s, uint8_t* d) {
      // A source without alpha is treated as opaque throughout.
      const uint32_t a = alpha ? s[3] : 255;
      for (int c = 0; c < 3; ++c) {
        // Brightening adds the same amount to each channel and clamps: 200 + 127 ends at 255. The
        // source alpha then mixes this result in, not the original colour.
        const uint8_t v = Clamp255(s[c] + (uint32_t)k);
        d[c] = a == 255 ? v : TargaMix(d[c], v, a);
      }
    });
    return 1;
  }
  const uint32_t l = TargaLevelWeight(level);
  TargaBlitEach(walk, [&](const uint8_t* s, uint8_t* d) {
    const uint32_t a = alpha ? s[3] : 255;
    for (int c = 0; c < 3; ++c) {
      // Darkening scales instead of subtracting, so the channels keep their proportions: at l =
      // 128, 200 becomes 100 and 100 becomes 50.
      const uint8_t v = (uint8_t)(s[c] * l >> 8);
      d[c] = a > 254 ? v : TargaMix(d[c], v, a);
    }
  });
  return 1;
}
