// LsCreateTextureFromFile and the level-0 lock.
#include "graphics/d3d/ls_texture.h"

#include <cstdlib>
#include <cstring>

#include "base/error_message.h"
#include "base/file_access.h"
#include "graphics/d3d/ls_context.h"
#include "platform/d3dx.h"

// Loads image files into textures and records the one texture level that may be locked at a time.
// LsCreateTextureFromFile picks a loader by extension, and both loaders create the texture on
// gLsContext's device, which must be set first. Separately, LockTextureLevel0 fills the shared
// record and UnlockTextureLevel0 clears it, so each lock needs its unlock before the next.
LsLockedLevel gLsLockedLevel = {};

namespace {

// A TGA image as the strategy screens' images hold it, padded to a power-of-two square, handed to the
// image loader as the file in memory that its block is.
int TargaTexture(Texture3D** texture, char* path) {
  TargaSurface image;
  if (!LoadTargaImage(1, &image, path)) return 0;
  // The width serves for both sides because the padded image is square.
  const uint32_t side = (uint32_t)TargaWidth(&image);
  int ok = Device3DCreateTexture(gLsContext.device, side, side, 1, 0, FORMAT_A8R8G8B8, POOL_MANAGED, texture);
  if (ok) {
    Surface3D* level = nullptr;
    ok = Texture3DGetSurfaceLevel(*texture, 0, &level) &&
         LoadSurface3DFromFileInMemory(level, nullptr, image.block, (uint32_t)(image.end - image.block), nullptr,
                                       kDefault3D, 0, nullptr);
    Surface3DRelease(level);
    // A texture that could not be filled is dropped, so the caller gets null with the failure.
    if (!ok) {
      Texture3DRelease(*texture);
      *texture = nullptr;
    }
  }
  ReleaseTargaSurface(&image);
  return ok;
}

int ImageTexture(Texture3D** texture, const char* path) {
  const int64_t size = FileSizeGet(path);
  // Empty files are refused, and the upper limit keeps the size valid in the 32-bit casts below.
  if (size <= 0 || size > 0x7FFFFFFF) return 0;
  uint8_t* data = static_cast<uint8_t*>(malloc(static_cast<size_t>(size)));
  const int ok = data && FileReadAt(path, data, 0, static_cast<uint32_t>(size)) &&
                 CreateTexture3DFromFileInMemory(gLsContext.device, data, static_cast<uint32_t>(size), texture);
  free(data);
  return ok;
}

}  // namespace

// The extension match is case-sensitive; anything but .bmp, .lpg and .tga goes to ImageTexture.
int LsCreateTextureFromFile(Texture3D** texture, char* path) {
  char* ext = strrchr(path, '.');
  if (!ext) return ErrorMessage("LsCreateTextureFromFile", "拡張子が判別できませんでした　%sh", path);
  // Rewrites the caller's buffer, so path must be writable: "a.bmp" is opened as "a.tga", with the
  // length unchanged.
  if (strcmp(ext, ".bmp") == 0) memcpy(ext + 1, "tga", 3);
  if (strcmp(ext, ".lpg") == 0 || strcmp(ext, ".tga") == 0) {
    if (!TargaTexture(texture, path)) return ErrorMessage("LsCreateTextureFromFile ", "lpg%sの読み込みを失敗しました", path);
    return 1;
  }
  if (!ImageTexture(texture, path)) return ErrorMessage("LsCreateTextureFromFile", "%sの読み込みを失敗しました", path);
  return 1;
}

int LockTextureLevel0(Texture3D* texture, const Rect3D* rect) {
  // A second lock fails until UnlockTextureLevel0 has run, even for another texture.
  if (gLsLockedLevel.texture) return 0;
  SurfaceDesc3D desc;
  LockedRect3D locked;
  if (!Texture3DGetLevelDesc(texture, 0, &desc) || !Texture3DLockRect(texture, 0, &locked, rect, 0)) return 0;
  // Width and height describe the whole level even when rect locks a part; rect's left and top are
  // kept beside them, 0 without a rect.
  gLsLockedLevel = {texture,      desc.format, desc.width, desc.height, locked.pitch, static_cast<uint8_t*>(locked.bits),
                    rect ? rect->left : 0, rect ? rect->top : 0};
  return 1;
}

void UnlockTextureLevel0() {
  if (!gLsLockedLevel.texture) return;
  Texture3DUnlockRect(gLsLockedLevel.texture, 0);
  gLsLockedLevel = {};
}
