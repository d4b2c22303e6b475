// Run-length BMP files (4 and 8 bits a pixel) unpacked into the plain file the image decoder reads.
#include <cstring>

#include "platform/d3dx_internal.h"

namespace {

constexpr uint32_t kRle8 = 1, kRle4 = 2;
constexpr uint32_t kMaxSide = 4096;  // no texture is larger; a forged header asks for no more

uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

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

// Unpacks the codes from `code` into rows (zeroed, bottom-up like the file); pixels the codes skip
// keep index 0, and so do the lines after codes that stop without their end-of-image code. 0 when a
// code is cut short.
int Unpack(const uint8_t* code, size_t size, uint32_t bpp, uint32_t w, uint32_t h, uint32_t stride, uint8_t* rows) {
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

}  // namespace

int BmpUnpackRunLength(const uint8_t* p, uint32_t size, std::vector<uint8_t>* out) {
  if (size < 54 || p[0] != 'B' || p[1] != 'M') return 0;
  const uint32_t compression = U32(p + 30), bpp = U16(p + 28), offset = U32(p + 10), infoSize = U32(p + 14);
  if (!(compression == kRle8 && bpp == 8) && !(compression == kRle4 && bpp == 4)) return 0;
  const uint32_t w = U32(p + 18), h = U32(p + 22);  // run-length images are bottom-up: a negative height is refused
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || infoSize < 40 || offset < 14 + infoSize || offset >= size)
    return 0;
  const uint32_t stride = ((w * bpp + 31) / 32) * 4;
  out->assign(offset + (size_t)stride * h, 0);
  std::memcpy(out->data(), p, offset);
  if (!Unpack(p + offset, size - offset, bpp, w, h, stride, out->data() + offset)) return 0;
  uint8_t* head = out->data();
  Put32(head + 2, static_cast<uint32_t>(out->size()));
  Put32(head + 30, 0);
  Put32(head + 34, stride * h);
  return 1;
}
