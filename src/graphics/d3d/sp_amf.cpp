// The shared sprite table of layer meshes.
#include "graphics/d3d/sp_amf.h"

#include <cstdio>
#include <cstring>

#include "base/error_message.h"
#include "base/heap_block.h"
#include "graphics/d3d/ls_context.h"
#include "graphics/d3d/texture_list.h"
#include "graphics/gdi/lpc_sheet.h"

AmfSet gSpAmfSet[kSpAmfMax];
char gSpAmfNames[kSpAmfMax][kSpNameSize];
char gSpLpcNames[kSpAmfMax][kSpNameSize];
uint8_t* gSpLpcSheets[kSpAmfMax];

namespace {

// The index of `name` in the table, claiming the first free entry for a new one (*claimed set);
// -1 when every entry holds another name.
int32_t FindOrClaim(char (*names)[kSpNameSize], const char* name, bool* claimed) {
  *claimed = false;
  for (int32_t i = 0; i < kSpAmfMax; ++i) {
    if (names[i][0] == '\0') {
      std::memcpy(names[i], name, std::strlen(name) + 1);
      *claimed = true;
      return i;
    }
    if (std::strcmp(names[i], name) == 0) return i;
  }
  return -1;
}

bool DataPath(char* out, size_t size, const char* name, const char* extension) {
  const int n = std::snprintf(out, size, "%s%s%s", gLsContext.dataPath, name, extension);
  return n >= 0 && (size_t)n < size;
}

}  // namespace

int LoadSpAmf(SpAmfLayer* layer) {
  if (!layer || !layer->used || layer->amfAnim == kSpNone || layer->amfName[0] == '\0') return 0;
  // Table names are 24 bytes with their terminator.
  if (!std::memchr(layer->amfName, '\0', kSpNameSize)) return 0;

  bool claimed;
  const int32_t set = FindOrClaim(gSpAmfNames, layer->amfName, &claimed);
  if (set < 0) return ErrorMessage("LoadSpAmf", "ぱたぱたアニメのリミットを超えてしまった。max = %d", kSpAmfMax);
  layer->amfSet = (int16_t)set;
  char path[260];
  if (claimed) {
    // The entry may hold what an earlier load left before its names were cleared: a file that fails
    // to read now must leave it empty, not showing that load's animations under this name.
    AmfSet* entry = &gSpAmfSet[set];
    AmfSetFreeAnims(entry);
    entry->name[0] = entry->textureName[0] = '\0';
    if (!DataPath(path, sizeof path, layer->amfName, "") || !ReadAmf(entry, path)) return 0;
  }

  // A set whose file failed to load names no sheet.
  const char* sheetName = gSpAmfSet[set].name;
  if (sheetName[0] == '\0') return 0;
  if (std::strlen(sheetName) >= kSpNameSize) return ErrorMessage("LoadSpAmf", "LPC名が長すぎます %s", sheetName);
  const int32_t sheet = FindOrClaim(gSpLpcNames, sheetName, &claimed);
  if (sheet < 0) return ErrorMessage("LoadSpAmf", "LPCデータリミットオーバー");
  layer->amfSheet = (int16_t)sheet;
  if (claimed && (!DataPath(path, sizeof path, sheetName, ".lpc") || !LoadLpc(&gSpLpcSheets[sheet], path))) return 0;

  char textureName[sizeof gSpAmfSet[set].textureName + 4];
  std::snprintf(textureName, sizeof textureName, "%s.tga", gSpAmfSet[set].textureName);
  const int32_t texture = FindTextureID(&gTextureList, textureName);
  if (texture < 0) return ErrorMessage("LoadSpAmf", "テクスチャーが未登録");
  layer->amfTexture = (uint16_t)texture;
  return 1;
}

int DrawSpAmf(const SpAmfLayer* layer, int32_t tick) {
  if (!layer || layer->amfAnim == kSpNone || layer->amfName[0] == '\0') return 0;
  if (layer->amfSet < 0 || layer->amfSet >= kSpAmfMax || layer->amfSheet < 0 || layer->amfSheet >= kSpAmfMax) return 0;
  Texture3D* texture = GetTexturePtr(&gTextureList, layer->amfTexture);
  if (!texture) return 0;
  int32_t event = 0;
  return DrawAmfFrame(1, gSpLpcSheets[layer->amfSheet], texture, &gSpAmfSet[layer->amfSet], layer->amfAnim, tick, 0,
                      &event);
}

void ReleaseSpAmfAll() {
  std::memset(gSpAmfNames, 0, sizeof gSpAmfNames);
  std::memset(gSpLpcNames, 0, sizeof gSpLpcNames);
  for (int32_t i = 0; i < kSpAmfMax; ++i) {
    AmfSetFreeAnims(&gSpAmfSet[i]);
    FreeBuffer(gSpLpcSheets[i]);
  }
}

int ClearSpAmfNames() {
  std::memset(gSpAmfNames, 0, sizeof gSpAmfNames);
  std::memset(gSpLpcNames, 0, sizeof gSpLpcNames);
  // The sheets are reached only through their table entries: one dropped with its name is freed, or
  // it would be lost.
  for (uint8_t*& sheet : gSpLpcSheets) FreeBuffer(sheet);
  return 0;
}
