// The full-screen effects: brightness fade, over-exposure, cross-fade and rule-image wipe.
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "graphics/gdi/dib_surface.h"
#include "graphics/gdi/dib_tables.h"

namespace {

// Leaves the depths unchecked, so each effect tests bpp itself before it relies on a pixel layout
// or a shared stride.
bool SameSize(const DibSurface* a, const DibSurface* b) {
  return a && b && a->bits && b->bits && a->width == b->width && a->height == b->height;
}

// One run of cross-faded 24-bit bytes: row(256 - level)[a] + row(level)[b] of the brightness table.
// The rows are (v * l) >> 8, so the products are formed directly: the same values, 32 bytes at a
// time where the processor has AVX2 (a byte in the high half of a 16-bit lane, multiplied keeping
// the high 16 bits of the product, gives (v * l) >> 8), else in a loop the compiler vectorises.
// Returns how many leading bytes the wide path did.
uint32_t CrossFadeBytesWide(uint8_t* dst, const uint8_t* a, const uint8_t* b, uint32_t n, uint32_t la,
                            uint32_t lb);

// The level must be 0 to 256, or the first weight wraps round. Both products are rounded down
// separately, so the sum never passes 255 but may fall one short: 255 with 255 at level 128 gives
// 127 + 127 = 254.
void CrossFadeBytes(uint8_t* dst, const uint8_t* a, const uint8_t* b, uint32_t n, uint32_t level) {
  const uint32_t la = 256 - level, lb = level;
  // The loop below finishes what the wide path left. Of 100 bytes that path does 96 and the loop
  // 4; where it returns 0 the loop does them all.
  uint32_t i = CrossFadeBytesWide(dst, a, b, n, la, lb);
  for (; i < n; ++i) dst[i] = (uint8_t)(((a[i] * la) >> 8) + ((b[i] * lb) >> 8));
}

#if defined(__x86_64__)
// The attribute allows AVX2 instructions in this function alone, so the rest of the file still
// runs on processors without them. It may be called only after the processor check.
__attribute__((target("avx2"))) uint32_t CrossFadeBytesAvx2(uint8_t* dst, const uint8_t* a, const uint8_t* b,
                                                            uint32_t n, uint32_t la, uint32_t lb) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i wa = _mm256_set1_epi16((short)la), wb = _mm256_set1_epi16((short)lb);
  uint32_t i = 0;
  // Stops before a partial block, so nothing is read or written past n.
  for (; i + 32 <= n; i += 32) {
    __m256i va = _mm256_loadu_si256((const __m256i*)(a + i));
    __m256i vb = _mm256_loadu_si256((const __m256i*)(b + i));
    __m256i lo = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, va), wa),
                                  _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, vb), wb));
    __m256i hi = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, va), wa),
                                  _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, vb), wb));
    // Unpacking and packing both work within each 128-bit half, so the bytes return to their
    // original order. The sums are at most 255, so the saturation changes nothing.
    _mm256_storeu_si256((__m256i*)(dst + i), _mm256_packus_epi16(lo, hi));
  }
  return i;
}

uint32_t CrossFadeBytesWide(uint8_t* dst, const uint8_t* a, const uint8_t* b, uint32_t n, uint32_t la,
                            uint32_t lb) {
  // The processor is asked once, on the first call, and the answer is kept for later ones.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 ? CrossFadeBytesAvx2(dst, a, b, n, la, lb) : 0;
}
#else
// Reports no bytes done, which leaves the whole run to the plain loop.
uint32_t CrossFadeBytesWide(uint8_t*, const uint8_t*, const uint8_t*, uint32_t, uint32_t, uint32_t) { return 0; }
#endif

// The same onto a 32-bit row (alpha 255), pixel by pixel.
void CrossFadeTo32(uint8_t* dst, const uint8_t* a, const uint8_t* b, uint32_t pixels, uint32_t level) {
  const uint32_t la = 256 - level, lb = level;
  // The sources advance three bytes a pixel and the target four, so the run cannot be treated as
  // plain bytes as in CrossFadeBytes.
  for (uint32_t i = 0; i < pixels; ++i, dst += 4, a += 3, b += 3) {
    for (int c = 0; c < 3; ++c) dst[c] = (uint8_t)(((a[c] * la) >> 8) + ((b[c] * lb) >> 8));
    dst[3] = 255;
  }
}

}  // namespace

// Level 0 is black, 256 leaves the picture as it is and 512 is white; higher levels count as 512.
// Source and target may each be 24 or 32 bits deep.
int DibSurface::BlitDibBrightness(const DibSurface* source, uint32_t level) {
  MarkDibWritten();
  if (!SameSize(this, source)) return 0;
  const uint32_t s = source->bpp, t = bpp;
  // Other depths report success and leave the target's pixels as they were, while a size mismatch
  // above reports failure.
  if ((s != 24 && s != 32) || (t != 24 && t != 32)) return 1;
  if (level > 512) level = 512;
  if (s == t && level == 256) {
    memcpy(bits, source->bits, (size_t)stride * (uint32_t)height);
    return 1;
  }
  // Limited to 24-bit targets: filling a 32-bit one with zeros would clear its alpha too, which
  // the loop below sets to 255.
  if (t == 24 && (level == 0 || level == 512)) {
    memset(bits, level ? 0xFF : 0, (size_t)stride * (uint32_t)height);
    return 1;
  }
  const uint8_t* row = DibBrightnessRow(level);
  const uint32_t sb = s / 8, tb = t / 8;
  for (int32_t y = 0; y < height; ++y) {
    // The two strides are kept apart because the depths may differ.
    const uint8_t* src = source->bits + (uint32_t)y * source->stride;
    uint8_t* dst = bits + (uint32_t)y * stride;
    for (int32_t x = 0; x < width; ++x, src += sb, dst += tb) {
      dst[0] = row[src[0]];
      dst[1] = row[src[1]];
      dst[2] = row[src[2]];
      if (tb == 4) dst[3] = 255;
    }
  }
  return 1;
}

// Unlike the brightness fade, a level beyond the range is refused, not clamped, and both surfaces
// must be 24 bits deep.
int DibSurface::BlitDibWhiteOut(const DibSurface* source, uint32_t level) {
  MarkDibWritten();
  if (level > 256 || !SameSize(this, source) || bpp != 24 || source->bpp != 24) return 0;
  const uint8_t* row = DibWhiteOutRow(level);
  // Covers the pixels alone and leaves the row padding untouched. Equal width and depth let both
  // surfaces share one stride.
  const uint32_t rowBytes = (uint32_t)width * 3;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* src = source->bits + (uint32_t)y * stride;
    uint8_t* dst = bits + (uint32_t)y * stride;
    for (uint32_t i = 0; i < rowBytes; ++i) dst[i] = row[src[i]];
  }
  return 1;
}

// Level 0 shows the first picture and 256 the second. Both must be 24 bits deep; the target may
// also be 32.
int DibSurface::BlitDibCrossFade(const DibSurface* first, const DibSurface* second, uint32_t level) {
  MarkDibWritten();
  if (!SameSize(this, first) || !SameSize(this, second)) return 0;
  if (first->bpp != 24 || second->bpp != 24 || (bpp != 24 && bpp != 32)) return 1;
  if (level > 256) level = 256;
  if (bpp == 24) {
    // The weights 256 and 0 would give the same bytes, so the ends of the fade are plain copies.
    if (level == 0 || level == 256) {
      memcpy(bits, (level ? second : first)->bits, (size_t)stride * (uint32_t)height);
      return 1;
    }
    // All three surfaces have the same layout, so the image is one run of bytes. Row padding is
    // blended along with it, which does not show.
    CrossFadeBytes(bits, first->bits, second->bits, stride * (uint32_t)height, level);
    return 1;
  }
  for (int32_t y = 0; y < height; ++y) {
    // The sources agree in size and depth and so share an offset; the 32-bit target has longer
    // rows and needs its own.
    uint32_t offset = (uint32_t)y * first->stride;
    CrossFadeTo32(bits + (uint32_t)y * stride, first->bits + offset, second->bits + offset,
                  (uint32_t)width, level);
  }
  return 1;
}

int DibSurface::BlitDibCrossFadeRect(const DibSurface* first, const DibSurface* second,
                                     uint32_t level, DibRect rect) {
  MarkDibWritten();
  if (!SameSize(this, first) || !SameSize(this, second)) return 0;
  if (bpp != 24 || first->bpp != 24 || second->bpp != 24) return 0;
  if (level > 256) level = 256;
  // The rectangle's edges are inclusive and are cut to the surface. When nothing remains the
  // result is 0.
  int32_t left = rect.left < 0 ? 0 : rect.left, top = rect.top < 0 ? 0 : rect.top;
  int32_t right = rect.right >= width ? width - 1 : rect.right;
  int32_t bottom = rect.bottom >= height ? height - 1 : rect.bottom;
  if (left > right || top > bottom) return 0;
  for (int32_t y = top; y <= bottom; ++y) {
    // Rows are stored bottom up, so screen row y lies at height - 1 - y: with a height of 480, row
    // 0 is the last in memory.
    uint32_t offset = (uint32_t)(height - 1 - y) * stride + (uint32_t)left * 3;
    CrossFadeBytes(bits + offset, first->bits + offset, second->bits + offset,
                   (uint32_t)(right - left + 1) * 3, level);
  }
  return 1;
}

// The rule picture's first byte in each pixel decides when that pixel changes: the brighter it is,
// the sooner the second picture appears there.
int DibSurface::BlitDibRuleWipe(const DibSurface* first, const DibSurface* second,
                                const DibSurface* rule, uint32_t level) {
  MarkDibWritten();
  if (!SameSize(this, first) || !SameSize(this, second) || !SameSize(this, rule)) return 0;
  if (bpp != 24 || first->bpp != 24 || second->bpp != 24 || rule->bpp != 24) return 0;
  if (level > 256) level = 256;
  // Runs from 0 to 384. At 0 even a rule value of 255 stays below 256, where blending starts, and
  // at 384 even a value of 0 reaches full weight, so both ends of the wipe are complete.
  const uint32_t shift = level + level / 2;
  for (int32_t y = 0; y < height; ++y) {
    uint32_t offset = (uint32_t)y * stride;
    const uint8_t* a = first->bits + offset;
    const uint8_t* b = second->bits + offset;
    const uint8_t* r = rule->bits + offset;
    uint8_t* dst = bits + offset;
    for (int32_t x = 0; x < width; ++x, a += 3, b += 3, r += 3, dst += 3) {
      uint32_t v = r[0] + shift;
      // Gives a soft edge 128 steps wide, with the weight rising from 0 at 256 to 256 at 384. At
      // level 128 the shift is 192: rule value 0 gives weight 0, 100 gives 2 * 292 - 512 = 72, and
      // 255 gives 256.
      uint32_t w = v < 256 ? 0 : v < 385 ? 2 * v - 512 : 256;
      // Both products are added before the shift, so where the two pictures agree the colour comes
      // through unchanged.
      for (int c = 0; c < 3; ++c) dst[c] = (uint8_t)((b[c] * w + a[c] * (256 - w)) >> 8);
    }
  }
  return 1;
}
