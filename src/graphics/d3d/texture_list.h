// TextureList: the reference-counted list of named textures the strategy screens and the model
// library share, addressed by index.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

struct TextureEntry {
  char name[64];       // empty = free name; names are at most 63 characters
  Texture3D* texture;  // null = free slot
  int32_t count;       // references
};

struct TextureList {
  int32_t capacity;       // 32 at start, grows by 32
  TextureEntry* entries;  // owned

  TextureList();   // 32 cleared entries
  ~TextureList();  // ReleaseAllTextures, then the array is freed
  TextureList(const TextureList&) = delete;
  TextureList& operator=(const TextureList&) = delete;
};

extern TextureList gTextureList;

// The texture of gLsContext's data path + name: a known name gains a reference; a new one is loaded
// and starts at 2. -1 (after a box) when the list cannot grow or the file cannot be loaded; names of
// 64 characters or more are refused the same way.
int LoadTextureID(TextureList* list, const char* name);
// A new empty texture under a name (count 1), or the known name's texture with one more reference.
int LoadTextureID(TextureList* list, uint32_t width, uint32_t height, Texture3D** texture, uint32_t format,
                  const char* name);
// One reference fewer; the last one releases the texture and frees the entry.
void ReleaseTextureID(TextureList* list, int32_t index);
// Releases the first entry of that name whatever its count (the count stays).
void ReleaseTextureName(TextureList* list, const char* name);
void ReleaseAllTextures(TextureList* list);
Texture3D* GetTexturePtr(TextureList* list, int32_t index);
// The first entry of that name with more than one reference, else null.
Texture3D* GetTexturePtrIfShared(TextureList* list, const char* name);
int32_t FindTextureID(TextureList* list, const char* name);
// The first entry without a texture, growing the list by 32 when there is none; -1 when it cannot.
int32_t GetFreeTextureID(TextureList* list);
int GrowTextureList(TextureList* list, int32_t capacity);
