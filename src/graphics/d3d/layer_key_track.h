// Key tracks of layer meshes: the keys each layer follows, their housekeeping, the evaluation of a
// track at a frame number (with looping and step mode), interpolation between neighbouring keys and
// the transform matrix of a key.
#pragma once
#include <cstdint>

#include "platform/d3dx.h"

constexpr uint32_t kLayerKeySize = 116;        // bytes of a key in the file
constexpr uint32_t kLayerTrackHeaderSize = 28;  // bytes of a track header in the file

struct LayerMeshKey {
  int32_t frame;        // -1 = key not in use
  float alpha;
  float texOffset[2];   // u, v
  float colourA[4];     // r, g, b, a
  float colourB[4];
  float colourC[4];
  float position[3];
  float rotation[3];    // degrees about x, y, z
  float scale[3];
  float reserved[3];    // carried along, never interpolated
  uint8_t visible;
  uint8_t lit;
  uint8_t reservedByte;
  uint8_t padding;
};

struct LayerMeshTrack {
  uint32_t kind;       // 2
  uint32_t ownsSelf;
  uint32_t reserved;
  int32_t keyCount;    // at least 1 in memory
  int32_t rate;        // 30 in a new track; not used by evaluation
  int32_t loopStart;   // -1 = no loop
  int32_t endFrame;    // frame of the last used key (after sorting)
  LayerMeshKey* keys;  // owned, keyCount keys
};

// The reset key of a fresh key array: frame -1, alpha 1, offsets and colours 0, position and
// rotation 0, scale 1, visible 1, lit 0.
void ResetLayerKey(LayerMeshKey* key);
// A new key: the reset key with the three colours white.
void NewLayerKey(LayerMeshKey* key);

// kind 2, rate 30, no loop, endFrame 0 and one new key. Frees any keys it held first.
int InitLayerTrack(LayerMeshTrack* track);
// Replaces the keys by max(count, 1) reset keys. 0 when they cannot be had (the track keeps none).
int AllocLayerKeys(LayerMeshTrack* track, int32_t count);
void FreeLayerKeys(LayerMeshTrack* track);
// Orders the keys by frame with unused ones last and recomputes endFrame.
void SortLayerTrack(LayerMeshTrack* track);
// Header and keys of src into dst (its old keys freed), then sorted. 0 when keys cannot be had.
int CopyLayerTrack(LayerMeshTrack* dst, const LayerMeshTrack* src);

// The renderer's evaluation. Results: 1 a defining key here, 0 between keys (or on a later key, or
// no key in step mode), -1 no key in use, -2 before the first key. *frame is updated.
int EvaluateLayerTrackLoop(int32_t* frame, int loopWhole, int stepMode, LayerMeshKey* out,
                           const LayerMeshTrack* track, int endMarker);
// The simple evaluation used for picking and bounding boxes; the same results.
int EvaluateLayerTrack(int stepMode, int loopWhole, LayerMeshKey* out, const LayerMeshTrack* track,
                       int32_t* frame);
// The key at frame t between k0 and k1.
void InterpolateLayerKey(LayerMeshKey* out, const LayerMeshKey* k0, const LayerMeshKey* k1, float t);
// Rx * Ry * Rz * S * T of the key's rotation (degrees), scale and position.
Matrix4* LayerKeyTransform(Matrix4* out, const LayerMeshKey* key);
