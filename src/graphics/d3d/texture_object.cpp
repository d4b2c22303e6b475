// TextureObject: creation, loading from file images in memory, its sizes and rectangle fills.
#include "graphics/d3d/texture_object.h"

#include <cstdlib>
#include <cstring>

#include "base/error_message.h"
#include "graphics/d3d/dx_device.h"
#include "platform/d3dx.h"

// Each way of filling the object drops the old texture, puts the new one in place and then runs
// TextureObjectSetInfo, which reads level 0 back for the texture size. If a step fails, the object
// is emptied, so no old name or size outlives its texture. Filling works on the texture already in
// place, through a lock of level 0.
TextureObject::TextureObject()
    : name(nullptr), nameCapacity(0), width(0), height(0), textureWidth(0), textureHeight(0), texture(nullptr) {}

TextureObject::~TextureObject() { TextureObjectRelease(this); }

void TextureObjectRelease(TextureObject* object) {
  free(object->name);
  Texture3DRelease(object->texture);
  object->name = nullptr;
  object->nameCapacity = 0;
  object->width = object->height = object->textureWidth = object->textureHeight = 0;
  object->texture = nullptr;
}

namespace {

// The name buffer stays for the next load. The pointer is cleared because the failure paths
// release object->texture again.
void ReleaseTextureOnly(TextureObject* object) {
  Texture3DRelease(object->texture);
  object->texture = nullptr;
}

}  // namespace

// Needs object->texture to be set already. A null name leaves the present name as it is.
int TextureObjectSetInfo(TextureObject* object, const char* name, const uint32_t* imageSize) {
  if (name) {
    const size_t need = strlen(name) + 1;
    if (need > object->nameCapacity) {
      // When realloc fails the old block is still valid and still owned through object->name, so
      // the result is tested before it replaces the pointer.
      char* grown = static_cast<char*>(realloc(object->name, need));
      if (!grown) return 0;
      object->name = grown;
      object->nameCapacity = static_cast<uint32_t>(need);
    }
    memcpy(object->name, name, need);
  }
  SurfaceDesc3D desc;
  if (!Texture3DGetLevelDesc(object->texture, 0, &desc)) return 0;
  object->textureWidth = desc.width;
  object->textureHeight = desc.height;
  object->width = imageSize ? imageSize[0] : desc.width;
  object->height = imageSize ? imageSize[1] : desc.height;
  return 1;
}

int TextureObjectCreate(TextureObject* object, uint32_t width, uint32_t height, uint32_t format) {
  ReleaseTextureOnly(object);
  if (!CreateTexture3D(gD3DDevice, width, height, 1, 0, format, POOL_MANAGED, &object->texture) ||
      !TextureObjectSetInfo(object, nullptr, nullptr)) {
    TextureObjectRelease(object);
    return 0;
  }
  return 1;
}

int MemoryLoad(TextureObject* object, const void* const* data, const uint32_t* size, const char* name,
               uint32_t colorKey, uint32_t format) {
  ReleaseTextureOnly(object);
  ImageInfo3D info;
  if (data && size &&
      CreateTexture3DFromFileInMemoryEx(gD3DDevice, *data, *size, kDefault3D, kDefault3D, 1, 0, format, POOL_MANAGED,
                                        FILTER_NONE, kDefault3D, colorKey, &info, &object->texture)) {
    // A 100 x 60 file gets a 128 x 64 texture, while width and height stay 100 and 60.
    const uint32_t imageSize[2] = {info.width, info.height};
    if (TextureObjectSetInfo(object, name, imageSize)) return 1;
  }
  TextureObjectRelease(object);
  return ErrorMessage("■MemoryLoad", "そのデータは、読み込めません。\nMemoeyName = %s", name ? name : "");
}

int TextureObjectFill(TextureObject* object, const Rect3D* rect, uint32_t c) {
  LockedRect3D locked;
  if (!Texture3DLockRect(object->texture, 0, &locked, rect, 0)) return 0;
  SurfaceDesc3D desc;
  const int described = Texture3DGetLevelDesc(object->texture, 0, &desc);
  if (described) {
    // With a rectangle, locked.bits already points at its top left pixel, so x and y count from 0:
    // left 10 and right 14 fill 4 pixels.
    const int32_t w = rect ? rect->right - rect->left : static_cast<int32_t>(desc.width);
    const int32_t h = rect ? rect->bottom - rect->top : static_cast<int32_t>(desc.height);
    for (int32_t y = 0; y < h; y++) {
      uint8_t* row = static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
      if (desc.format == FORMAT_A8R8G8B8 || desc.format == FORMAT_X8R8G8B8) {
        for (int32_t x = 0; x < w; x++) memcpy(row + 4 * x, &c, 4);
      } else if (desc.format == FORMAT_R5G6B5) {
        // Keeps the top 5, 6 and 5 bits of red, green and blue: 0xFFFF8040 becomes 0xF800 | 0x400
        // | 0x8 = 0xFC08.
        const uint16_t v = static_cast<uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x7E0) | ((c >> 3) & 0x1F));
        for (int32_t x = 0; x < w; x++) memcpy(row + 2 * x, &v, 2);
      } else if (desc.format == FORMAT_X1R5G5B5 || desc.format == FORMAT_A1R5G5B5) {
        // Five bits per colour and the top bit of alpha: 0xFFFF8040 becomes 0xFE08.
        const uint16_t v = static_cast<uint16_t>(((c >> 9) & 0x7C00) | ((c >> 6) & 0x3E0) | ((c >> 3) & 0x1F) |
                                                 ((c >> 16) & 0x8000));
        for (int32_t x = 0; x < w; x++) memcpy(row + 2 * x, &v, 2);
      }
    }
  }
  Texture3DUnlockRect(object->texture, 0);
  return described;
}
