// The texture loaders' image reading on arbitrary file images: the description, the decoding into
// ARGB words, the colour key and the fit into a texture's size.
// fuzz-links: qk_platform
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "platform/d3dx.h"
#include "platform/d3dx_internal.h"

namespace {

constexpr uint64_t kDecodedPixels = 128 * 128;

std::string Tga(int w, int h, int bpp, int descriptor) {
  std::string f(18 + w * h * bpp / 8, '\x5a');
  memset(&f[0], 0, 18);
  f[2] = 2;
  f[12] = char(w), f[14] = char(h), f[16] = char(bpp), f[17] = char(descriptor);
  return f;
}

std::string Bmp(int w, int h, int bpp) {
  const int stride = (w * bpp / 8 + 3) & ~3;
  std::string f(54 + stride * h, '\x33');
  memset(&f[0], 0, 54);
  f[0] = 'B', f[1] = 'M', f[10] = 54, f[14] = 40, f[18] = char(w), f[22] = char(h), f[26] = 1, f[28] = char(bpp);
  return f;
}

}  // namespace

QK_FUZZ_SEEDS(dir) {
  FuzzWriteSeed(dir, "rgba.tga", Tga(5, 3, 32, 8));
  FuzzWriteSeed(dir, "topdown.tga", Tga(4, 4, 24, 0x20));
  FuzzWriteSeed(dir, "rgb.bmp", Bmp(5, 3, 24));
  FuzzWriteSeed(dir, "xrgb.bmp", Bmp(3, 2, 32));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ImageInfo3D info;
  // A run-length or compressed image of a few bytes may describe millions of pixels, whose decoding
  // only repeats the same rows; those go no further than the description (past 4096 a side the
  // decoder must refuse them itself). As many pixels as an uncompressed input can hold are decoded.
  if (!GetImageInfoFromFileInMemory(data, static_cast<uint32_t>(size), &info)) return 0;
  const uint64_t pixels = static_cast<uint64_t>(info.width) * info.height;
  if (pixels > kDecodedPixels && info.width <= 4096 && info.height <= 4096) return 0;
  ArgbImage image;
  if (!DecodeImageFile(data, static_cast<uint32_t>(size), &info, &image)) return 0;
  if (image.pixels.size() != static_cast<size_t>(image.width) * image.height || image.width > 4096 ||
      image.height > 4096)
    return 0;
  ApplyColorKey(&image, 0xFFFFFFFF);
  uint32_t fitted[32 * 16];
  ResampleArgb(image.pixels.data(), image.width, image.height, image.width, fitted, 32, 16, FILTER_TRIANGLE);
  ResampleArgb(image.pixels.data(), image.width, image.height, image.width, fitted, 32, 16, FILTER_NONE);
  return 0;
}
