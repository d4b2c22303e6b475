// The texture list: named, reference-counted textures by index.
#include "graphics/d3d/texture_list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/error_message.h"
#include "graphics/d3d/ls_context.h"
#include "graphics/d3d/ls_texture.h"
#include "platform/d3dx.h"

// Holds textures in a growable table and hands out indexes to them, so that users asking for the
// same name share one texture. Both LoadTextureID functions look the name up first and otherwise
// fill a free entry; ReleaseTextureID gives one use back. An entry is free when its texture is
// null. Growing moves the table to new memory but keeps the order, so indexes stay valid while
// pointers and references to entries do not.
TextureList gTextureList;

namespace {

constexpr int32_t kGrowBy = 32;
// Longest name without its terminator; both loaders check it before StoreName copies.
constexpr size_t kNameMax = sizeof(TextureEntry::name) - 1;

void StoreName(TextureEntry& e, const char* name) {
  memcpy(e.name, name, strlen(name) + 1);  // callers have checked the length
}

}  // namespace

// If this allocation fails the list is empty with capacity 0, and GetFreeTextureID tries to grow
// it again.
TextureList::TextureList() : capacity(0), entries(nullptr) { GrowTextureList(this, kGrowBy); }

TextureList::~TextureList() {
  ReleaseAllTextures(this);
  free(entries);
  entries = nullptr;
  capacity = 0;
}

int GrowTextureList(TextureList* list, int32_t capacity) {
  if (capacity <= list->capacity) return 0;
  // Zeroed memory makes the new entries free ones: no texture, no name, count 0.
  TextureEntry* grown = static_cast<TextureEntry*>(calloc(static_cast<size_t>(capacity), sizeof(TextureEntry)));
  if (!grown) return 0;
  // The texture pointers move with the bytes, so the old block is freed without releasing them.
  if (list->entries) memcpy(grown, list->entries, static_cast<size_t>(list->capacity) * sizeof(TextureEntry));
  free(list->entries);
  list->entries = grown;
  list->capacity = capacity;
  return 1;
}

// Releases whatever the counts say; the table itself keeps its size.
void ReleaseAllTextures(TextureList* list) {
  for (int32_t i = 0; i < list->capacity; i++) {
    TextureEntry& e = list->entries[i];
    e.count = 0;
    e.name[0] = 0;
    Texture3DRelease(e.texture);
    e.texture = nullptr;
  }
}

int32_t FindTextureID(TextureList* list, const char* name) {
  // An empty name is never a known one: empty names mark free entries.
  if (!name || !name[0]) return -1;
  for (int32_t i = 0; i < list->capacity; i++)
    if (strcmp(list->entries[i].name, name) == 0) return i;
  return -1;
}

int32_t GetFreeTextureID(TextureList* list) {
  for (int32_t i = 0; i < list->capacity; i++)
    if (!list->entries[i].texture) return i;
  // The first new entry follows the old ones: a full table of 32 grows to 64 and gives 32.
  const int32_t first = list->capacity;
  return GrowTextureList(list, list->capacity + kGrowBy) ? first : -1;
}

int LoadTextureID(TextureList* list, const char* name) {
  if (!name || !name[0]) return -1;
  int32_t index = FindTextureID(list, name);
  if (index < 0) {
    char path[260];
    const int n = snprintf(path, sizeof path, "%s%s", gLsContext.dataPath, name);
    if (strlen(name) > kNameMax || n < 0 || n >= static_cast<int>(sizeof path)) {
      MessageBoxF("テクスチャ読み込みエラー", "%sの読み込みを失敗しました", name);
      return -1;
    }
    index = GetFreeTextureID(list);
    if (index < 0) {
      MessageBoxF("LoadTextureID", "テクスチャーリストに空きがない");
      return -1;
    }
    // Taken only now, since GetFreeTextureID may have moved the table.
    TextureEntry& e = list->entries[index];
    if (!LsCreateTextureFromFile(&e.texture, path)) {
      MessageBoxF("テクスチャ読み込みエラー", "%sの読み込みを失敗しました", path);
      return -1;
    }
    // Named only once the texture exists, so a failed load cannot be found by name later.
    StoreName(e, name);
    e.count = 1;
  }
  list->entries[index].count++;
  return index;
}

int LoadTextureID(TextureList* list, uint32_t width, uint32_t height, Texture3D** texture, uint32_t format,
                  const char* name) {
  // An empty name is never found, so each nameless call makes a texture of its own, reachable by
  // index.
  if (!name) name = "";
  const int32_t known = FindTextureID(list, name);
  if (known >= 0) {
    TextureEntry& e = list->entries[known];
    // A known name returns its texture as it is; the size and format asked for are not compared.
    if (texture) *texture = e.texture;
    e.count++;
    return known;
  }
  if (strlen(name) > kNameMax) {
    MessageBoxF("LoadTextureID", "LsCreateTexture テクスチャの生成に失敗　%s", name);
    return -1;
  }
  const int32_t index = GetFreeTextureID(list);
  if (index < 0) {
    MessageBoxF("LoadTextureID", "テクスチャーリストに空きがない");
    return -1;
  }
  TextureEntry& e = list->entries[index];
  if (!CreateTexture3D(gLsContext.device, width, height, 1, 0, format, POOL_MANAGED, &e.texture)) {
    MessageBoxF("LoadTextureID", "LsCreateTexture テクスチャの生成に失敗　%s", name);
    return -1;
  }
  if (texture) *texture = e.texture;
  StoreName(e, name);
  e.count = 1;
  return index;
}

void ReleaseTextureID(TextureList* list, int32_t index) {
  if (index < 0 || index >= list->capacity) return;
  TextureEntry& e = list->entries[index];
  // With other uses left only the count drops: 3 becomes 2, and the texture goes at 1.
  if (e.count > 1) {
    e.count--;
    return;
  }
  Texture3DRelease(e.texture);
  e.texture = nullptr;
  e.name[0] = 0;
  e.count = 0;
}

// Unlike ReleaseTextureID, drops the texture even while others use it; their index then gives null
// until the entry is filled again.
void ReleaseTextureName(TextureList* list, const char* name) {
  const int32_t index = FindTextureID(list, name);
  if (index < 0) return;
  TextureEntry& e = list->entries[index];
  Texture3DRelease(e.texture);
  e.texture = nullptr;
  e.name[0] = 0;
}

Texture3D* GetTexturePtr(TextureList* list, int32_t index) {
  return index >= 0 && index < list->capacity ? list->entries[index].texture : nullptr;
}

Texture3D* GetTexturePtrIfShared(TextureList* list, const char* name) {
  if (!name || !name[0]) return nullptr;
  for (int32_t i = 0; i < list->capacity; i++)
    if (strcmp(list->entries[i].name, name) == 0 && list->entries[i].count > 1) return list->entries[i].texture;
  return nullptr;
}
