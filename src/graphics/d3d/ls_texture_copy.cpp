// Copies of TargaSurface and LPC images into textures, and texture rectangle fills. All of them work
// in the level-0 lock of ls_texture.h and clip with the global clip state.
#include <cstdint>
#include <cstring>

#include "base/byte_order.h"
#include "base/error_message.h"
#include "graphics/d3d/ls_colors.h"
#include "graphics/d3d/ls_texture.h"
#include "graphics/gdi/lpc_sheet.h"
#include "graphics/gdi/targa_clip.h"
#include "graphics/gdi/targa_surface.h"

namespace {

// Bytes of one texel of the formats the copies know; 0 for any other.
uint32_t TexelBytes(uint32_t format) {
  switch (format) {
    case FORMAT_A8R8G8B8:
    case FORMAT_X8R8G8B8: return 4;
    case FORMAT_R8G8B8: return 3;
    case FORMAT_R5G6B5:
    case FORMAT_X1R5G5B5:
    case FORMAT_A1R5G5B5: return 2;
    default: return 0;
  }
}

// Texel (x, y) of the level; it must lie in the locked rectangle.
uint8_t* LockedTexel(int32_t x, int32_t y, uint32_t bytes) {
  return gLsLockedLevel.bits + (size_t)(y - gLsLockedLevel.top) * (size_t)gLsLockedLevel.pitch +
         (size_t)(x - gLsLockedLevel.left) * bytes;
}

// What the last clearing LPC copy left: while `texture` still has write stamp `stamp`, every texel
// outside `drawn` is 0. A battle frame copies one sprite after another into one large texture, and
// this keeps each copy to the few rows and columns the sprites cover.
struct ClearedTexture {
  Texture3D* texture;
  uint64_t stamp;
  Rect3D drawn;  // empty when nothing was drawn
};
ClearedTexture gLastCleared = {};

bool RectEmpty(const Rect3D& r) { return r.left >= r.right || r.top >= r.bottom; }

Rect3D RectUnion(const Rect3D& a, const Rect3D& b) {
  if (RectEmpty(a)) return b;
  if (RectEmpty(b)) return a;
  return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top, a.right > b.right ? a.right : b.right,
          a.bottom > b.bottom ? a.bottom : b.bottom};
}

// One row of w source pixels (3 or 4 bytes each) into texels of `format`. Keyed 32-bit sources skip
// their pixels of alpha 0; everything else is written.
void CopyRowToTexels(uint32_t format, int keyed, uint32_t srcBytes, const uint8_t* s, uint8_t* d, int32_t w) {
  const bool skipClear = keyed && srcBytes == 4;
  if (!skipClear && ((format == FORMAT_R8G8B8 && srcBytes == 3) ||
                     ((format == FORMAT_A8R8G8B8 || format == FORMAT_X8R8G8B8) && srcBytes == 4))) {
    std::memcpy(d, s, (size_t)w * srcBytes);
    return;
  }
  const uint32_t texel = TexelBytes(format);
  for (int32_t i = 0; i < w; ++i, s += srcBytes, d += texel) {
    if (skipClear && s[3] == 0) continue;
    switch (format) {
      case FORMAT_R8G8B8: std::memcpy(d, s, 3); break;
      case FORMAT_A8R8G8B8:
      case FORMAT_X8R8G8B8:
        std::memcpy(d, s, 3);
        d[3] = srcBytes == 4 ? s[3] : 255;
        break;
      case FORMAT_R5G6B5: StoreU16LE(d, PackR5G6B5(s[2], s[1], s[0])); break;
      default: StoreU16LE(d, PackA1R5G5B5(1, s[2], s[1], s[0])); break;
    }
  }
}

// The shared body of DrawLpcToTexture and ClearDrawLpcToTexture.
int DrawLpc(const uint8_t* sheet, Texture3D* texture, int32_t dx, int32_t dy, int32_t index, bool clear) {
  LpcImage image;
  if (!sheet || LpcBitsPerPixel(sheet) < 32 || index < 0 || (uint32_t)index >= LpcImageCount(sheet) ||
      !GetLpcImage(sheet, index, &image))
    return 0;
  SurfaceDesc3D desc;
  if (!texture || !Texture3DGetLevelDesc(texture, 0, &desc)) return 0;
  const uint32_t format = desc.format, texel = TexelBytes(format);
  const int32_t texW = (int32_t)desc.width, texH = (int32_t)desc.height;
  if (format != FORMAT_R8G8B8 && format != FORMAT_A8R8G8B8 && format != FORMAT_X8R8G8B8) return 0;
  const ClipRect callersClip = gClipRect;  // a copy that cannot lock its texture changes nothing
  if (clear) SetClipRect(0, 0, texW, texH);
  int32_t sx = 0, sy = 0, w = image.width, h = image.height;
  const bool visible = ClipBlitRect(texW, texH, &dx, &dy, &sx, &sy, &w, &h) != 0;
  const Rect3D drawn = visible ? Rect3D{dx, dy, dx + w, dy + h} : Rect3D{0, 0, 0, 0};
  const Rect3D whole = {0, 0, texW, texH};
  // The texels this copy may change: without a clear the image; with one the whole texture, unless
  // the last clearing copy left it zero outside what it drew.
  Rect3D changed = drawn;
  if (clear)
    changed = gLastCleared.texture == texture && gLastCleared.stamp == Texture3DWriteStamp(texture)
                  ? RectUnion(gLastCleared.drawn, drawn)
                  : whole;
  if (!LockTextureLevel0(texture, RectEmpty(changed) ? &whole : &changed)) {
    gClipRect = callersClip;
    return 0;
  }
  if (clear)
    for (int32_t y = changed.top; y < changed.bottom; ++y)
      std::memset(LockedTexel(changed.left, y, texel), 0, (size_t)(changed.right - changed.left) * texel);
  if (visible) {
    const uint8_t* p = image.codes;
    const uint8_t* end = image.codesEnd;
    // Rows above the visible part are passed by counting their end codes.
    for (int32_t skipped = 0; skipped < sy && end - p >= 2; p += 2)
      if (p[0] == 0 && p[1] == 0) ++skipped;
    for (int32_t row = 0; row < h && end - p >= 2; ++row) {
      uint8_t* out = LockedTexel(dx, dy + row, texel);
      for (int64_t col = 0; end - p >= 2;) {
        const uint8_t a = p[0], i = p[1];
        p += 2;
        if (a == 0 && i == 0) break;
        if (a == 0) {
          col += i;
          continue;
        }
        if (col >= sx && col < (int64_t)sx + w) {
          uint8_t* t = out + (size_t)(col - sx) * texel;
          const uint32_t colour = LpcPaletteColor(sheet, i);
          if (texel == 4) StoreU32LE(t, (colour & 0x00FFFFFF) | (uint32_t)a << 24);
          else t[0] = (uint8_t)colour, t[1] = (uint8_t)(colour >> 8), t[2] = (uint8_t)(colour >> 16);
        }
        ++col;
      }
    }
  }
  UnlockTextureLevel0();
  if (clear) gLastCleared = {texture, Texture3DWriteStamp(texture), drawn};
  return 1;
}

}  // namespace

int BlitTargaToTexture(const TargaSurface* surface, Texture3D* texture, int32_t dx, int32_t dy, int32_t sx,
                       int32_t sy, int32_t w, int32_t h, int keyed) {
  if (!surface || !surface->pixels || !texture) return 0;
  const uint32_t srcBytes = (uint32_t)TargaPixelBytes(surface);
  if (srcBytes != 3 && srcBytes != 4) return 0;
  if (!LockTextureLevel0(texture)) return 0;
  const uint32_t format = gLsLockedLevel.format, texel = TexelBytes(format);
  if (!ClipBlitRect((int32_t)gLsLockedLevel.width, (int32_t)gLsLockedLevel.height, &dx, &dy, &sx, &sy, &w, &h) ||
      !texel) {
    UnlockTextureLevel0();
    return 1;
  }
  // The clip moves only the target side; the source rectangle must still lie in the surface, or the
  // copy would read past its pixels: refused with a box like the blitters' own source check.
  if (sx < 0 || sy < 0 || (int64_t)sx + w > TargaWidth(surface) || (int64_t)sy + h > TargaHeight(surface)) {
    UnlockTextureLevel0();
    return ErrorMessage("BlitTargaToTexture", "GetSf out of range ");
  }
  for (int32_t row = 0; row < h; ++row)
    CopyRowToTexels(format, keyed, srcBytes, TargaPixel(surface, sx, sy + row), LockedTexel(dx, dy + row, texel), w);
  UnlockTextureLevel0();
  return 1;
}

int ClearedTextureDrawn(const Texture3D* texture, Rect3D* drawn) {
  if (!texture || gLastCleared.texture != texture || gLastCleared.stamp != Texture3DWriteStamp(texture)) return 0;
  *drawn = gLastCleared.drawn;
  return 1;
}

int DrawLpcToTexture(const uint8_t* sheet, Texture3D* texture, int32_t dx, int32_t dy, int32_t index) {
  return DrawLpc(sheet, texture, dx, dy, index, false);
}

int ClearDrawLpcToTexture(const uint8_t* sheet, Texture3D* texture, int32_t dx, int32_t dy, int32_t index) {
  return DrawLpc(sheet, texture, dx, dy, index, true);
}

int FillTextureRect(Texture3D* texture, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t r,
                    int32_t g, int32_t b, int32_t a) {
  if (!texture || !LockTextureLevel0(texture)) return 0;
  const uint32_t format = gLsLockedLevel.format, texel = TexelBytes(format);
  const int64_t width = (int64_t)right - left, height = (int64_t)bottom - top;
  int32_t x = left, y = top, w = (int32_t)width, h = (int32_t)height;
  if (width > INT32_MAX || height > INT32_MAX || !ClipFillRect((int32_t)gLsLockedLevel.width, (int32_t)gLsLockedLevel.height, &x, &y, &w, &h)) {
    UnlockTextureLevel0();
    return 0;
  }
  uint8_t value[4] = {(uint8_t)b, (uint8_t)g, (uint8_t)r, (uint8_t)a};
  if (format == FORMAT_R5G6B5) StoreU16LE(value, PackR5G6B5((uint8_t)r, (uint8_t)g, (uint8_t)b));
  if (format == FORMAT_X1R5G5B5 || format == FORMAT_A1R5G5B5)
    StoreU16LE(value, PackA1R5G5B5((uint8_t)a, (uint8_t)r, (uint8_t)g, (uint8_t)b));
  for (int32_t row = 0; texel && row < h; ++row) {
    uint8_t* t = LockedTexel(x, y + row, texel);
    for (int32_t i = 0; i < w; ++i, t += texel) std::memcpy(t, value, texel);
  }
  UnlockTextureLevel0();
  return 1;
}
