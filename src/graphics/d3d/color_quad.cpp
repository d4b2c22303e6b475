// ColorQuad: the full-screen colour fades of the battle.
#include "graphics/d3d/color_quad.h"

#include <cstring>

#include "graphics/d3d/dx_device.h"
#include "platform/d3dx.h"

// Draws a fade as a strip of four vertices over a one-texel texture: the texel holds the colour,
// the vertices' alpha the strength. ColorQuadCreate has to come first, as it supplies texture and
// corners; ColorQuadStart then sets direction and length, and each ColorQuadDraw advances one
// step. With frames at 0, a new quad draws nothing until a fade is started.
ColorQuad::ColorQuad()
    : texture(nullptr), reserved(), vertices(), colour(0), frames(0), counter(0), holdLimit(0), fadeIn(0) {}

ColorQuad::~ColorQuad() { ScreenTextureRelease(&texture); }

int ColorQuadCreate(ColorQuad* quad, float w, float h) {
  ScreenTextureRelease(&quad->texture);
  if (!CreateTexture3D(gD3DDevice, 1, 1, 1, 0, FORMAT_X8R8G8B8, POOL_MANAGED, &quad->texture)) return 0;
  SurfaceDesc3D desc;
  // The format is checked because ColorQuadSetColor writes the texel as four raw bytes.
  if (!Texture3DGetLevelDesc(quad->texture, 0, &desc) || desc.format != FORMAT_X8R8G8B8) {
    ScreenTextureRelease(&quad->texture);
    return 0;
  }
  const ScreenVertex v[4] = {{-0.5f, -0.5f, 0.0f, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f},
                             {w, -0.5f, 0.0f, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f},
                             {-0.5f, h, 0.0f, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f},
                             {w, h, 0.0f, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f}};
  memcpy(quad->vertices, v, sizeof v);
  return 1;
}

int ColorQuadSetColor(ColorQuad* quad, uint32_t colour) {
  LockedRect3D locked;
  if (!Texture3DLockRect(quad->texture, 0, &locked, nullptr, 0)) return 0;
  memcpy(locked.bits, &colour, 4);
  Texture3DUnlockRect(quad->texture, 0);
  // Recorded only after the texel is written, so after a failed lock the next ColorQuadStart with
  // that colour tries again.
  quad->colour = colour;
  return 1;
}

int ColorQuadStart(ColorQuad* quad, uint32_t fadeIn, int32_t frames, uint32_t colour) {
  if (colour != quad->colour && !ColorQuadSetColor(quad, colour)) return 0;
  quad->fadeIn = fadeIn;
  quad->frames = frames;
  quad->counter = 0;
  return 1;
}

int ColorQuadDraw(ColorQuad* quad) {
  if (quad->counter >= quad->frames) return 1;
  // The counter rises before alpha is taken: over 10 frames a fade in runs from 25 to 255 and a
  // fade out from 230 to 0. A holdLimit of 5 would keep the fade in at 127, drawn on every call.
  // The return above also keeps frames = 0 out of the division.
  if (!(quad->holdLimit && quad->counter >= quad->holdLimit)) quad->counter++;
  uint32_t alpha = static_cast<uint32_t>(quad->counter * 255 / quad->frames);
  if (!quad->fadeIn) alpha = 255 - alpha;
  for (ScreenVertex& v : quad->vertices) v.diffuse = (v.diffuse & 0xFFFFFF) | alpha << 24;
  return DrawScreenStrip(quad->texture, quad->vertices);
}
