/*
 * Locates the battle's files and turns them into memory blocks, textures or surfaces. Both image
 * loaders read through SimFileLoad and free the block once the object has been made.
 */
#include "battle/sim_file.h"

#include <cstdio>

#include "base/file_access.h"
#include "base/game_folders.h"
#include "base/heap_block.h"
#include "base/pak_archive.h"
#include "graphics/d3d/texture_object.h"
#include "graphics/gdi/dib_surface.h"
#include "platform/paths.h"

namespace {

// Room for the longest game folder and any name the battle uses.
char gSimPath[2 * kGamePathSize];

}  // namespace

const char* SimDataPath(const char* name) {
  const int length = std::snprintf(gSimPath, sizeof gSimPath, "%s\\DATA\\SIMULATION\\%s", gGameDir, name ? name : "");
  // snprintf returns the length it needed without the final zero, so a result equal to the buffer
  // size already means the path was cut.
  if (length < 0 || length >= static_cast<int>(sizeof gSimPath)) gSimPath[0] = 0;
  return gSimPath;
}

int SimFileExists(const char* name) {
  if (FindArchiveEntry(&gSimulationArchive, name)) return 1;
  const char* path = SimDataPath(name);
  return *path && PathExists(path) ? 1 : 0;
}

int SimFileLoad(const char* name, uint8_t** data, uint32_t* size) {
  if (FileReadAll(SimDataPath(name), data, size)) return 1;
  if (ReadArchiveEntry(&gSimulationArchive, name, data, size)) return 1;
  FreeBuffer(*data);
  return 0;
}

int SimTextureLoad(TextureObject* texture, const char* name, uint32_t colourKey) {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!SimFileLoad(name, &data, &size)) return 0;
  // MemoryLoad gets the address of this copy, so data still holds the block's start for
  // FreeBuffer.
  const void* image = data;
  const int made = MemoryLoad(texture, &image, &size, name, colourKey, FORMAT_UNKNOWN);
  FreeBuffer(data);
  return made;
}

int SimImageLoad(DibSurface* surface, const char* name) {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!SimFileLoad(name, &data, &size)) return 0;
  const int made = surface->LoadDibSurface(data, size);
  FreeBuffer(data);
  return made;
}
