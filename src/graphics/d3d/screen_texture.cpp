// The screen texture: gWorkScreen's pixels uploaded every frame and drawn as one quad.
#include "graphics/d3d/screen_texture.h"

#include <cstring>

#include "graphics/d3d/dx_device.h"
#include "graphics/gdi/dib_surface.h"
#include "platform/d3dx.h"

ScreenTexture gScreenTexture;

ScreenTexture::ScreenTexture() : texture(nullptr), vertices(), width(0), height(0), stride(0), pixels(nullptr) {}

ScreenTexture::~ScreenTexture() {
  ScreenTextureRelease(&texture);
  *vertices = {};
  width = height = stride = 0;
  pixels = nullptr;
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

}  // namespace

int ScreenTextureUpload(ScreenTexture* screen) {
  if (!screen || !screen->pixels || !screen->texture) return 0;
  // Only the band of rows that differs from what the texture holds is written: a still screen
  // costs a comparison, and a changed cursor or button sends its own rows, not the whole screen.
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
  if (first == screen->height) return 1;
  const Rect3D band = {0, static_cast<int32_t>(screen->height - 1 - last), static_cast<int32_t>(screen->width),
                       static_cast<int32_t>(screen->height - first)};
  if (!Texture3DLockRect(screen->texture, 0, &locked, &band, 0)) return 0;
  // The lock hands out the band's top row, which is memory row `last`.
  uint8_t* to = static_cast<uint8_t*>(locked.bits);
  for (uint32_t y = last + 1; y-- > first; to += locked.pitch)
    memcpy(to, screen->pixels + static_cast<size_t>(y) * screen->stride, rowBytes);
  return Texture3DUnlockRect(screen->texture, 0);
}

int DrawScreenStrip(Texture3D* texture, const ScreenVertex* vertices) {
  return Device3DSetTexture(gD3DDevice, 0, texture) && Device3DSetFVF(gD3DDevice, kScreenVertexFvf) &&
         Device3DDrawPrimitiveUP(gD3DDevice, PT_TRIANGLESTRIP, 2, vertices, sizeof(ScreenVertex));
}

int ScreenTextureDraw(ScreenTexture* screen) { return screen && DrawScreenStrip(screen->texture, screen->vertices); }
