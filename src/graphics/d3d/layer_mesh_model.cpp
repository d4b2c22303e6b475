// Building, copying and freeing layer mesh models and their entries.
#include "graphics/d3d/layer_mesh_model.h"

#include <cstring>
#include <new>

// Builds, copies and frees the nested arrays of a layer mesh model: groups hold entries, and an
// entry holds two parallel arrays, layers and tracks, of one length. BuildLayerMeshModel clears
// the old contents, allocates from the groups down and lets InitLayerMeshEntry fill the entries
// with default layers. When an allocation fails, the part already built goes through the same
// functions that free a full model. They go by null pointers and zero counts to tell what was not
// built, so groups, entries and tracks are allocated zeroed.
void DefaultLayerMeshHeader(LayerMeshHeader* header) {
  std::memset(header, 0, sizeof *header);
  std::strcpy(header->name, "New");
  header->version = 2;
  header->groupCount = 1;
  header->entriesPerGroup = 1;
  header->layersPerEntry = 6;
}

// Only values other than zero are set after the memset, so a field without a line here starts at
// 0. That includes sprite.used: a default layer is ignored until it is marked used.
void DefaultLayerMeshLayer(LayerMeshLayer* layer) {
  std::memset(layer, 0, sizeof *layer);
  layer->zWrite = 1;
  layer->zEnable = 1;
  layer->colourOp = 4;
  layer->parentSlot = -1;
  layer->cullMode = 2;
  layer->shadeMode = 2;
  layer->subEntry = -1;
  layer->meshIndex = -1;
  layer->filter = 2;
  layer->width = layer->height = 1.0f;
  // Read in pairs, the corners run (0,0), (1,0), (1,1), (0,1), which covers the texture once.
  const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
  std::memcpy(layer->u, u, sizeof u);
  std::memcpy(layer->v, v, sizeof v);
  layer->material.diffuse = {1, 1, 1, 1};
  layer->material.ambient = {1, 1, 1, 1};
  layer->material.emissive = {0.25f, 0.25f, 0.25f, 0.25f};
  layer->material.power = 5.0f;
  layer->sprite.amfAnim = kSpNone;
  NewLayerKey(&layer->baseKey);
  const float b[4] = {0.4f, 0.4f, 0.4f, 1}, c[4] = {0.2f, 0.2f, 0.2f, 1};
  std::memcpy(layer->baseKey.colourB, b, sizeof b);
  std::memcpy(layer->baseKey.colourC, c, sizeof c);
}

// The pointers and the count are cleared as well, so a second call on the same entry does nothing.
void FreeLayerMeshEntry(LayerMeshEntry* entry) {
  if (entry->tracks)
    for (int32_t i = 0; i < entry->layerCount; ++i) FreeLayerKeys(&entry->tracks[i]);
  delete[] entry->tracks;
  delete[] entry->layers;
  entry->tracks = nullptr;
  entry->layers = nullptr;
  entry->layerCount = 0;
}

// Old contents are freed first, so the entry must be zeroed or hold arrays made here, never raw
// memory.
int InitLayerMeshEntry(LayerMeshEntry* entry, int32_t layerCount) {
  FreeLayerMeshEntry(entry);
  entry->kind = 2;
  // A count of 0 or less succeeds and leaves an entry without arrays.
  if (layerCount <= 0) return 1;
  entry->layers = new (std::nothrow) LayerMeshLayer[layerCount];
  entry->tracks = new (std::nothrow) LayerMeshTrack[layerCount]();
  if (!entry->layers || !entry->tracks) {
    delete[] entry->layers;
    delete[] entry->tracks;
    entry->layers = nullptr;
    entry->tracks = nullptr;
    return 0;
  }
  // Set only once both arrays exist, because FreeLayerMeshEntry loops by this count.
  entry->layerCount = layerCount;
  for (int32_t i = 0; i < layerCount; ++i) {
    DefaultLayerMeshLayer(&entry->layers[i]);
    if (!InitLayerTrack(&entry->tracks[i])) {
      FreeLayerMeshEntry(entry);
      return 0;
    }
  }
  return 1;
}

int CopyLayerMeshEntry(LayerMeshEntry* dst, const LayerMeshEntry* src) {
  // Without this test the init below would free the very layers that are to be copied.
  if (dst == src) return 1;
  if (!InitLayerMeshEntry(dst, src->layerCount)) return 0;
  for (int32_t i = 0; i < src->layerCount; ++i) {
    // The whole record is copied, meshIndex included, so the copy refers to the same holder list
    // as the source.
    dst->layers[i] = src->layers[i];
    if (!CopyLayerTrack(&dst->tracks[i], &src->tracks[i])) {
      FreeLayerMeshEntry(dst);
      return 0;
    }
  }
  return 1;
}

namespace {

void FreeGroups(LayerMeshModel* model) {
  if (model->groups) {
    for (int32_t g = 0; g < model->groupCount; ++g) {
      LayerMeshGroup* group = &model->groups[g];
      // A group whose entries were not yet allocated when building stopped has a null array here
      // and is passed over.
      for (int32_t e = 0; group->entries && e < group->entryCount; ++e) FreeLayerMeshEntry(&group->entries[e]);
      delete[] group->entries;
    }
  }
  delete[] model->groups;
  model->groups = nullptr;
  model->groupCount = 0;
  model->entriesPerGroup = 0;
}

}  // namespace

void ClearLayerMeshModel(LayerMeshModel* model) {
  FreeGroups(model);
  std::memset(model->name, 0, sizeof model->name);
  std::strcpy(model->name, "New");
}

int BuildLayerMeshModel(LayerMeshModel* model, const LayerMeshHeader* header) {
  ClearLayerMeshModel(model);
  std::memcpy(model->name, header->name, sizeof header->name);
  // The header's 24 bytes may lack a terminator, so byte 23 is forced to 0 and at most 23
  // characters of the name survive.
  model->name[sizeof header->name - 1] = 0;
  if (header->groupCount <= 0) return 1;
  model->groups = new (std::nothrow) LayerMeshGroup[header->groupCount]();
  if (!model->groups) return 0;
  model->groupCount = header->groupCount;
  model->entriesPerGroup = header->entriesPerGroup > 0 ? header->entriesPerGroup : 0;
  for (int32_t g = 0; g < model->groupCount; ++g) {
    LayerMeshGroup* group = &model->groups[g];
    if (model->entriesPerGroup == 0) continue;
    group->entries = new (std::nothrow) LayerMeshEntry[model->entriesPerGroup]();
    if (!group->entries) {
      FreeGroups(model);
      return 0;
    }
    group->entryCount = model->entriesPerGroup;
    for (int32_t e = 0; e < group->entryCount; ++e) {
      if (!InitLayerMeshEntry(&group->entries[e], header->layersPerEntry)) {
        FreeGroups(model);
        return 0;
      }
    }
  }
  return 1;
}

void FreeLayerMeshModel(LayerMeshModel* model) {
  FreeGroups(model);
  // The pointer is dead after this when ownsSelf is set; a caller that needs the flag has to read
  // it before the call.
  if (model->ownsSelf) delete model;
}

LayerMeshEntry* LayerMeshEntryAt(const LayerMeshModel* model, int32_t group, int32_t entry) {
  if (!model->groups || group < 0 || group >= model->groupCount) return nullptr;
  const LayerMeshGroup* g = &model->groups[group];
  if (!g->entries || entry < 0 || entry >= g->entryCount) return nullptr;
  return &g->entries[entry];
}
