// What the image helpers share: decoded images as ARGB words, top row first.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/d3dx.h"

struct ArgbImage {
  uint32_t width, height;
  std::vector<uint32_t> pixels;
};

// A BMP packed by runs (4 or 8 bits a pixel) as the plain file of the same picture, which the image
// decoder reads; 0 for any other file and for one whose codes are cut short.
int BmpUnpackRunLength(const uint8_t* p, uint32_t size, std::vector<uint8_t>* out);
// Decodes a BMP, TGA, PNG or JPEG file in memory; opaque formats come out with alpha 0xFF.
int DecodeImageFile(const void* data, uint32_t size, ImageInfo3D* info, ArgbImage* out);
// Every pixel equal to the key becomes transparent black; key 0 does nothing.
void ApplyColorKey(ArgbImage* image, uint32_t key);
// Fits a w x h block (pitch in words) into dw x dh: FILTER_NONE places it top-left and leaves the
// rest transparent black; FILTER_POINT takes the nearest pixel; the other filters average the
// pixels a target pixel covers when shrinking and interpolate when growing.
void ResampleArgb(const uint32_t* src, uint32_t w, uint32_t h, uint32_t pitch, uint32_t* dst, uint32_t dw,
                  uint32_t dh, uint32_t filter);
