// LsCreateTextureFromFile and the level-0 lock.
#include "graphics/d3d/ls_texture.h"

#include <cstdlib>
#include <cstring>

#include "app/base/error_message.h"
#include "app/base/file_access.h"
#include "graphics/d3d/ls_context.h"
#include "platform/d3dx.h"

LsLockedLevel gLsLockedLevel = {};

namespace {

// The TGA file as the strategy screens' images hold it: the header rewritten for a square of the
// smallest power of two that fits (at least 2), then that many pixels read from behind the file's
// header (a shorter file leaves zeros). ID field, colour map and origin bits are not interpreted.
uint8_t* ReadTargaSquare(const char* path, uint32_t* size, uint32_t* side) {
  uint8_t header[18];
  if (!FileReadAt(path, header, 0, sizeof header)) return nullptr;
  const uint32_t bpp = header[16], width = header[12] | header[13] << 8, height = header[14] | header[15] << 8;
  if (bpp != 8 && bpp != 24 && bpp != 32) return nullptr;
  uint32_t s = 2;
  while (s < width || s < height) s <<= 1;
  if (s > 4096) return nullptr;  // no texture that large; the size would also overflow below
  const uint32_t pixelBytes = s * s * (bpp / 8);
  uint8_t* block = static_cast<uint8_t*>(calloc(18 + pixelBytes, 1));
  if (!block) return nullptr;
  block[2] = 2;
  block[12] = s & 255, block[13] = (s >> 8) & 255;
  block[14] = s & 255, block[15] = (s >> 8) & 255;
  block[16] = static_cast<uint8_t>(bpp);
  block[17] = bpp == 32 ? 8 : 0;
  if (!FileReadAt(path, block + 18, 18, pixelBytes)) {
    free(block);
    return nullptr;
  }
  *size = 18 + pixelBytes;
  *side = s;
  return block;
}

int TargaTexture(Texture3D** texture, const char* path) {
  uint32_t size = 0, side = 0;
  uint8_t* block = ReadTargaSquare(path, &size, &side);
  int ok = block && Device3DCreateTexture(gLsContext.device, side, side, 1, 0, FORMAT_A8R8G8B8, POOL_MANAGED, texture);
  if (ok) {
    Surface3D* level = nullptr;
    ok = Texture3DGetSurfaceLevel(*texture, 0, &level) &&
         LoadSurface3DFromFileInMemory(level, nullptr, block, size, nullptr, kDefault3D, 0, nullptr);
    Surface3DRelease(level);
    if (!ok) {
      Texture3DRelease(*texture);
      *texture = nullptr;
    }
  }
  free(block);
  return ok;
}

int ImageTexture(Texture3D** texture, const char* path) {
  const int64_t size = FileSizeGet(path);
  if (size <= 0 || size > 0x7FFFFFFF) return 0;
  uint8_t* data = static_cast<uint8_t*>(malloc(static_cast<size_t>(size)));
  const int ok = data && FileReadAt(path, data, 0, static_cast<uint32_t>(size)) &&
                 CreateTexture3DFromFileInMemory(gLsContext.device, data, static_cast<uint32_t>(size), texture);
  free(data);
  return ok;
}

}  // namespace

int LsCreateTextureFromFile(Texture3D** texture, char* path) {
  char* ext = strrchr(path, '.');
  if (!ext) return ErrorMessage("LsCreateTextureFromFile", "拡張子が判別できませんでした　%sh", path);
  if (strcmp(ext, ".bmp") == 0) memcpy(ext + 1, "tga", 3);
  if (strcmp(ext, ".lpg") == 0 || strcmp(ext, ".tga") == 0) {
    if (!TargaTexture(texture, path)) return ErrorMessage("LsCreateTextureFromFile ", "lpg%sの読み込みを失敗しました", path);
    return 1;
  }
  if (!ImageTexture(texture, path)) return ErrorMessage("LsCreateTextureFromFile", "%sの読み込みを失敗しました", path);
  return 1;
}

int LockTextureLevel0(Texture3D* texture) {
  if (gLsLockedLevel.texture) return 0;
  SurfaceDesc3D desc;
  LockedRect3D locked;
  if (!Texture3DGetLevelDesc(texture, 0, &desc) || !Texture3DLockRect(texture, 0, &locked, nullptr, 0)) return 0;
  gLsLockedLevel = {texture, desc.format, desc.width, desc.height, locked.pitch, static_cast<uint8_t*>(locked.bits)};
  return 1;
}

void UnlockTextureLevel0() {
  if (!gLsLockedLevel.texture) return;
  Texture3DUnlockRect(gLsLockedLevel.texture, 0);
  gLsLockedLevel = {};
}
