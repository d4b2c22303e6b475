// The ".agb" and ".gad" readers on arbitrary bytes, then every track read evaluated over a spread of
// frames in each mode, as the renderer and picking would; then every entry drawn by both renderers
// (every layer kind, nesting, slots and parents as the data give them) over one small mesh, picked
// against and boxed.
// fuzz-links: qk_d3d
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/layer_key_track.h"
#include "graphics/d3d/layer_mesh_draw.h"
#include "graphics/d3d/layer_mesh_file.h"
#include "graphics/d3d/ls_context.h"
#include "graphics/d3d/model_camera.h"
#include "graphics/d3d/x_model.h"
#include "graphics/d3d/x_model_draw.h"
#include "fuzz_support.h"
#include "platform/d3dx.h"

namespace {

LayerMeshHolders* Holders() {
  static LayerMeshHolders* holders = [] {
    if (!DxCreate(0)) return (LayerMeshHolders*)nullptr;
    InitModelRenderContext(nullptr);
    Matrix4 view, projection;
    MatrixIdentity(&view);
    MatrixPerspectiveFovLH(&projection, 0.8f, 1.333f, 1.0f, 100.0f);
    SetViewProjection(&view._11, &projection._11, 800, 600);
    static TextureList list;
    auto* h = new LayerMeshHolders{1, new LayerMeshHolder[1]()};
    h->items[0].list = &list;
    static const char kQuad[] =
        "xof 0303txt 0032\nMesh { 4; 0;0;1;, 0;1;1;, 1;1;1;, 1;0;1;; 1; 4;0,1,2,3;; "
        "MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 5; 0;0;0;; 0;0;0;; } } }";
    LoadXFileHierarchy(&h->items[0], 0, &list, kQuad, 0);
    return h;
  }();
  return holders;
}

}  // namespace

// Two groups of one entry: the first with a layer of every kind (a mesh, a quad, a stencil mask, a
// shared mesh under a parent, a sprite, a camera, an end marker, a light, a nested entry, fog, a
// box and a signal), each with two keys; the second a single mesh the first nests.
QK_FUZZ_SEEDS(dir) {
  LayerMeshHeader header;
  DefaultLayerMeshHeader(&header);
  header.groupCount = 2;
  header.layersPerEntry = 0;
  LayerMeshModel model{};
  if (!BuildLayerMeshModel(&model, &header)) return;
  const int32_t kinds[] = {0, 1, 2, 5, 255, 256, 257, 258, 259, 260, 261, 262};
  LayerMeshEntry* first = LayerMeshEntryAt(&model, 0, 0);
  InitLayerMeshEntry(first, 12);
  for (int32_t i = 0; i < 12; ++i) {
    LayerMeshLayer& l = first->layers[i];
    l.sprite.used = l.visible = 1;
    l.kind = kinds[i];
    l.slot = i + 1;
    l.parentSlot = i == 3 ? 1 : -1;
    l.billboard = (int16_t)(i % 6);
    l.subGroup = 1;
    l.subEntry = 0;
    std::strcpy(l.meshName, i == 3 ? "m0" : "m");
    AllocLayerKeys(&first->tracks[i], 2);
    for (int k = 0; k < 2; ++k) {
      LayerMeshKey& key = first->tracks[i].keys[k];
      NewLayerKey(&key);
      key.frame = k * 20 + (i == 6 ? 25 : 0);
      key.alpha = k ? 2.0f : 60.0f;
      key.position[2] = (float)k;
      key.lit = (uint8_t)k;
    }
    SortLayerTrack(&first->tracks[i]);
  }
  first->tracks[1].loopStart = 5;
  LayerMeshEntry* second = LayerMeshEntryAt(&model, 1, 0);
  InitLayerMeshEntry(second, 1);
  second->layers[0].sprite.used = second->layers[0].visible = 1;
  std::vector<uint8_t> gad;
  EncodeLayerMeshGad(&model, &gad);
  FuzzWriteSeed(dir, "every_kind.gad", std::string(gad.begin(), gad.end()));
  ClearLayerMeshModel(&model);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LayerMeshHeader header;
  ParseLayerMeshHeader(&header, data, (uint32_t)size);
  DefaultLayerMeshHeader(&header);
  header.groupCount = 2;
  LayerMeshModel model{};
  if (!BuildLayerMeshModel(&model, &header)) return 0;
  if (ParseLayerMeshGad(&model, data, (uint32_t)size)) {
    for (int32_t g = 0; g < model.groupCount; ++g) {
      LayerMeshEntry* entry = LayerMeshEntryAt(&model, g, 0);
      for (int32_t i = 0; entry && i < entry->layerCount; ++i)
        for (int32_t f = -3; f < 70; f += 14)
          for (int mode = 0; mode < 4; ++mode) {
            LayerMeshKey out;
            int32_t frame = f;
            EvaluateLayerTrackLoop(&frame, mode & 1, mode >> 1, &out, &entry->tracks[i], 0);
            frame = f;
            EvaluateLayerTrack(mode >> 1, mode & 1, &out, &entry->tracks[i], &frame);
          }
    }
    if (LayerMeshHolders* holders = Holders()) {
      Matrix4 m;
      MatrixIdentity(&m);
      Device3DBeginScene(gD3DDevice);
      for (int32_t g = 0; g < model.groupCount; ++g) {
        LayerMeshEntry* entry = LayerMeshEntryAt(&model, g, 0);
        if (!entry) continue;
        // As loading would: mesh layers on the one holder, no flip-book sprites.
        for (int32_t i = 0; i < entry->layerCount; ++i) {
          entry->layers[i].meshIndex = entry->layers[i].kind < kLayerSpriteOnly ? 0 : -1;
          entry->layers[i].sprite.amfAnim = 0xFFFF;
        }
        int32_t signal = 0;
        for (int32_t f : {0, 5, 33, 400}) {
          DrawLayerMeshEntry(1, &signal, f, entry, &model, holders, f & 1, 1.0f, m, 1.0);
          DrawLayerMeshEntryNoAmf(f & 1, &signal, f, entry, &model, holders, 0, 0.5f, m, 0.5);
          PickLayerMesh(entry, holders, f);
        }
        float corners[24];
        GetEntryBox(entry, m, corners);
      }
      Device3DEndScene(gD3DDevice);
      // The frame is finished as the game finishes each of its own, so the renderer gives back what
      // the draws took before the next input.
      Device3DPresent(gD3DDevice);
      // A camera layer may have moved the view; the next input starts from the same one.
      MatrixIdentity(gLsContext.view);
    }
  }
  FreeLayerMeshModel(&model);
  return 0;
}
