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

int ScreenTextureUpload(ScreenTexture* screen) {
  if (!screen || !screen->pixels || !screen->texture) return 0;
  LockedRect3D locked;
  if (!Texture3DLockRect(screen->texture, 0, &locked, nullptr, 0)) return 0;
  // The surface's first memory row is the bottom screen row: it goes to texture row height - 1.
  const uint32_t rowBytes = screen->stride < static_cast<uint32_t>(locked.pitch) ? screen->stride : locked.pitch;
  const uint8_t* from = screen->pixels;
  uint8_t* to = static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(screen->height - 1) * locked.pitch;
  for (uint32_t y = 0; y < screen->height; y++, from += screen->stride, to -= locked.pitch) memcpy(to, from, rowBytes);
  return Texture3DUnlockRect(screen->texture, 0);
}

int DrawScreenStrip(Texture3D* texture, const ScreenVertex* vertices) {
  return Device3DSetTexture(gD3DDevice, 0, texture) && Device3DSetFVF(gD3DDevice, kScreenVertexFvf) &&
         Device3DDrawPrimitiveUP(gD3DDevice, PT_TRIANGLESTRIP, 2, vertices, sizeof(ScreenVertex));
}

int ScreenTextureDraw(ScreenTexture* screen) { return screen && DrawScreenStrip(screen->texture, screen->vertices); }
