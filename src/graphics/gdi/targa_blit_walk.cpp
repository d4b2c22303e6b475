// The checks every TargaSurface blitter makes before it touches a pixel.
#include "graphics/gdi/targa_blit_walk.h"

#include "base/error_message.h"

int TargaBlitPrepare(const char* name, const TargaSurface* src, TargaSurface* dst, int32_t dx, int32_t dy,
                     int32_t sx, int32_t sy, int32_t w, int32_t h, TargaBlitWalk* walk) {
  if (!src || !dst || !src->pixels || !dst->pixels) return 0;
  const int32_t srcBpp = TargaBpp(src), dstBpp = TargaBpp(dst);
  if ((srcBpp != 24 && srcBpp != 32) || (dstBpp != 24 && dstBpp != 32))
    return ErrorMessage(name, "ピクセルの設定が間違っている 01");
  const int64_t srcW = TargaWidth(src), srcH = TargaHeight(src), dstW = TargaWidth(dst),
                dstH = TargaHeight(dst);
  if (w < 0 || sx < 0 || (int64_t)sx + w > srcW) return ErrorMessage(name, "GetSf width out of range ");
  if (h < 0 || sy < 0 || (int64_t)sy + h > srcH) return ErrorMessage(name, "GetSf height out of range ");
  // BlitAlphaLv comes here without clipping: a target rectangle outside the target is refused with
  // its own box, the counterpart of the source's, instead of writing past the pixels.
  if (dx < 0 || dy < 0 || (int64_t)dx + w > dstW || (int64_t)dy + h > dstH)
    return ErrorMessage(name, "PutSf out of range ");
  walk->srcStep = srcBpp / 8;
  walk->dstStep = dstBpp / 8;
  walk->srcStride = (uint32_t)srcW * (uint32_t)walk->srcStep;
  walk->dstStride = (uint32_t)dstW * (uint32_t)walk->dstStep;
  walk->w = w;
  walk->h = h;
  walk->dstRows = (int32_t)dstH;
  walk->dstRow = (int32_t)(dstH - dy - h);
  walk->src = src->pixels + (uint32_t)(srcH - sy - h) * walk->srcStride + (uint32_t)sx * walk->srcStep;
  walk->dst = dst->pixels + (uint32_t)walk->dstRow * walk->dstStride + (uint32_t)dx * walk->dstStep;
  return 1;
}
