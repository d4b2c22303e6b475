#include "scenario/scene_images.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/game_folders.h"
#include "base/heap_block.h"
#include "base/pak_archive.h"
#include "base/file_access.h"
#include "graphics/gdi/cps_image.h"
#include "graphics/gdi/dib_surface.h"
#include "scenario/script_scene.h"
#include "scenario/system_screens.h"

namespace {

constexpr int32_t kScreenRight = 799, kScreenBottom = 599;

// An image file image in a heap block, from the archive entry "<name>.<entryExt>" when the archive
// is open and holds it (decoded from its ".cps" container when `cps`), else from the loose file
// "<game>\Data\Graphic\<folder>\<name>.<looseExt>". Null when neither gives one.
uint8_t* ReadPicture(PakArchive* archive, const char* name, const char* entryExt, bool cps,
                     const char* folder, const char* looseExt, uint32_t* size) {
  char path[kGamePathSize * 2];
  uint8_t* data = nullptr;
  if (archive->directory) {
    std::snprintf(path, sizeof path, "%s.%s", name, entryExt);
    if (ReadArchiveEntry(archive, path, &data, size) && cps) {
      void* image = nullptr;
      CpsDecode(data, *size, &image, size);
      FreeBuffer(data);
      data = (uint8_t*)image;
    }
    if (data) return data;
  }
  std::snprintf(path, sizeof path, "%s\\Data\\Graphic\\%s\\%s.%s", gGameDir, folder, name, looseExt);
  FileReadAll(path, &data, size);
  return data;
}

// Builds the picture from the image file image, which is freed.
int BuildPicture(DibSurface* picture, uint8_t* image, uint32_t size) {
  int ok = image && picture->LoadDibSurface(image, size);
  std::free(image);
  return ok;
}

// A target of the source's size keeps its own depth (the transitions work on 24-bit layers). Any
// other takes the source's size and depth, unless it must keep its size: then the picture is
// refused and the target left as it was.
int CopyPicture(DibSurface* target, const DibSurface* source, bool keepSize) {
  if (target->width != source->width || target->height != source->height) {
    if (keepSize && !target->IsEmpty()) return 0;
    target->ReleaseDibSurface();
  }
  return target->CopyDibSurface(source);
}

int TakePicture(DibSurface* target, uint8_t* image, uint32_t size, bool keepSize) {
  DibSurface picture;
  return BuildPicture(&picture, image, size) && CopyPicture(target, &picture, keepSize);
}

int LoadCg(DibSurface* surface, const char* name, bool keepSize) {
  if (!surface || !name || !*name) return 0;
  uint32_t size = 0;
  uint8_t* image = ReadPicture(&gCgArchive, name, "cps", true, "CG", "bmp", &size);
  return TakePicture(surface, image, size, keepSize);
}

// The work screen (which the screen texture shows), the screens a cross-fade works with and the
// layers the scene is composed, kept and darkened on are screen-sized whatever a script, a save
// file or the gallery names for them.
bool KeepsScreenSize(const ScriptScene& scene, const DibSurface* surface) {
  return surface == scene.workScreen || surface == scene.composeLayer || surface == scene.oldLayer ||
         surface == scene.dimLayer || surface == &gWorkScreen || surface == &gOldScreen || surface == &gNextScreen;
}

uint8_t ScaleChannel(uint8_t value, int32_t percent) {
  const int64_t v = (int64_t)value * percent / 100;  // a script's share may be any integer
  return (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Every pixel of a 32-bit surface, alpha untouched.
void ScaleColours(DibSurface* surface, int32_t red, int32_t green, int32_t blue) {
  surface->MarkDibWritten();
  for (int32_t y = 0; y < surface->height; ++y) {
    uint8_t* px = surface->ScreenRow(y);
    for (int32_t x = 0; x < surface->width; ++x, px += 4) {
      px[0] = ScaleChannel(px[0], blue);
      px[1] = ScaleChannel(px[1], green);
      px[2] = ScaleChannel(px[2], red);
    }
  }
}

}  // namespace

int LayerLoad(ScriptScene& scene, int32_t layer) {
  if (layer < 0 || layer >= kSceneLayerCount || !scene.layerPtr[layer]) return 0;
  const char* name = scene.layerNames[layer];
  if (!*name) return 1;
  DibSurface* surface = scene.layerPtr[layer];
  const bool keepSize = KeepsScreenSize(scene, surface);
  if (scene.layerKinds[layer] != 1) return LoadCg(surface, name, keepSize);
  uint32_t size = 0;
  uint8_t* image = ReadPicture(&gBgArchive, name, "bmp", false, "BG", "bmp", &size);
  return TakePicture(surface, image, size, keepSize);
}

int CgLoadToSurface(DibSurface* surface, const char* name) {
  return LoadCg(surface, name, KeepsScreenSize(gScriptScene, surface));
}

uint8_t* ReadBustupImage(const char* name, uint32_t* size) {
  return ReadPicture(&gBustupArchive, name, "cps", true, "Bu", "tga", size);
}

int BustupLoad(ScriptScene& scene, int32_t slot, int32_t red, int32_t green, int32_t blue) {
  if (slot < 0 || slot >= kBustupSlotCount) return 0;
  const char* name = scene.bustupNames[slot];
  if (!*name) return 1;
  uint32_t size = 0;
  uint8_t* image = ReadBustupImage(name, &size);
  DibSurface picture;
  if (!BuildPicture(&picture, image, size)) return 0;
  DibRect rect = {0, 0, picture.width - 1, picture.height - 1};
  if (rect.right > kScreenRight) rect.right = kScreenRight;
  if (rect.bottom > kScreenBottom) rect.bottom = kScreenBottom;
  DibSurface& surface = scene.bustupSurfaces[slot];
  if (!surface.BlitDibSurface(&picture, 0, 0, rect)) return 0;
  scene.bustupRects[slot] = rect;
  scene.bustupRed[slot] = red;
  scene.bustupGreen[slot] = green;
  scene.bustupBlue[slot] = blue;
  if (red != 100 || green != 100 || blue != 100) ScaleColours(&surface, red, green, blue);
  return 1;
}

void CommitBackground(ScriptScene& scene) {
  CopyPicture(scene.layerPtr[2], scene.layerPtr[1], false);
  std::memcpy(scene.layerNames[2], scene.layerNames[1], kLayerNameSize);
  scene.layerKinds[2] = scene.layerKinds[1];
  scene.layerReserved[2] = scene.layerReserved[1];
  scene.backgroundLayer = 2;
}
