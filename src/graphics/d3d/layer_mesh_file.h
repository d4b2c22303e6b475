// The layer mesh file pair: ".agb" (the 44-byte header) and ".gad" (for each group and entry: the
// layer count, then each layer's 388-byte record, its 28-byte track header and its 116-byte keys).
#pragma once
#include <cstdint>
#include <vector>

#include "graphics/d3d/layer_mesh_model.h"

constexpr uint32_t kLayerMeshHeaderSize = 44;
// Bounds of a header's counts; anything larger is taken as a broken file.
constexpr int32_t kLayerMeshMaxEntries = 4096;  // groups x entries per group
constexpr int32_t kLayerMeshMaxLayers = 65536;  // all entries' layers together

// The header in a ".agb" image. 0 when it is short or its counts are negative or too large.
int ParseLayerMeshHeader(LayerMeshHeader* header, const uint8_t* data, uint32_t size);
// One key, layer or track header from its file bytes (the track's keys are not touched).
void DecodeLayerKey(LayerMeshKey* key, const uint8_t* p);
void DecodeLayerRecord(LayerMeshLayer* layer, const uint8_t* p);
void DecodeLayerTrackHeader(LayerMeshTrack* track, const uint8_t* p);

// Fills the model's entries, in group and entry order, from a ".gad" image: each entry takes the
// file's layer count, layers and keys, every track sorted. 0 when a count or a record runs past the
// end of the data or memory runs out; the model is then left as it was.
int ParseLayerMeshGad(LayerMeshModel* model, const uint8_t* data, uint32_t size);

// The writers of the same images, field by field (the tools and the tests write layer meshes with
// them). A track's keys are written up to its first key not in use (tracks are kept sorted).
void EncodeLayerMeshHeader(const LayerMeshHeader* header, uint8_t out[kLayerMeshHeaderSize]);
void EncodeLayerKey(const LayerMeshKey* key, uint8_t* out);     // kLayerKeySize bytes
void EncodeLayerRecord(const LayerMeshLayer* layer, uint8_t* out);  // kLayerRecordSize bytes
void EncodeLayerMeshGad(const LayerMeshModel* model, std::vector<uint8_t>* out);
