// Sprites: all or part of a TextureObject drawn as one pre-transformed quad.
#include "graphics/d3d/screen_texture.h"
#include "graphics/d3d/texture_object.h"

// Draws all or part of a texture object at a screen position, with the given colour in every
// vertex. TextureObjectDrawQuad does the work from two screen corners and two source corners in
// texels; the other functions only turn their arguments into those corners. The caller has begun
// the scene and set the render states. The result is DrawScreenStrip's, or 0 for a null or empty
// object.
int TextureObjectDrawQuad(TextureObject* object, float x0, float y0, float x1, float y1, float uLeft, float vTop,
                          float uRight, float vBottom, uint32_t colour) {
  // An empty object has no texture size to scale the source by.
  if (!object || !object->textureWidth || !object->textureHeight) return 0;
  const float tw = static_cast<float>(object->textureWidth), th = static_cast<float>(object->textureHeight);
  // Texels become fractions of the texture: uLeft = 64 in a texture 256 wide gives 0.25.
  const float l = uLeft / tw, t = vTop / th, r = uRight / tw, b = vBottom / th;
  // The half pixel puts texel centres on pixel centres, so that an unscaled sprite stays sharp
  // under linear filtering: x0 = 10 becomes 9.5.
  const ScreenVertex quad[4] = {{x0 - 0.5f, y0 - 0.5f, 0.0f, 1.0f, colour, l, t},
                                {x1 - 0.5f, y0 - 0.5f, 0.0f, 1.0f, colour, r, t},
                                {x0 - 0.5f, y1 - 0.5f, 0.0f, 1.0f, colour, l, b},
                                {x1 - 0.5f, y1 - 0.5f, 0.0f, 1.0f, colour, r, b}};
  return DrawScreenStrip(object->texture, quad);
}

int TextureObjectDraw(TextureObject* object, float x, float y, float w, float h, uint32_t colour) {
  return TextureObjectDrawQuad(object, x, y, x + w, y + h, 0.0f, 0.0f, w, h, colour);
}

// The source's right and bottom are exclusive: left 16 and right 48 draw 32 pixels, unscaled.
int TextureObjectDrawRect(TextureObject* object, float x, float y, const Rect3D* source, uint32_t colour) {
  if (!source) return 0;
  const float w = static_cast<float>(source->right - source->left), h = static_cast<float>(source->bottom - source->top);
  return TextureObjectDrawQuad(object, x, y, x + w, y + h, static_cast<float>(source->left),
                               static_cast<float>(source->top), static_cast<float>(source->right),
                               static_cast<float>(source->bottom), colour);
}

int TextureObjectDrawPart(TextureObject* object, float x, float y, float sx, float sy, float w, float h,
                          uint32_t colour) {
  return TextureObjectDrawQuad(object, x, y, x + w, y + h, sx, sy, sx + w, sy + h, colour);
}

// The two sizes are independent: sw = 32 with w = 64 doubles the width.
int TextureObjectDrawStretch(TextureObject* object, float x, float y, float w, float h, float sx, float sy, float sw,
                             float sh, uint32_t colour) {
  return TextureObjectDrawQuad(object, x, y, x + w, y + h, sx, sy, sx + sw, sy + sh, colour);
}
