// ScreenTexture: the texture through which the main loop shows the software-composed screen as one
// quad a frame, and ScreenVertex, the pre-transformed vertex of every 2D drawing.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

class DibSurface;

// Position in screen pixels with rhw, diffuse ARGB, one texture coordinate pair: 28 bytes.
struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t diffuse;
  float u, v;
};
constexpr uint32_t kScreenVertexFvf = FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX1;  // 0x144
static_assert(sizeof(ScreenVertex) == 28, "ScreenVertex is drawn with a 28-byte stride");

struct ScreenTexture {
  Texture3D* texture;        // A8R8G8B8, one level, managed
  ScreenVertex vertices[4];  // strip order: top-left, top-right, bottom-left, bottom-right
  uint32_t width, height;    // of the bound surface
  uint32_t stride;
  uint8_t* pixels;           // the bound surface's memory (bottom-up rows), not owned
  const DibSurface* surface; // the bound surface
  // The surface's and the texture's write stamps when the texture last took the surface in (0:
  // never). While both stay, the two hold the same picture and an upload has nothing to look at.
  uint64_t takenSurfaceStamp, takenTextureStamp;

  ScreenTexture();   // empty
  ~ScreenTexture();  // releases the texture
  ScreenTexture(const ScreenTexture&) = delete;
  ScreenTexture& operator=(const ScreenTexture&) = delete;
};

extern ScreenTexture gScreenTexture;

// Binds a 32-bpp surface (which must outlive the object) and makes the texture and its quad.
int ScreenTextureCreate(ScreenTexture* screen, DibSurface* surface);
// Releases a texture kept in an object's texture field and clears the field.
void ScreenTextureRelease(Texture3D** textureField);
// Copies the bound surface into the texture, top row first: only the rows that differ, and
// nothing at all while neither has been written since the last upload.
int ScreenTextureUpload(ScreenTexture* screen);
// Draws the quad with the render states in force; the caller has begun the scene.
int ScreenTextureDraw(ScreenTexture* screen);
// Every 2D quad's draw: the texture on stage 0 and four vertices in strip order.
int DrawScreenStrip(Texture3D* texture, const ScreenVertex* vertices);
// The part of such a strip whose texture coordinates lie in uMin..uMax, vMin..vMax: each of its two
// triangles is cut to that box, so every pixel drawn takes the place and texture coordinates the
// whole strip gives it, and the pixels outside the box are not drawn.
int DrawScreenStripPart(Texture3D* texture, const ScreenVertex* vertices, float uMin, float vMin, float uMax,
                        float vMax);
