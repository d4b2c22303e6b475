// The codes of run-length BMP files (4 and 8 bits a pixel) unpacked into the rows of the plain file.
#include "platform/d3dx_internal.h"

namespace {

// Pixel x of a bottom-up row block set to index v (a nibble at 4 bits); pixels off the image are
// dropped, as the format's writers may run a line past its end.
void PutIndex(uint8_t* rows, uint32_t stride, uint32_t bpp, uint32_t w, uint32_t h, uint32_t x, uint32_t y,
              uint32_t v) {
  if (x >= w || y >= h) return;
  uint8_t* p = rows + (size_t)y * stride;
  if (bpp == 8) {
    p[x] = static_cast<uint8_t>(v);
  } else {
    const uint32_t shift = (x & 1) ? 0 : 4;
    p[x >> 1] = static_cast<uint8_t>((p[x >> 1] & ~(0xF << shift)) | (v & 0xF) << shift);
  }
}

}  // namespace

// Pixels the codes skip keep index 0, and so do the lines after codes that stop without their
// end-of-image code.
int BmpUnpackRunLength(const uint8_t* code, size_t size, uint32_t bpp, uint32_t w, uint32_t h, uint32_t stride,
                       uint8_t* rows) {
  size_t at = 0;
  uint32_t x = 0, y = 0;
  while (at + 2 <= size) {
    const uint32_t count = code[at], value = code[at + 1];
    at += 2;
    if (count > 0) {  // a run of one index, or of two alternating nibbles
      for (uint32_t i = 0; i < count; ++i, ++x)
        PutIndex(rows, stride, bpp, w, h, x, y, bpp == 8 ? value : (i & 1) ? value & 0xF : value >> 4);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0, ++y;
    } else if (value == 1) {  // end of image
      return 1;
    } else if (value == 2) {  // move right and up
      if (at + 2 > size) return 0;
      x += code[at], y += code[at + 1];
      at += 2;
    } else {  // `value` indexes as they stand, padded to a whole word
      const size_t bytes = bpp == 8 ? value : (value + 1) / 2;
      if (at + bytes > size) return 0;
      for (uint32_t i = 0; i < value; ++i, ++x)
        PutIndex(rows, stride, bpp, w, h, x, y, bpp == 8 ? code[at + i] : (i & 1) ? code[at + i / 2] & 0xF : code[at + i / 2] >> 4);
      at += bytes + (bytes & 1);
    }
    if (y >= h) return 1;  // a line past the last one ends the image as well
  }
  return 1;
}
