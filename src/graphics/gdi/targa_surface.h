// TargaSurface: the image type of the strategy screens. One heap block holding a TGA file image
// (the 18-byte header, then the pixels with rows bottom-up and no padding, then 30 spare bytes),
// so that a surface can be handed to the texture loader as a file in memory.
//
// Header: byte 2 image type 2, 8-9 x origin, 10-11 y origin, 12-13 width, 14-15 height (u16 LE),
// 16 bits per pixel (8, 24 or 32), 17 descriptor (8 at 32 bpp, else 0); every other byte 0.
// Pixels: 24 bpp blue, green, red; 32 bpp blue, green, red, alpha. Screen row y (0 = top) of a
// surface of height H is memory row H - 1 - y.
//
// Results are 1/0; failures are reported through ErrorMessage. A surface with a null block is empty.
#pragma once
#include <cstdint>

constexpr uint32_t kTargaHeaderSize = 18;
constexpr uint32_t kTargaSpareBytes = 30;     // behind the pixels; block size = pixel bytes + 48
constexpr int32_t kTargaMaxSide = 8192;        // largest width or height a surface may have

struct TargaSurface {
  uint8_t* block = nullptr;   // owned: header + pixels + spare bytes
  uint8_t* pixels = nullptr;  // block + 18
  uint8_t* end = nullptr;     // pixels + pixel bytes
  uint32_t blockSize = 0;     // pixel bytes + 48

  TargaSurface() = default;
  ~TargaSurface();  // ReleaseTargaSurface
  TargaSurface(const TargaSurface&) = delete;
  TargaSurface& operator=(const TargaSurface&) = delete;
};

// Releases the old block, then allocates a zeroed image of w x h (0..kTargaMaxSide) at 8, 24 or
// 32 bpp and writes its header. On failure the surface is left empty.
int CreateTargaSurface(TargaSurface* surface, int32_t xOrigin, int32_t yOrigin, int32_t w, int32_t h,
                       int32_t bpp);
// Frees the block; block, pixels and end become null.
void ReleaseTargaSurface(TargaSurface* surface);

// Reads a TGA file on the game's file road (loose file, else its folder's pack). Only the header's
// size and depth are taken; the pixel bytes are read as they stand from behind the image ID and the
// colour map, or unpacked from run-length packets (a shorter file leaves the rest zero); the origin
// bits are not read. With pow2 the surface is the smallest power-of-two square (at least 2) that
// holds the image, and that many pixel bytes are read. Image types other than 0-3 and 9-11 are
// refused.
int ReadTargaFile(int pow2, TargaSurface* surface, const char* path);
// The same (without pow2) from a TGA file image in memory of size bytes.
int ReadTargaMemory(TargaSurface* surface, const uint8_t* image, uint32_t size);
// ReadTargaFile without pow2.
int LoadTargaSurface(TargaSurface* surface, const char* path);
// A path whose extension is exactly "lpg" is changed to "tga" in the caller's string first.
int LoadTargaImage(int pow2, TargaSurface* surface, char* path);

// Header fields; 0 for an empty surface.
int32_t TargaWidth(const TargaSurface* surface);
int32_t TargaHeight(const TargaSurface* surface);
int32_t TargaBpp(const TargaSurface* surface);
// Bytes of one pixel (1, 3 or 4); 0 for an empty surface.
int32_t TargaPixelBytes(const TargaSurface* surface);

// The pixel at column x of screen row y (0 = top). No bounds check.
inline uint8_t* TargaPixel(const TargaSurface* surface, int32_t x, int32_t y) {
  const uint8_t* h = surface->block;
  const uint32_t w = (uint32_t)(h[12] | h[13] << 8), ht = (uint32_t)(h[14] | h[15] << 8);
  return surface->pixels + ((ht - 1 - (uint32_t)y) * w + (uint32_t)x) * (uint32_t)(h[16] / 8);
}
