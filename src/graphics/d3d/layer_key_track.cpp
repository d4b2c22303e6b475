// Housekeeping of layer key tracks: fresh keys and tracks, key arrays, copies and the frame order.
#include "graphics/d3d/layer_key_track.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "base/number_helpers.h"

// Looks after the key array that a layer track owns: filling keys with defaults, replacing the
// array, copying it and putting it in frame order. AllocLayerKeys frees the old array before
// making a new one, so a track's key pointer must be null or a live array before it is initialised
// or copied into. Copying ends with a sort, which also recomputes endFrame.
void ResetLayerKey(LayerMeshKey* key) {
  std::memset(key, 0, sizeof *key);
  key->frame = -1;
  key->alpha = 1.0f;
  for (float& s : key->scale) s = 1.0f;
  key->visible = 1;
}

void NewLayerKey(LayerMeshKey* key) {
  ResetLayerKey(key);
  for (int i = 0; i < 4; ++i) key->colourA[i] = key->colourB[i] = key->colourC[i] = 1.0f;
}

void FreeLayerKeys(LayerMeshTrack* track) {
  delete[] track->keys;
  track->keys = nullptr;
  track->keyCount = 0;
}

int AllocLayerKeys(LayerMeshTrack* track, int32_t count) {
  FreeLayerKeys(track);
  if (count < 1) count = 1;
  LayerMeshKey* keys = new (std::nothrow) LayerMeshKey[count];
  if (!keys) return 0;
  // The struct has no constructor, so new leaves the keys unset until this loop.
  for (int32_t i = 0; i < count; ++i) ResetLayerKey(&keys[i]);
  track->keys = keys;
  track->keyCount = count;
  return 1;
}

int InitLayerTrack(LayerMeshTrack* track) {
  track->kind = 2;
  track->reserved = 0;
  track->rate = 30;
  track->loopStart = -1;
  track->endFrame = 0;
  if (!AllocLayerKeys(track, 1)) return 0;
  NewLayerKey(&track->keys[0]);
  return 1;
}

void SortLayerTrack(LayerMeshTrack* track) {
  int32_t count = track->keys ? track->keyCount : 0;
  track->endFrame = 0;
  if (count <= 0) return;
  int32_t* frames = new int32_t[count];
  int32_t* order = new int32_t[count];
  // SortValues reorders the indices along with the frames, so each large key is copied just once.
  // Frames 20, -1, 5 give the order 2, 0, 1 and an endFrame of 20.
  for (int32_t i = 0; i < count; ++i) frames[i] = track->keys[i].frame, order[i] = i;
  SortValues(1, frames, order, count, -1);
  LayerMeshKey* sorted = new LayerMeshKey[count];
  for (int32_t i = 0; i < count; ++i) sorted[i] = track->keys[order[i]];
  delete[] track->keys;
  track->keys = sorted;
  delete[] frames;
  delete[] order;
  // Unused keys lie last, so the walk can stop at the first -1; with no used key endFrame stays 0.
  for (int32_t i = 0; i < count && sorted[i].frame != -1; ++i) track->endFrame = sorted[i].frame;
}

int CopyLayerTrack(LayerMeshTrack* dst, const LayerMeshTrack* src) {
  if (dst == src) return 1;
  uint32_t ownsSelf = dst->ownsSelf;
  LayerMeshKey* oldKeys = dst->keys;
  *dst = *src;
  // The struct assignment also brought over the source's key pointer and ownsSelf. Both are put
  // back before AllocLayerKeys, which would otherwise free the source's keys.
  dst->ownsSelf = ownsSelf;
  dst->keys = oldKeys;
  int32_t count = src->keys ? src->keyCount : 0;
  if (!AllocLayerKeys(dst, count)) return 0;
  if (count > 0) std::memcpy(dst->keys, src->keys, sizeof(LayerMeshKey) * count);
  SortLayerTrack(dst);
  return 1;
}
