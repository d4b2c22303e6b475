// Loading layer mesh file pairs and the meshes their layers name.
#include "graphics/d3d/layer_mesh_holder.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "base/error_message.h"
#include "base/file_access.h"
#include "base/pac_pack.h"
#include "graphics/d3d/layer_mesh_file.h"
#include "graphics/d3d/layer_quad_text.h"
#include "graphics/d3d/ls_context.h"
#include "graphics/d3d/x_model.h"

namespace {

// Reads a layer mesh file pair into a model, then loads the meshes its layers name into a holder
// array that the layers refer to by index. A load first frees the old holders and sizes the new
// array by counting the layers that could need a mesh; layers with the same mesh name then share
// one holder. One route walks all entries of the model, the other starts from a single entry and
// follows its nested ones, also loading their sprites. The model's data must be read before either
// route, since the layers supply the names.
constexpr int kMaxNesting = 32;

// Also true for kinds below kLayerSpriteOnly that LoadLayer gives no mesh of their own, so a count
// made with it can exceed the number of meshes loaded.
bool IsMeshLayer(const LayerMeshLayer& layer) { return layer.sprite.used != 0 && layer.kind < kLayerSpriteOnly; }

// Gives an upper bound for the holder array: layers that share a name are counted separately here
// but end up in one slot.
int CountMeshLayers(const LayerMeshModel* model) {
  int count = 0;
  for (int32_t g = 0; g < model->groupCount; ++g)
    for (int32_t e = 0; e < model->groups[g].entryCount; ++e) {
      const LayerMeshEntry& entry = model->groups[g].entries[e];
      for (int32_t i = 0; i < entry.layerCount; ++i) count += IsMeshLayer(entry.layers[i]);
    }
  return count;
}

// State of one load. names[i] belongs to holders->items[i], and only the first `loaded` slots of
// both are taken.
struct MeshLoad {
  LayerMeshHolders* holders;
  TextureList* list;
  const char* folder;  // without the trailing "\"
  const char* title;   // of the error box
  std::vector<std::string> names;
  int loaded = 0;
  // The (group, entry) pairs being walked, so a nested entry that names itself ends there.
  int32_t path[kMaxNesting][2];
  int depth = 0;
};

// Returns 1 when the layer found a namesake or a load was attempted, 0 when it was skipped.
int LoadLayer(MeshLoad* load, LayerMeshLayer* layer) {
  // The name alone decides, before the kind is looked at, so a quad and an X mesh with the same
  // name share whichever was loaded first.
  for (int i = 0; i < load->loaded; ++i)
    if (load->names[i] == layer->meshName) {
      layer->meshIndex = i;
      if (!layer->sprite.amfName[0]) layer->sprite.amfAnim = kSpNone;
      return 1;
    }
  if (layer->kind != kLayerXMesh && layer->kind != kLayerQuad) {
    layer->meshIndex = -1;
    return 0;
  }
  if (load->loaded >= load->holders->count) return 0;
  char path[300];
  std::snprintf(path, sizeof path, "%s\\%s.x", load->folder, layer->meshName);
  std::vector<char> memory;
  size_t size = 0;  // of the data in memory; 0 for the quad's text
  int fromFile = 0;
  if (layer->kind == kLayerXMesh) {
    if (FileExists(path)) {
      fromFile = 1;
    } else {
      const int64_t fileSize = FileSizeGet(path);
      if (fileSize < 0 || fileSize > 0x7FFFFFE0) {
        layer->meshIndex = -1;
        return 0;
      }
      // 32 zero bytes follow the data, while size stays that of the file alone. The limit above
      // keeps the sum within 2^31.
      memory.assign((size_t)fileSize + 32, 0);
      size = (size_t)fileSize;
      if (!ReadPackFile(memory.data(), 0, (uint32_t)fileSize, path)) {
        layer->meshIndex = -1;
        return 0;
      }
    }
  } else {
    memory.assign(kQuadXTextSize, 0);
    // Clearing the buffer marks a failed quad text. A packed file's buffer has at least 32 bytes,
    // so the empty test below can only mean this failure.
    if (!WriteQuadXText(layer, memory.data())) memory.clear();
    // A quad has no file; its box names the texture it was made for.
    std::snprintf(path, sizeof path, "%s\\%s (%s)", load->folder, layer->meshName, layer->textureName);
  }
  int index = load->loaded++;
  load->names[index] = layer->meshName;
  LayerMeshHolder* holder = &load->holders->items[index];
  const void* data = fromFile ? (const void*)path : (const void*)memory.data();
  if ((!fromFile && memory.empty()) || LoadXFileHierarchy(holder, fromFile, holder->list, data, size) < 0) {
    ErrorMessage(load->title, "Read Error %s", path);
    layer->sprite.used = 0;
    layer->meshIndex = -1;
    return 1;
  }
  layer->meshIndex = index;
  if (!layer->sprite.amfName[0]) layer->sprite.amfAnim = kSpNone;
  return 1;
}

// Frees the old meshes before counting, so a return of 0 leaves the holders empty. The array is
// allocated once at full size and does not move during the load. Only the folder pointer is kept,
// so the string must outlive the load.
int StartLoad(MeshLoad* load, LayerMeshModel* model, LayerMeshHolders* holders, TextureList* list,
              const char* folder) {
  FreeLayerMeshList(holders);
  int count = CountMeshLayers(model);
  if (count == 0) return 0;
  holders->items = new (std::nothrow) LayerMeshHolder[count]();
  if (!holders->items) return 0;
  holders->count = count;
  // LoadLayer passes each holder's own list on to LoadXFileHierarchy, so it has to be set before
  // the first load.
  for (int i = 0; i < count; ++i) holders->items[i].list = list;
  load->holders = holders;
  load->list = list;
  load->folder = folder;
  load->names.assign(count, std::string());
  // Unlike load->folder, this copy ends in a backslash.
  std::snprintf(gLsContext.dataPath, sizeof gLsContext.dataPath, "%s\\", folder);
  return 1;
}

// Walks an entry depth first, going into nested entries where their layer stands. Nested layers
// with a negative group or entry index are skipped.
void AddLayerMesh(MeshLoad* load, LayerMeshModel* model, int32_t group, int32_t entryIndex) {
  LayerMeshEntry* entry = LayerMeshEntryAt(model, group, entryIndex);
  if (!entry || load->depth >= kMaxNesting) return;
  // Compares with the entries still open above this one, not with all those visited. If (0,1)
  // nests (0,2) and that nests (0,1) again, the third call returns here, yet two layers of one
  // entry may both nest (0,2).
  for (int d = 0; d < load->depth; ++d)
    if (load->path[d][0] == group && load->path[d][1] == entryIndex) return;
  load->path[load->depth][0] = group, load->path[load->depth][1] = entryIndex;
  ++load->depth;
  for (int32_t i = 0; i < entry->layerCount; ++i) {
    LayerMeshLayer* layer = &entry->layers[i];
    if (!layer->sprite.used) continue;
    if (layer->kind == kLayerNested) {
      if (layer->subGroup >= 0 && layer->subEntry >= 0) AddLayerMesh(load, model, layer->subGroup, layer->subEntry);
      continue;
    }
    if (layer->kind >= kLayerSpriteOnly) continue;
    if (LoadLayer(load, layer)) LoadSpAmf(&layer->sprite);
  }
  // Takes the entry off the path again, so that a later sibling may nest it.
  --load->depth;
}

}  // namespace

void FreeLayerMeshList(LayerMeshHolders* holders) {
  // Models are destroyed before the array that holds their pointers. Resetting both fields
  // afterwards makes a second call do nothing.
  for (int32_t i = 0; holders->items && i < holders->count; ++i)
    DestroyXModel(holders->items[i].model);
  delete[] holders->items;
  holders->items = nullptr;
  holders->count = 0;
}

// Nested layers need no recursion here, because the entries they name are visited by the same
// loops.
void LoadLayerMesh(LayerMeshModel* model, LayerMeshHolders* holders, TextureList* list, const char* folder) {
  MeshLoad load;
  load.title = "LoadLayerMesh";
  if (!StartLoad(&load, model, holders, list, folder)) return;
  for (int32_t g = 0; g < model->groupCount; ++g)
    for (int32_t e = 0; e < model->groups[g].entryCount; ++e) {
      LayerMeshEntry& entry = model->groups[g].entries[e];
      for (int32_t i = 0; i < entry.layerCount; ++i)
        if (IsMeshLayer(entry.layers[i])) LoadLayer(&load, &entry.layers[i]);
    }
}

void AddLayerMeshAll(int32_t group, int32_t entry, LayerMeshModel* model, LayerMeshHolders* holders,
                     TextureList* list, const char* folder) {
  MeshLoad load;
  load.title = "AddLayerMesh";
  if (!StartLoad(&load, model, holders, list, folder)) return;
  AddLayerMesh(&load, model, group, entry);
}

// Drops the old meshes first, since their indices belong to the old model. A missing or broken
// header is replaced by the default one, and reading goes on from there.
void LoadLayerMeshData(LayerMeshModel* model, LayerMeshHolders* holders, const char* base) {
  FreeLayerMeshList(holders);
  char path[300];
  std::snprintf(path, sizeof path, "%s.agb", base);
  uint8_t raw[kLayerMeshHeaderSize] = {};
  LayerMeshHeader header;
  if (!FileReadAt(path, raw, 0, sizeof raw)) {
    DefaultLayerMeshHeader(&header);
  } else if (!ParseLayerMeshHeader(&header, raw, sizeof raw)) {
    ErrorMessage("LoadLayerMesh", "Broken header %s", path);
    DefaultLayerMeshHeader(&header);
  }
  // Creates the entries that ParseLayerMeshGad fills, so it must come before the second file is
  // read.
  if (!BuildLayerMeshModel(model, &header)) return;
  std::snprintf(path, sizeof path, "%s.gad", base);
  int64_t size = FileSizeGet(path);
  if (size <= 0 || size > 0x7FFFFFFF) return;
  std::vector<uint8_t> data((size_t)size);
  if (!FileReadAt(path, data.data(), 0, (uint32_t)size)) return;
  // A damaged file gets a box of its own (a missing one has FileReadAt's): the composition then stands
  // with its default entries, and the player is told why.
  if (!ParseLayerMeshGad(model, data.data(), (uint32_t)size)) ErrorMessage("LoadLayerMesh", "Broken file %s", path);
}

void LoadLayerMeshModel(LayerMeshModel* model, LayerMeshHolders* holders, TextureList* list, const char* base) {
  LoadLayerMeshData(model, holders, base);
  char folder[300];
  std::snprintf(folder, sizeof folder, "%s", base);
  // The folder is the base path up to its last backslash: "data\stage\gate" reads gate.agb and
  // gate.gad, then looks for meshes in "data\stage".
  char* cut = std::strrchr(folder, '\\');
  if (cut) *cut = 0;
  LoadLayerMesh(model, holders, list, folder);
}
