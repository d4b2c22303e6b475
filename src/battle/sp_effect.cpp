/*
 * Plays the special-attack cut-in as a small state machine around one shared model,
 * gSpAttackModel. LoadSpEffect prepares the model, the first PlaySpEffect call builds its meshes,
 * and later calls draw frames until the animation ends and the meshes are freed again. The
 * background texture lives separately: it is made on first request, filled by
 * CutinBackgroundCapture and dropped by ReleaseSpEffect. Without a model or holders PlaySpEffect
 * reports an ended cut-in at once, so DrawCutinFrame simply clears gCutinRunning.
 */
#include "battle/sp_effect.h"
#include "battle/saved_draw_states.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "base/byte_order.h"
#include "base/error_message.h"
#include "base/file_access.h"
#include "base/game_folders.h"
#include "battle/command_screens.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/layer_mesh_holder.h"
#include "graphics/d3d/layer_mesh_object.h"
#include "graphics/d3d/sp_amf.h"
#include "graphics/d3d/texture_list.h"
#include "platform/d3dx.h"
#include "sound/sound_play.h"
#include "strategy/subframe_tables.h"

uint32_t gSpAttackPlaying = 0;
int32_t gCutinBgTextureId = -1;

namespace {

constexpr char kBgName[] = "CutinBg.tga";
constexpr uint32_t kBgSize = 1024;
constexpr int32_t kSoundEvents = 6;
constexpr uint32_t kSoundNameBytes = 32;
// Byte offsets per set: six 32-byte names, then six 4-byte kinds. For set 1 the names run from 240
// to 240 + 6 * 32 = 432, where the kinds begin, and these end at 456, the record's size.
constexpr uint32_t kSetNames[2] = {12, 240}, kSetKinds[2] = {204, 432};
constexpr uint32_t kSpSkillRecordBytes = 456;

void FreeMeshes() {
  if (gSpAttackModel.holders) FreeLayerMeshList(gSpAttackModel.holders);
  ReleaseSpAmfAll();
}

void EffectFolder(char* out, size_t size) { std::snprintf(out, size, "%s\\Data\\Simulation\\Effect", gDataRootPath); }

}  // namespace

void LoadSpEffect() {
  FreeLayerMeshObject(&gSpAttackModel);
  gSpAttackModel.model = new (std::nothrow) LayerMeshModel{};
  gSpAttackModel.holders = new (std::nothrow) LayerMeshHolders{};
  if (!gSpAttackModel.model || !gSpAttackModel.holders) {
    FreeLayerMeshObject(&gSpAttackModel);
    return;
  }
  std::snprintf(gSpAttackModel.model->name, sizeof gSpAttackModel.model->name, "New");
  gSpAttackModel.model->ownsSelf = 1;  // made here: freeing the object frees it (every scene start loads it again)
  gSpAttackModel.model->groupCount = 1;
  gSpAttackModel.model->entriesPerGroup = 1;
  char base[300], header[310];
  std::snprintf(base, sizeof base, "%s\\Data\\Simulation\\Effect\\SpAttack", gDataRootPath);
  std::snprintf(header, sizeof header, "%s.agb", base);
  ClearSpAmfNames();
  // A game without the cut-in shows none; its absence is no error.
  if (!FileExists(header)) {
    FreeLayerMeshObject(&gSpAttackModel);
    return;
  }
  LoadLayerMeshData(gSpAttackModel.model, gSpAttackModel.holders, base);
}

void ReleaseSpEffect() {
  // The meshes go first because FreeMeshes reaches them through the holders, which the next call
  // frees.
  FreeMeshes();
  FreeLayerMeshObject(&gSpAttackModel);
  gSpAttackPlaying = 0;
  if (gCutinBgTextureId >= 0) ReleaseTextureID(&gTextureList, gCutinBgTextureId);
  gCutinBgTextureId = -1;
  ReleaseTextureName(&gTextureList, kBgName);
}

// The id is the cache: while it is negative each call tries the load again, so a failure shows its
// message each time and a release leads to a fresh texture.
Texture3D* GetSpEffectBgTxPtr() {
  static Texture3D* texture = nullptr;
  if (gCutinBgTextureId >= 0) return GetTexturePtr(&gTextureList, gCutinBgTextureId);
  gCutinBgTextureId = LoadTextureID(&gTextureList, kBgSize, kBgSize, &texture, FORMAT_X8R8G8B8, kBgName);
  if (gCutinBgTextureId == -1) ErrorMessage("GetSpEffectBgTxPtr", "テクスチャIDの取得に失敗しました。");
  return gCutinBgTextureId >= 0 ? GetTexturePtr(&gTextureList, gCutinBgTextureId) : texture;
}

// Both attack and event count from 1; event 0, PlaySpEffect's value for a frame without one, gives
// 0. Set 1, event 3 reads its name at 240 + 64 = 304 and its kind at 432 + 8 = 440. On 0 the
// outputs are left untouched.
int SpEffectSound(int32_t set, int32_t attack, int32_t event, const char** name, uint32_t* kind) {
  if (event < 1 || event > kSoundEvents || attack < 1) return 0;
  const uint8_t* record = reinterpret_cast<const uint8_t*>(TableRow(kTableSpSkillData, (uint32_t)(attack - 1)));
  if (!record) return 0;
  const int s = set ? 1 : 0;
  const char* text = reinterpret_cast<const char*>(record + kSetNames[s] + kSoundNameBytes * (event - 1));
  // The caller gets a pointer into the table row, not a copy, so a name with no terminator within
  // its 32 bytes is refused.
  if (strnlen(text, kSoundNameBytes) == kSoundNameBytes || !*text) return 0;
  static_assert(kSetKinds[1] + 4 * kSoundEvents <= kSpSkillRecordBytes, "inside the record");
  *name = text;
  *kind = LoadU32LE(record + kSetKinds[s] + 4 * (event - 1));
  return 1;
}

int PlaySpEffect(int32_t set, int32_t attack, int32_t param, int32_t tick) {
  (void)param;  // the renderer takes no further value here
  if (!gSpAttackModel.model || !gSpAttackModel.holders) return 0;
  char folder[300];
  if (!gSpAttackPlaying) {
    SoundBattleSeStopAll();
    SoundVoiceStop();
    gSpAttackPlaying = 1;
    EffectFolder(folder, sizeof folder);
    AddLayerMeshAll(set, attack, gSpAttackModel.model, gSpAttackModel.holders, &gTextureList, folder);
    return 1;
  }
  // The colour buffer is not among the flags, so the picture already drawn stays and only depth
  // and stencil are reset for the meshes.
  Device3DClear(gD3DDevice, 0, nullptr, CLEAR_ZBUFFER | CLEAR_STENCIL, 0xFF004050u, 1.0f, 0);
  Matrix4 world;
  MatrixIdentity(&world);
  int32_t event = 0;
  const int running =
      DrawLayerMeshKeepStates(1, &event, tick, set, attack, gSpAttackModel.model, gSpAttackModel.holders, world, 1.0);
  const char* name = nullptr;
  uint32_t kind = 0;
  if (SpEffectSound(set, attack, event, &name, &kind)) {
    if (kind == 0)
      SoundBattleSePlay(name, nullptr);
    else
      SoundBattleVoicePlay(name);
  }
  if (running) return 1;
  // The closing frame has been drawn and its sound started by now. Only the meshes go; model and
  // holders stay for the next cut-in, which rebuilds from the clear flag.
  FreeMeshes();
  gSpAttackPlaying = 0;
  return 0;
}

int CutinBackgroundCapture() {
  Texture3D* texture = GetSpEffectBgTxPtr();
  if (!texture || !gD3DDevice) return 0;
  Surface3D *target = nullptr, *level = nullptr;
  SurfaceDesc3D desc{};
  int ok = Device3DGetRenderTarget(gD3DDevice, &target) && Surface3DGetDesc(target, &desc) &&
           Texture3DGetSurfaceLevel(texture, 0, &level);
  // The same rectangle on both sides copies without scaling, into the top left 800 x 600 of the
  // 1024 x 1024 texture.
  const Rect3D rect = {0, 0, 800, 600};
  ok = ok && LoadSurface3DFromSurface(level, &rect, target, &rect, FILTER_TRIANGLE, 0);
  Surface3DRelease(level);
  Surface3DRelease(target);
  return ok;
}

int DrawCutinFrame() {
  Device3D* d = gD3DDevice;
  SavedDrawStates saved;
  saved.projection = true;
  if (!SaveDrawStates(d, &saved)) return 0;
  // The tick advances on the mesh-building call too, so the first drawn frame has a tick one above
  // the starting value. If saving the states fails, the cut-in does not advance.
  if (!PlaySpEffect(1, gCutinAttack, gCutinParam, gCutinTick++)) gCutinRunning = 0;
  return RestoreDrawStates(d, &saved);
}
