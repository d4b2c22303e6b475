// LPC sheets made in code for the tests: palette colour i is blue, green, red and alpha all i,
// table entries not given say "no image".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/gdi/lpc_sheet.h"

namespace lpctest {

struct Image {
  int32_t index;
  uint32_t w, h;
  std::vector<uint8_t> codes;
};

inline void Put32(std::string& f, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) f[at + i] = char(v >> (8 * i));
}

inline std::string SheetBytes(uint32_t count, uint32_t bpp, const std::vector<Image>& images) {
  std::string f(kLpcHeaderSize, '\0');
  for (uint32_t i = 0; i < kLpcMaxImages; ++i) Put32(f, kLpcOffsetTable + 4 * i, kLpcNoImage);
  for (uint32_t i = 0; i < 256; ++i) Put32(f, kLpcPaletteOffset + 4 * i, i * 0x01010101u);
  std::string data;
  for (const Image& image : images) {
    Put32(f, kLpcOffsetTable + 4 * (uint32_t)image.index, (uint32_t)data.size());
    std::string record(12, '\0');
    Put32(record, 0, image.w);
    Put32(record, 4, image.h);
    data += record + std::string(image.codes.begin(), image.codes.end());
  }
  Put32(f, 4, count);
  Put32(f, 8, (uint32_t)data.size());
  Put32(f, 12, bpp);
  return f + data;
}

}  // namespace lpctest
