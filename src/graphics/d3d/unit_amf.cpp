// Unit figure sets of the battle.
#include "graphics/d3d/unit_amf.h"

#include <cstdio>

#include "base/game_folders.h"
#include "base/heap_block.h"
#include "graphics/d3d/ls_texture.h"
#include "graphics/gdi/lpc_sheet.h"
#include "graphics/gdi/targa_clip.h"

// Reads a unit's animations and then its sheet from one folder, and draws single sheet images at
// the position the chosen animation gives.
UnitAmfSet::~UnitAmfSet() { ReleaseUnitAmf(this); }

int LoadUnitAmf(UnitAmfSet* set, const char* fileName) {
  if (!set || !fileName) return 0;
  char path[260];
  // snprintf returns the length it wanted, so a result of 260 or more means a cut path.
  const int n = std::snprintf(path, sizeof path, "%s\\SubFrame\\Unit\\%s", gDataRootPath, fileName);
  if (n < 0 || n >= (int)sizeof path || !ReadAmf(set, path)) return 0;
  // Comes after ReadAmf because the sheet is found by the set's name, not by fileName.
  const int m = std::snprintf(path, sizeof path, "%s\\SubFrame\\Unit\\%s.lpc", gDataRootPath, set->name);
  if (m >= 0 && m < (int)sizeof path) LoadLpc(&set->sheet, path);
  return 1;
}

int ReleaseUnitAmf(UnitAmfSet* set) {
  if (!set) return 0;
  AmfSetFreeAnims(set);
  FreeBuffer(set->sheet);
  return 1;
}

int DrawUnitAmfFrame(UnitAmfSet* set, Texture3D* texture, int32_t anim, int32_t image) {
  if (!texture || !set || !set->anims || anim < 0 || anim >= set->animCount) return 0;
  SetClipEnable(1);
  // Counts as success, with clipping already switched on.
  if (image == -1) return 1;
  ClearDrawLpcToTexture(set->sheet, texture, set->anims[anim].x, set->anims[anim].y, image);
  return 1;
}
