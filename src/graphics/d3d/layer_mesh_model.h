// Layer meshes in memory: a model of groups x entries, each entry a composition of layers, each
// layer with its own key track. Built from the header of a ".agb" file (or the default one) and
// filled from a ".gad" file (layer_mesh_file.h).
#pragma once
#include <cstdint>

#include "graphics/d3d/layer_key_track.h"
#include "graphics/d3d/sp_amf.h"
#include "platform/device3d.h"

constexpr uint32_t kLayerRecordSize = 388;  // bytes of a layer in the file
constexpr uint32_t kLayerNameSize = 32;

enum LayerMeshKind : int32_t {
  kLayerXMesh = 0,
  kLayerQuad = 1,
  kLayerStencil = 2,
  kLayerSpriteOnly = 255,  // kinds 3..254 share the mesh of an earlier namesake
  kLayerCamera = 256,
  kLayerEndMarker = 257,
  kLayerPointLight = 258,
  kLayerNested = 259,
  kLayerFog = 260,
  kLayerBoundingBox = 261,
  kLayerSignal = 262,
};

// The sprite fields (used byte at offset 0, amfName and the four sprite indexes at 240..271) live in
// `sprite`, so the flip-book table works on the layer record itself.
struct LayerMeshLayer {
  SpAmfLayer sprite;        // sprite.used: 0 = layer ignored entirely
  uint8_t visible;          // 0 = draws nothing; its transform still serves its children
  uint8_t zWrite;
  uint8_t zEnable;
  int16_t colourOp;
  int16_t billboard;        // 0..5
  int32_t kind;             // LayerMeshKind
  int32_t subGroup;         // nested entry's group; on an entry's first layer 1 also hides it
  int32_t parentSlot;       // -1 = child of the entry
  int32_t slot;             // 0..16
  int32_t cullMode;
  int32_t shadeMode;        // 1..4
  int32_t lighting;
  int32_t subEntry;         // nested entry's entry
  int32_t meshIndex;        // set by loading; -1 = none
  char meshName[kLayerNameSize];
  char textureName[kLayerNameSize];
  float centre[3];
  float plane;              // 0 YZ, 1 XZ, 2 XY (whole part)
  uint32_t reserved;
  int32_t filter;           // 0 or less is taken as 2 (linear)
  float width, height;
  float u[4], v[4];
  Material3D material;
  LayerMeshKey baseKey;     // used when the track has no used key
};

struct LayerMeshEntry {
  uint32_t kind;  // 2
  uint32_t ownsSelf;
  int32_t layerCount;
  LayerMeshLayer* layers;  // owned, layerCount
  LayerMeshTrack* tracks;  // owned, one per layer
};

struct LayerMeshGroup {
  uint32_t ownsSelf;
  int32_t entryCount;
  LayerMeshEntry* entries;  // owned
};

struct LayerMeshModel {
  char name[32];  // "New" in a fresh model
  uint32_t ownsSelf;
  int32_t groupCount;
  int32_t entriesPerGroup;
  LayerMeshGroup* groups;  // owned
};

// The header a ".agb" file gives.
struct LayerMeshHeader {
  char name[24];
  uint32_t version;  // 2 in the default header
  uint32_t reserved;
  int32_t groupCount;
  int32_t entriesPerGroup;
  int32_t layersPerEntry;
};

void DefaultLayerMeshHeader(LayerMeshHeader* header);  // "New", 1 x 1, 6 layers
void DefaultLayerMeshLayer(LayerMeshLayer* layer);

// Replaces the entry's layers and tracks by layerCount default layers and new tracks. 0 when memory
// runs out (the entry then has none).
int InitLayerMeshEntry(LayerMeshEntry* entry, int32_t layerCount);
void FreeLayerMeshEntry(LayerMeshEntry* entry);
// Layers and tracks of src into dst, every track sorted. 0 when memory runs out.
int CopyLayerMeshEntry(LayerMeshEntry* dst, const LayerMeshEntry* src);

// Frees the model's contents, then builds groupCount groups of entriesPerGroup entries of
// layersPerEntry default layers. 0 when memory runs out (the model is then empty).
int BuildLayerMeshModel(LayerMeshModel* model, const LayerMeshHeader* header);
// Frees groups, entries, layers, tracks and keys; the model itself only when it owns itself.
void FreeLayerMeshModel(LayerMeshModel* model);
// Frees the contents and leaves an empty model named "New".
void ClearLayerMeshModel(LayerMeshModel* model);
// The entry at group, entry, or null when either is out of range.
LayerMeshEntry* LayerMeshEntryAt(const LayerMeshModel* model, int32_t group, int32_t entry);
