// ColorQuad: a full-screen fade to or from a colour, drawn as one textured quad.
#pragma once
#include <cstdint>

#include "graphics/d3d/screen_texture.h"

struct ColorQuad {
  Texture3D* texture;  // 1x1 X8R8G8B8, owned
  uint8_t reserved[32];
  ScreenVertex vertices[4];
  uint32_t colour;     // the texel's colour
  int32_t frames;
  int32_t counter;
  int32_t holdLimit;   // 0 = none; the counter stops rising at this value (set by the user)
  uint32_t fadeIn;

  ColorQuad();   // empty
  ~ColorQuad();  // releases the texture
  ColorQuad(const ColorQuad&) = delete;
  ColorQuad& operator=(const ColorQuad&) = delete;
};

int ColorQuadCreate(ColorQuad* quad, float w, float h);
// Starts a fade over `frames` draws; the texel is rewritten only when the colour changes.
int ColorQuadStart(ColorQuad* quad, uint32_t fadeIn, int32_t frames, uint32_t colour);
int ColorQuadSetColor(ColorQuad* quad, uint32_t colour);
// One step of the fade: alpha counter * 255 / frames rising (fade in) or falling (fade out); once
// the counter has reached frames nothing is drawn.
int ColorQuadDraw(ColorQuad* quad);
