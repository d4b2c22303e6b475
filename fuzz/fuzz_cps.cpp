// The CPS decoder on arbitrary containers, and the loader on what it gives.
// fuzz-links: qk_gdi
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "graphics/gdi/cps_image.h"
#include "graphics/gdi/dib_surface.h"

QK_FUZZ_SEEDS(dir) {
  // A small TGA picture, and a larger one whose container is scrambled, in every method.
  for (int32_t side : {6, 24}) {
    DibSurface s;
    s.CreateDibSurface(side, side, 24);
    for (int32_t y = 0; y < side; ++y)
      for (int32_t x = 0; x < side; ++x) s.SetDibPixel(x, y, (uint32_t)((x / 3) * 0x402010 + y * 9));
    void* tga = nullptr;
    uint32_t tgaSize = 0;
    s.SaveDibSurface(&tga, &tgaSize, 1);
    for (uint32_t method = 0; method < 4; ++method) {
      void* block = nullptr;
      uint32_t size = 0;
      if (CpsEncode(tga, tgaSize, method, &block, &size))
        FuzzWriteSeed(dir, ("seed" + std::to_string(side) + "-m" + std::to_string(method) + ".cps").c_str(),
                      std::string((const char*)block, size));
      std::free(block);
    }
    std::free(tga);
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The decoder unscrambles in place: it gets its own copy, exactly as large as the input.
  void* copy = std::malloc(size ? size : 1);
  if (size) std::memcpy(copy, data, size);
  void* out = nullptr;
  uint32_t outSize = 0;
  if (CpsDecode(copy, (uint32_t)size, &out, &outSize)) {
    DibSurface image;
    image.LoadDibSurface(out, outSize);
  }
  std::free(out);
  std::free(copy);
  return 0;
}
