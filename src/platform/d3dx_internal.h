// What the image helpers share: decoded images as ARGB words, top row first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3dx.h"

struct ArgbImage {
  uint32_t width, height;
  std::vector<uint32_t> pixels;
};

// The fields of a BMP's headers that decide how it is read: from a header of 40 bytes or more, or
// from the 12-byte one of OS/2 version 1 (no compression, no colour count, 3-byte palette entries).
struct BmpHeader {
  uint32_t pixelOffset, infoSize, width, planes, bpp, compression, coloursUsed;
  int32_t height;  // negative: rows stored top-down
};
// 0 when the file is not a BMP or is too short for its headers.
int BmpReadHeader(const uint8_t* p, uint32_t size, BmpHeader* h);
// A paletted BMP (1, 4 or 8 bits a pixel, plain or packed by runs, either kind of header) as the
// plain file of the same picture, which the image decoder reads whole: a header of 40 bytes or more,
// a colour table with an entry for every index of the depth (opaque black where the file's palette
// ends) and unpacked rows. 0 for any other file, and for one without a palette, larger than any
// texture or whose codes are cut short.
int BmpMakePlain(const uint8_t* p, uint32_t size, std::vector<uint8_t>* out);
// Unpacks run-length codes of a w x h image at 4 or 8 bits a pixel into `rows` (zeroed, bottom-up
// like the file, `stride` bytes each); 0 when a code is cut short.
int BmpUnpackRunLength(const uint8_t* code, size_t size, uint32_t bpp, uint32_t w, uint32_t h, uint32_t stride,
                       uint8_t* rows);
// Decodes a BMP, TGA, PNG or JPEG file in memory; opaque formats come out with alpha 0xFF.
int DecodeImageFile(const void* data, uint32_t size, ImageInfo3D* info, ArgbImage* out);
// Every pixel equal to the key becomes transparent black; key 0 does nothing.
void ApplyColorKey(ArgbImage* image, uint32_t key);
// Fits a w x h block (pitch in words) into dw x dh: FILTER_NONE places it top-left and leaves the
// rest transparent black; FILTER_POINT takes the nearest pixel; the other filters average the
// pixels a target pixel covers when shrinking and interpolate when growing.
void ResampleArgb(const uint32_t* src, uint32_t w, uint32_t h, uint32_t pitch, uint32_t* dst, uint32_t dw,
                  uint32_t dh, uint32_t filter);
