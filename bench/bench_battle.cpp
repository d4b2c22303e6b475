// One whole battle frame of the demo map (update, draw, present into the offscreen frame buffer)
// beside the same triangles and textures submitted with the fewest draw calls on the same device.
// Every unit carries a status, so the frame draws the status marks beside the turn's own effects.
// The demo game is read from QK_GAME_DIR (the build's game folder by default).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_device.h"
#include "base/game_folders.h"
#include "base/main_window.h"
#include "base/pak_archive.h"
#include "battle/battle_frame.h"
#include "battle/battle_screen.h"
#include "battle/battle_setup.h"
#include "battle/effect_instance.h"
#include "battle/map_data.h"
#include "battle/map_file.h"
#include "battle/map_mesh.h"
#include "battle/map_props.h"
#include "battle/model_holders.h"
#include "battle/move_range.h"
#include "battle/sim_camera.h"
#include "battle/sim_init.h"
#include "battle/trap_grid.h"
#include "battle/turn_order.h"
#include "battle/unit.h"
#include "battle/unit_sprites.h"
#include "battle/unit_status.h"
#include "battle/water_surface.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/layer_mesh_model.h"
#include "graphics/d3d/layer_mesh_object.h"
#include "graphics/d3d/screen_texture.h"
#include "graphics/d3d/texture_list.h"
#include "graphics/d3d/x_model.h"
#include "platform/message_box.h"
#include "strategy/subframe_data.h"

namespace {

// A protection of many turns on every unit: its mark loops over the unit's head for the whole run
// and changes nothing of the fight.
bool MarkEveryUnit() {
  constexpr int32_t kTurns = 99;
  for (int32_t slot = 1; slot < gUnits.count; ++slot)
    if (Unit* u = UnitInUse(slot))
      if (!UnitStatusSet(nullptr, u, kStatusProtection, kTurns, 0, 0)) return false;
  return true;
}

// The mesh layers the effects of the list draw.
int32_t EffectMeshLayers() {
  int32_t n = 0;
  for (int32_t i = 0; i < gEffects.count; ++i) {
    const EffectInstance& effect = gEffects.data[i];
    if (const LayerMeshEntry* e = LayerMeshEntryAt(gEffectModel.model, effect.group, effect.number))
      for (int32_t k = 0; k < e->layerCount; ++k)
        n += e->layers[k].kind < kLayerSpriteOnly && e->layers[k].meshIndex >= 0;
  }
  return n;
}

// The effect model's first texture.
Texture3D* EffectTexture() {
  for (int32_t h = 0; gEffectModel.holders && h < gEffectModel.holders->count; ++h)
    if (const XModel* model = gEffectModel.holders->items[h].model)
      for (const XMeshContainer* c = model->root ? model->root->meshes : nullptr; c; c = c->next)
        if (c->materialCount > 0 && c->textureIds[0] >= 0) return GetTexturePtr(c->textureList, c->textureIds[0]);
  return nullptr;
}

// The battle of map 1 as battle start builds it, without the loading screen's fades, on the strategy
// tables and persons a new game starts with (the units take their weapons from them); built once
// for every run of both benchmarks (the battle keeps its textures and buffers on the one device).
bool BuildDemoBattleOnce() {
  std::snprintf(gGameDir, sizeof gGameDir, "%s", BenchGameDir());
  std::snprintf(gDataRootPath, sizeof gDataRootPath, "%s", gGameDir);
  char pak[kGamePathSize + 32];
  std::snprintf(pak, sizeof pak, "%s/Pack/SIMULATION.pak", gGameDir);
  MessageBoxRecorderBegin(0);
  gScreenWidth = 800, gScreenHeight = 600;
  return InitSubFrameData() && BenchDevice() && Sim3DStateSet(1) && OpenArchive(&gSimulationArchive, pak) && InitSimulation() &&
         DataLoad(1) && BuildBattleScreen(0) && TrapGridCreate() && BuildPartyBar() &&
         LoadAllUnitSprites() && LoadTreeSet(-1) &&
         LoadBuildingSet(-1) && ShadowQuadCreate(&gMapObject, &gSimCamera) && BuildRoundPanel() &&
         LoadBattleEffects() && NextTurn(1) && CameraReset() && MarkEveryUnit();
}

// After the device's reset, the battle's render states come back as the game puts them back when
// its window is activated again.
bool BuildDemoBattle() {
  static const bool built = BuildDemoBattleOnce();
  return built && BenchDevice() && Sim3DStateSet(1);
}

void BM_BattleFrame(benchmark::State& state) {
  if (!BuildDemoBattle()) {
    state.SkipWithError("the demo battle could not be built");
    return;
  }
  for (auto _ : state) {
    if (!BattleFrame(0, 0) || !Device3DPresent(gD3DDevice)) {
      state.SkipWithError("frame failed");
      break;
    }
  }
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond);

// The frame's sky, its meshes, one draw a subset, and its sprites and interface pictures as one batch of
// screen quads a texture.
void BM_RawBattleFrame(benchmark::State& state) {
  if (!BuildDemoBattle()) {
    state.SkipWithError("the demo battle could not be built");
    return;
  }
  BattleFrame(0, 0);  // places the camera and its matrices as a frame does
  Device3D* d = gD3DDevice;
  std::vector<ScreenVertex> quads;
  auto addQuad = [&](float x, float y, float w, float h) {
    const ScreenVertex v[6] = {{x, y, 0, 1, 0xFFFFFFFF, 0, 0},     {x + w, y, 0, 1, 0xFFFFFFFF, 1, 0},
                               {x, y + h, 0, 1, 0xFFFFFFFF, 0, 1}, {x + w, y, 0, 1, 0xFFFFFFFF, 1, 0},
                               {x + w, y + h, 0, 1, 0xFFFFFFFF, 1, 1}, {x, y + h, 0, 1, 0xFFFFFFFF, 0, 1}};
    quads.insert(quads.end(), v, v + 6);
  };
  // The interface's pictures: panel, party bar slots, radar and its marks, gauges and names.
  for (int i = 0; i < 48; ++i) addQuad(10.0f + 16 * i, 466, 16, 132);
  std::vector<ScreenVertex> sprites;
  for (int32_t slot = 1; slot < gUnits.count; ++slot)
    if (gUnits.data[slot].index) {
      const float x = 100.0f + 60 * slot;
      const ScreenVertex v[6] = {{x, 100, 0.5f, 1, 0xFFFFFFFF, 0, 0},  {x + 80, 100, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                                 {x, 180, 0.5f, 1, 0xFFFFFFFF, 0, 1},  {x + 80, 100, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                                 {x + 80, 180, 0.5f, 1, 0xFFFFFFFF, 1, 1}, {x, 180, 0.5f, 1, 0xFFFFFFFF, 0, 1}};
      sprites.insert(sprites.end(), v, v + 6);
    }
  // The effects as billboards of their own texture.
  std::vector<ScreenVertex> effects;
  Texture3D* effectTexture = EffectTexture();
  for (int32_t i = 0; i < EffectMeshLayers(); ++i) {
    const float x = 120.0f + 24 * (i % 24), y = 120.0f + 24 * (i / 24);
    const ScreenVertex v[6] = {{x, y, 0.5f, 1, 0xFFFFFFFF, 0, 0},       {x + 48, y, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                               {x, y + 48, 0.5f, 1, 0xFFFFFFFF, 0, 1},  {x + 48, y, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                               {x + 48, y + 48, 0.5f, 1, 0xFFFFFFFF, 1, 1}, {x, y + 48, 0.5f, 1, 0xFFFFFFFF, 0, 1}};
    effects.insert(effects.end(), v, v + 6);
  }
  Matrix4 identity = {};
  identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
  for (auto _ : state) {
    // The sky box fills the whole background, the frame's largest fill; its few layers are drawn as the
    // battle draws them, so the two figures differ by the battle's own work, not by the sky's pixels.
    bool ok = Device3DClear(d, 0, nullptr, gClearFlags, 0xFF0000FF, 1.0f, 0) && Device3DBeginScene(d) &&
              DrawSkyBox() && Device3DSetTransform(d, TS_WORLD, &identity);
    for (int m = 0; ok && m < 4; ++m)
      if (MapMesh* mesh = gMapObject.meshes[m])
        for (uint32_t subset = 0; subset < 3; ++subset)
          ok = Device3DSetTexture(d, 0, gMapObject.textures[subset < 2 ? subset : 0].texture) &&
               Mesh3DDrawSubset(mesh->mesh, subset);
    if (ok && gWater.mesh)
      for (uint32_t subset = 0; subset < 3; ++subset)
        ok = Device3DSetTexture(d, 0, gWater.texture.texture) && Mesh3DDrawSubset(gWater.mesh->mesh, subset);
    for (uint32_t m = 0; ok && m < gTreeModels.meshCount; ++m)
      if (gTreeModels.meshes[m]) ok = ModelDrawMesh(&gTreeModels, m);
    ok = ok && Device3DSetFVF(d, kScreenVertexFvf);
    if (ok && !sprites.empty())
      ok = Device3DSetTexture(d, 0, gUnitSpriteTexture) &&
           Device3DDrawPrimitiveUP(d, PT_TRIANGLELIST, (uint32_t)sprites.size() / 3, sprites.data(),
                                   sizeof(ScreenVertex));
    if (ok && !effects.empty())
      ok = Device3DSetTexture(d, 0, effectTexture) &&
           Device3DDrawPrimitiveUP(d, PT_TRIANGLELIST, (uint32_t)effects.size() / 3, effects.data(),
                                   sizeof(ScreenVertex));
    ok = ok && Device3DSetTexture(d, 0, gPartyBarTexture.texture) &&
         Device3DDrawPrimitiveUP(d, PT_TRIANGLELIST, (uint32_t)quads.size() / 3, quads.data(), sizeof(ScreenVertex));
    ok = Device3DEndScene(d) && ok && Device3DPresent(d);
    if (!ok) {
      state.SkipWithError("frame failed");
      break;
    }
  }
}
BENCHMARK(BM_RawBattleFrame)->Unit(benchmark::kMillisecond);

}  // namespace
