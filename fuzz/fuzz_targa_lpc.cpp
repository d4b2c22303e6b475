// The TGA surface and LPC sheet readers on arbitrary files, and what the game does next with what
// they give: every blit type onto a small target, and every image of a sheet decoded into a texture.
// The first byte picks the reader (even: TGA, odd: LPC); the rest is the file.
// fuzz-links: qk_d3d
#include <cstdint>
#include <cstring>
#include <string>

#include "base/heap_block.h"
#include "fuzz_support.h"
#include "graphics/d3d/ls_texture.h"
#include "graphics/gdi/lpc_sheet.h"
#include "graphics/gdi/targa_blit.h"
#include "graphics/gdi/targa_clip.h"
#include "graphics/gdi/targa_surface.h"
#include "platform/message_box.h"

namespace {

// Stores v lowest byte first: 0x01020304 becomes 04 03 02 01. The string must already reach at +
// 3, since nothing is grown here.
void Put32(std::string& f, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) f[at + i] = char(v >> (8 * i));
}

// Builds an uncompressed image behind a selector byte of 0, which sends it to the TGA reader;
// every header offset is therefore shifted by 1. A 5 x 3 image of 32 bits takes 1 + 18 + 60 = 79
// bytes. Only the low byte of each side is stored, so sides must stay below 256.
std::string Tga(int w, int h, int bpp) {
  std::string f(1 + 18 + w * h * bpp / 8, '\x9c');
  memset(&f[0], 0, 19);
  f[1 + 2] = 2;
  f[1 + 12] = char(w), f[1 + 14] = char(h), f[1 + 16] = char(bpp), f[1 + 17] = bpp == 32 ? 8 : 0;
  return f;
}

std::string Lpc() {
  const uint8_t codes[] = {255, 1, 0, 2, 128, 3, 0, 0, 0, 1, 9, 4, 0, 0, 7, 7, 0, 0};
  std::string data(12, '\0');
  Put32(data, 0, 4), Put32(data, 4, 3);
  data.append(reinterpret_cast<const char*>(codes), sizeof codes);
  std::string f(1 + kLpcHeaderSize, '\0');
  f[0] = 1;
  // Every slot is marked empty first; slot 1 is then given offset 0, so it is the sheet's one
  // image.
  for (uint32_t i = 0; i < kLpcMaxImages; ++i) Put32(f, 1 + kLpcOffsetTable + 4 * i, kLpcNoImage);
  // Palette entry i repeats i in all four bytes: entry 2 is 0x02020202.
  for (uint32_t i = 0; i < 256; ++i) Put32(f, 1 + kLpcPaletteOffset + 4 * i, i * 0x01010101u);
  Put32(f, 1 + 4, 2), Put32(f, 1 + 8, (uint32_t)data.size()), Put32(f, 1 + 12, 32);
  Put32(f, 1 + kLpcOffsetTable + 4, 0);
  return f + data;
}

// A game path (backslashes) to the scratch file.
std::string Scratch(const char* name, const uint8_t* data, size_t size) {
  std::string path = FuzzWriteScratch(name, data, size);
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

void FuzzTarga(const uint8_t* data, size_t size) {
  // Pixel bytes beyond the file are zero-filled: keep each run small.
  if (size >= 18 && (uint32_t)(data[12] | data[13] << 8) * (uint32_t)(data[14] | data[15] << 8) > (1u << 20)) return;
  const std::string path = Scratch("image.tga", data, size);
  TargaSurface image, target;
  // Low bits of the file's own depth and descriptor bytes choose the read flag and the target's
  // depth, so no input bytes are spent on options. The seeds have both bits clear and start with
  // flag 0 and a 32-bit target.
  if (!ReadTargaFile(size > 16 && (data[16] & 1), &image, path.c_str())) return;
  if (!CreateTargaSurface(&target, 0, 0, 37, 23, size > 17 && (data[17] & 1) ? 24 : 32)) return;
  const int32_t w = TargaWidth(&image), h = TargaHeight(&image);
  SetClipRect(3, 2, 30, 20);
  for (int clip = 0; clip < 2; ++clip) {
    SetClipEnable(clip);
    // The position moves with the type, from (-5, -3) for type 0 to (3, 5) for type 8, so both
    // negative and positive offsets are met.
    for (int type = 0; type <= 8; ++type)
      for (double level : {1.0, 0.5, 1.7})
        BlitTargaSurface(&image, &target, -5 + type, -3 + type, 1, 1, w, h, type, level);
    BlitGrayScale(&image, &target, -2, 1, 0, 0, w, h, 20, -300, 5, nullptr, 0.7);
    BlitAlphaLv(&image, &target, 30, 20, 0, 0, w, h, 1.0);
    // This writes into the source image, so the second pass, with clipping on, blits from changed
    // pixels.
    FillTargaRect(&image, -1, -1, w + 2, 3, 1, 2, 3, 4);
  }
  SetClipEnable(0);
}

void FuzzLpc(const uint8_t* data, size_t size) {
  // Made once and kept for all inputs. Without a device it stays null, and the loop below then
  // only asks for image sizes.
  static Texture3D* texture = [] {
    Texture3D* t = nullptr;
    if (Device3D* device = FuzzDevice3D()) Device3DCreateTexture(device, 32, 16, 1, 0, FORMAT_A8R8G8B8, POOL_MANAGED, &t);
    return t;
  }();
  const std::string path = Scratch("sheet.lpc", data, size);
  uint8_t* sheet = nullptr;
  if (LoadLpc(&sheet, path.c_str())) {
    SetClipRect(2, 1, 20, 10);
    for (int32_t i = 0; i < (int32_t)kLpcMaxImages; ++i) {
      int32_t w, h;
      if (!GetLpcImageSize(sheet, i, &w, &h) || !texture) continue;
      // Odd images are drawn with clipping and even ones without; the seed's image 1 takes the
      // clipped way.
      SetClipEnable(i & 1);
      DrawLpcToTexture(sheet, texture, 5 - w / 2, 4 - h / 2, i);
      ClearDrawLpcToTexture(sheet, texture, -3, -2, i);
    }
    SetClipEnable(0);
  }
  // Reached after a failed load too, which is why sheet starts as null.
  FreeBuffer(sheet);
}

}  // namespace

QK_FUZZ_SEEDS(dir) {
  FuzzWriteSeed(dir, "rgba.tga", Tga(5, 3, 32));
  FuzzWriteSeed(dir, "rgb.tga", Tga(4, 6, 24));
  FuzzWriteSeed(dir, "grey.tga", Tga(3, 3, 8));
  FuzzWriteSeed(dir, "sheet.lpc", Lpc());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (MessageBoxRecorderBegin(0), MessageBoxRecorderSetEcho(false), true);
  (void)quiet;
  const FuzzBoxesForgottenAtReturn boxes;
  // Must come before the selector is read: with no bytes, size - 1 would wrap to a huge length.
  if (size == 0) return 0;
  if (data[0] & 1) FuzzLpc(data + 1, size - 1);
  else FuzzTarga(data + 1, size - 1);
  return 0;
}
