// The screen texture: gWorkScreen's pixels uploaded every frame and drawn as one quad.
#include "graphics/d3d/screen_texture.h"

#include <cstring>

#include "graphics/d3d/dx_device.h"
#include "graphics/gdi/dib_surface.h"
#include "platform/d3dx.h"

ScreenTexture gScreenTexture;

ScreenTexture::ScreenTexture()
    : texture(nullptr), vertices(), width(0), height(0), stride(0), pixels(nullptr), surface(nullptr),
      takenSurfaceStamp(0), takenTextureStamp(0) {}

ScreenTexture::~ScreenTexture() {
  ScreenTextureRelease(&texture);
  *vertices = {};
  width = height = stride = 0;
  pixels = nullptr;
  surface = nullptr;
  takenSurfaceStamp = takenTextureStamp = 0;
}

void ScreenTextureRelease(Texture3D** textureField) {
  Texture3DRelease(*textureField);
  *textureField = nullptr;
}

int ScreenTextureCreate(ScreenTexture* screen, DibSurface* surface) {
  if (!screen || !surface || surface->IsEmpty() || surface->bpp != 32) return 0;
  screen->width = surface->width;
  screen->height = surface->height;
  screen->stride = surface->stride;
  screen->pixels = surface->bits;
  screen->surface = surface;
  screen->takenSurfaceStamp = screen->takenTextureStamp = 0;
  ScreenTextureRelease(&screen->texture);
  if (!CreateTexture3D(gD3DDevice, screen->width, screen->height, 1, 0, FORMAT_A8R8G8B8, POOL_MANAGED,
                       &screen->texture))
    return 0;
  SurfaceDesc3D desc;
  if (!Texture3DGetLevelDesc(screen->texture, 0, &desc) || desc.format != FORMAT_A8R8G8B8) {
    ScreenTextureRelease(&screen->texture);
    return 0;
  }
  // The quad spans the whole texture, which may be larger than the surface.
  const float w = static_cast<float>(desc.width), h = static_cast<float>(desc.height);
  const ScreenVertex quad[4] = {{-0.5f, -0.5f, 0.0f, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f},
                                {w, -0.5f, 0.0f, 1.0f, 0xFFFFFFFF, 1.0f, 0.0f},
                                {-0.5f, h, 0.0f, 1.0f, 0xFFFFFFFF, 0.0f, 1.0f},
                                {w, h, 0.0f, 1.0f, 0xFFFFFFFF, 1.0f, 1.0f}};
  memcpy(screen->vertices, quad, sizeof quad);
  return 1;
}

namespace {

// Texture row of the surface's memory row y: the first memory row is the bottom screen row.
uint8_t* TextureRow(const ScreenTexture* screen, const LockedRect3D& locked, uint32_t y) {
  return static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(screen->height - 1 - y) * locked.pitch;
}

// Notes that the texture now holds the surface as it stands.
int TookSurface(ScreenTexture* screen) {
  screen->takenSurfaceStamp = screen->surface->writeStamp;
  screen->takenTextureStamp = Texture3DWriteStamp(screen->texture);
  return 1;
}

}  // namespace

int ScreenTextureUpload(ScreenTexture* screen) {
  if (!screen || !screen->pixels || !screen->texture) return 0;
  // A still screen costs nothing: neither side written since the texture took the surface in.
  if (screen->surface->writeStamp == screen->takenSurfaceStamp &&
      Texture3DWriteStamp(screen->texture) == screen->takenTextureStamp)
    return 1;
  // Only the band of rows that differs from what the texture holds is written: a changed cursor
  // or button sends its own rows, not the whole screen.
  LockedRect3D locked;
  if (!Texture3DLockRect(screen->texture, 0, &locked, nullptr, LOCK_READONLY)) return 0;
  const uint32_t rowBytes = screen->stride < static_cast<uint32_t>(locked.pitch) ? screen->stride : locked.pitch;
  uint32_t first = screen->height, last = 0;  // memory rows that differ
  for (uint32_t y = 0; y < screen->height; y++)
    if (memcmp(TextureRow(screen, locked, y), screen->pixels + static_cast<size_t>(y) * screen->stride, rowBytes)) {
      if (first == screen->height) first = y;
      last = y;
    }
  if (!Texture3DUnlockRect(screen->texture, 0)) return 0;
  if (first == screen->height) return TookSurface(screen);
  const Rect3D band = {0, static_cast<int32_t>(screen->height - 1 - last), static_cast<int32_t>(screen->width),
                       static_cast<int32_t>(screen->height - first)};
  if (!Texture3DLockRect(screen->texture, 0, &locked, &band, 0)) return 0;
  // The lock hands out the band's top row, which is memory row `last`.
  uint8_t* to = static_cast<uint8_t*>(locked.bits);
  for (uint32_t y = last + 1; y-- > first; to += locked.pitch)
    memcpy(to, screen->pixels + static_cast<size_t>(y) * screen->stride, rowBytes);
  return Texture3DUnlockRect(screen->texture, 0) && TookSurface(screen);
}

int DrawScreenStrip(Texture3D* texture, const ScreenVertex* vertices) {
  return Device3DSetTexture(gD3DDevice, 0, texture) && Device3DSetFVF(gD3DDevice, kScreenVertexFvf) &&
         Device3DDrawPrimitiveUP(gD3DDevice, PT_TRIANGLESTRIP, 2, vertices, sizeof(ScreenVertex));
}

namespace {

ScreenVertex Between(const ScreenVertex& a, const ScreenVertex& b, float t) {
  ScreenVertex v = a;
  v.x = a.x + (b.x - a.x) * t, v.y = a.y + (b.y - a.y) * t, v.z = a.z + (b.z - a.z) * t;
  v.u = a.u + (b.u - a.u) * t, v.v = a.v + (b.v - a.v) * t;
  return v;
}

// Keeps the part of the polygon where side * (coordinate - limit) >= 0, the coordinate being u or v.
int CutPolygon(const ScreenVertex* in, int n, ScreenVertex* out, bool onU, float limit, float side) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const ScreenVertex& a = in[i];
    const ScreenVertex& b = in[(i + 1) % n];
    const float da = side * ((onU ? a.u : a.v) - limit), db = side * ((onU ? b.u : b.v) - limit);
    if (da >= 0) out[m++] = a;
    if ((da >= 0) != (db >= 0)) out[m++] = Between(a, b, da / (da - db));
  }
  return m;
}

}  // namespace

int DrawScreenStripPart(Texture3D* texture, const ScreenVertex* vertices, float uMin, float vMin, float uMax,
                        float vMax) {
  if (!Device3DSetTexture(gD3DDevice, 0, texture) || !Device3DSetFVF(gD3DDevice, kScreenVertexFvf)) return 0;
  // The strip's triangles with the winding it gives them: 0, 1, 2 and 2, 1, 3.
  static const int kCorners[2][3] = {{0, 1, 2}, {2, 1, 3}};
  for (const auto& corners : kCorners) {
    // Each cut adds at most one corner: a triangle cut four times has at most seven.
    ScreenVertex a[8], b[8];
    int n = 3;
    for (int k = 0; k < 3; ++k) a[k] = vertices[corners[k]];
    n = CutPolygon(a, n, b, true, uMin, 1.0f);
    n = CutPolygon(b, n, a, true, uMax, -1.0f);
    n = CutPolygon(a, n, b, false, vMin, 1.0f);
    n = CutPolygon(b, n, a, false, vMax, -1.0f);
    if (n >= 3 && !Device3DDrawPrimitiveUP(gD3DDevice, PT_TRIANGLEFAN, (uint32_t)n - 2, a, sizeof(ScreenVertex)))
      return 0;
  }
  return 1;
}

int ScreenTextureDraw(ScreenTexture* screen) { return screen && DrawScreenStrip(screen->texture, screen->vertices); }
