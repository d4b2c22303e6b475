// TGA file images reshaped by the tests: an image ID put in, pixels packed into run-length packets.
#pragma once
#include <cstdint>
#include <string>

namespace tgatest {

// Inserts an image ID of n bytes behind the 18-byte header.
inline std::string WithImageId(std::string tga, int n) {
  tga[0] = (char)n;
  tga.insert(18, std::string((size_t)n, '#'));
  return tga;
}

// Packs the pixels behind byte `pixelStart` (pixelBytes each) into run-length packets: repeated
// pixels as runs, the rest as literal packets, each packet at most 128 pixels; the image type gets
// its run-length bit.
inline std::string RunLength(const std::string& tga, size_t pixelStart, int pixelBytes) {
  const std::string pixels = tga.substr(pixelStart);
  const size_t count = pixels.size() / (size_t)pixelBytes;
  auto at = [&](size_t i) { return pixels.substr(i * (size_t)pixelBytes, (size_t)pixelBytes); };
  std::string out = tga.substr(0, pixelStart);
  out[2] = (char)(out[2] | 8);
  for (size_t i = 0; i < count;) {
    size_t run = 1;
    while (i + run < count && run < 128 && at(i + run) == at(i)) ++run;
    if (run > 1) {
      out += (char)(0x80 | (run - 1));
      out += at(i);
      i += run;
      continue;
    }
    size_t literal = 1;
    while (i + literal < count && literal < 128 && !(i + literal + 1 < count && at(i + literal) == at(i + literal + 1)))
      ++literal;
    out += (char)(literal - 1);
    out += pixels.substr(i * (size_t)pixelBytes, literal * (size_t)pixelBytes);
    i += literal;
  }
  return out;
}

}  // namespace tgatest
