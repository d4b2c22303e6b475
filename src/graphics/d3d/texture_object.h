// TextureObject: one named texture that knows the size of its image and of the texture allocated
// for it, and the sprite calls that draw all or part of it as a screen quad.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

struct TextureObject {
  char* name;             // copy of the name given at loading (owned)
  uint32_t nameCapacity;  // bytes allocated for the name
  uint32_t width, height;                // the image: what the sprite calls address in pixels
  uint32_t textureWidth, textureHeight;  // level 0 of the texture
  Texture3D* texture;                    // owned

  TextureObject();   // empty
  ~TextureObject();  // TextureObjectRelease
  TextureObject(const TextureObject&) = delete;
  TextureObject& operator=(const TextureObject&) = delete;
};

// Frees the name, releases the texture and empties the object (which can be used again).
void TextureObjectRelease(TextureObject* object);
// A managed texture of one level; the image size is the texture's.
int TextureObjectCreate(TextureObject* object, uint32_t width, uint32_t height, uint32_t format);
// A texture from an image file in memory (its size rounded up to powers of two, no filtering, the
// colour key turning matching pixels transparent); the image size is the file's. A failure shows
// the "■MemoryLoad" box.
int MemoryLoad(TextureObject* object, const void* const* data, const uint32_t* size, const char* name,
               uint32_t colorKey, uint32_t format);
// Copies the name when given, reads the texture size, and takes the image size given as
// {width, height} (else the texture's).
int TextureObjectSetInfo(TextureObject* object, const char* name, const uint32_t* imageSize);
// Fills a rectangle of level 0 (right and bottom exclusive) with an ARGB colour in the texture's
// format; formats without a rule here are left as they are.
int TextureObjectFill(TextureObject* object, const Rect3D* rect, uint32_t colour);

// Sprites: positions are screen pixels, u and v texture pixels; the colour modulates the texture
// under the render states in force (its alpha fades the sprite).
int TextureObjectDrawQuad(TextureObject* object, float x0, float y0, float x1, float y1, float uLeft, float vTop,
                          float uRight, float vBottom, uint32_t colour);
int TextureObjectDraw(TextureObject* object, float x, float y, float w, float h, uint32_t colour);
int TextureObjectDrawRect(TextureObject* object, float x, float y, const Rect3D* source, uint32_t colour);
int TextureObjectDrawPart(TextureObject* object, float x, float y, float sx, float sy, float w, float h,
                          uint32_t colour);
int TextureObjectDrawStretch(TextureObject* object, float x, float y, float w, float h, float sx, float sy, float sw,
                             float sh, uint32_t colour);
