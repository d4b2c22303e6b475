// Evaluation of layer key tracks at a frame, interpolation between keys and a key's transform.
#include <cstdint>
#include <cstdlib>

#include "graphics/d3d/layer_key_track.h"

namespace {

// The last key in use (the one at endFrame after sorting); the first key when none is.
const LayerMeshKey* LastUsedKey(const LayerMeshTrack* track) {
  const LayerMeshKey* last = &track->keys[0];
  // A key with frame -1 is unused and ends the list, so keys in use must stand before it.
  for (int32_t i = 0; i < track->keyCount && track->keys[i].frame != -1; ++i) last = &track->keys[i];
  return last;
}

// Two neighbouring keys of one track, borrowed from its key array; either may be null.
struct KeyPair {
  const LayerMeshKey* k0;  // the last key before the frame
  const LayerMeshKey* k1;  // the first key at or after the frame; null when there is none
};

// Relies on keys sorted by rising frame. With keys at 0, 10 and 20, frame 10 gives the pair 0 and
// 10, frame 0 gives no k0, and frame 25 gives k0 at 20 with no k1.
KeyPair FindNeighbours(const LayerMeshTrack* track, int64_t frame) {
  KeyPair pair{nullptr, nullptr};
  for (int32_t i = 0; i < track->keyCount; ++i) {
    const LayerMeshKey* key = &track->keys[i];
    if (key->frame == -1) break;
    if (key->frame >= frame) {
      pair.k1 = key;
      break;
    }
    pair.k0 = key;
  }
  return pair;
}

// The shared last step of both evaluations.
int KeyAtPair(const KeyPair& pair, int64_t frame, LayerMeshKey* out) {
  // Past the last key, or no key in use: out is left untouched.
  if (!pair.k1) return -1;
  if (pair.k0) {
    InterpolateLayerKey(out, pair.k0, pair.k1, (float)frame);
    return 0;
  }
  // Before the first key there is nothing to blend from, so only an exact hit counts.
  if (pair.k1->frame != frame) return -2;
  *out = *pair.k1;
  return 0;
}

int NoKey(int32_t* frame, LayerMeshKey* out) {
  ResetLayerKey(out);
  *frame = 0;
  return -1;
}

// Frame sums are done in 64 bits and cut back here, so f + 1 at INT32_MAX stays there instead of
// overflowing.
int32_t Clamp32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v; }

}  // namespace

// Without stepMode the result is 0 for a blended key, 1 when the end is held, and negative when no
// key applies. With stepMode, 1 means that a key stands exactly on the frame and was copied; 0
// leaves out alone.
int EvaluateLayerTrackLoop(int32_t* frame, int loopWhole, int stepMode, LayerMeshKey* out,
                           const LayerMeshTrack* track, int endMarker) {
  const int64_t f = *frame;
  if (!track->keys || track->keyCount < 1) return NoKey(frame, out);
  const LayerMeshKey* first = &track->keys[0];
  // An end marker fires from its first key's frame on and touches neither out nor frame.
  if (endMarker && f >= first->frame) return 1;
  if (track->keyCount < 2) {
    if (first->frame == -1) return NoKey(frame, out);
    if (stepMode) {
      if (f != first->frame) return 0;
      *out = *first;
      *frame = Clamp32(f + 1);
      return 1;
    }
    *out = *first;
    if (f >= first->frame) {
      *frame = first->frame;
      return 1;
    }
    // Before its only key the layer is hidden and unlit, though the other fields are already
    // filled from that key.
    out->visible = 0;
    out->lit = 0;
    return -2;
  }
  const int64_t end = track->endFrame;
  const int64_t loopStart = track->loopStart;
  // A track whose keys all stand at frame 0 has no length to wrap by: it holds its last key.
  int64_t fm = end != 0 ? f % end : 0;
  if (f >= end) {
    if (stepMode) {
      if (f != end) return 0;
      *out = *LastUsedKey(track);
      *frame = Clamp32(end + 1);
      return 1;
    }
    if (loopStart != -1 && end != 0) {
      // Wraps into the part from loopStart to end: with end 100 and loopStart 40, frame 130
      // becomes 30 % 60 + 40 = 70. Equal values would divide by zero, hence the separate case.
      fm = end == loopStart ? f - end + loopStart : (f - end) % (end - loopStart) + loopStart;
    } else if (!loopWhole || end == 0) {
      *out = *LastUsedKey(track);
      *frame = (int32_t)end;
      return 1;
    }
  }
  if (stepMode) {
    *frame = Clamp32(fm);
    for (int32_t i = 0; i < track->keyCount && track->keys[i].frame != -1; ++i) {
      if (track->keys[i].frame != fm) continue;
      *out = track->keys[i];
      *frame = Clamp32(fm + 1);
      return 1;
    }
    return 0;
  }
  KeyPair pair = FindNeighbours(track, fm);
  *frame = Clamp32(fm);
  return KeyAtPair(pair, fm, out);
}

// Unlike EvaluateLayerTrackLoop, this gives the last key once the end is reached and sets the
// frame for the next call. With endFrame 100 and loopStart 40, frames 100 and 130 both continue at
// 40. Here stepMode only advances the frame by one.
int EvaluateLayerTrack(int stepMode, int loopWhole, LayerMeshKey* out, const LayerMeshTrack* track,
                       int32_t* frame) {
  const int32_t f = *frame;
  if (!track->keys || track->keyCount < 2) {
    *frame = 0;
    if (track->keys && track->keyCount == 1 && track->keys[0].frame != -1) {
      *out = track->keys[0];
      return 1;
    }
    ResetLayerKey(out);
    return -1;
  }
  if (track->endFrame <= f) {
    *frame = track->loopStart != -1 ? track->loopStart : loopWhole ? 0 : track->endFrame;
    *out = *LastUsedKey(track);
    return 1;
  }
  KeyPair pair = FindNeighbours(track, f);
  if (stepMode) *frame = Clamp32((int64_t)f + 1);
  return KeyAtPair(pair, f, out);
}

// Fields that are not blended come from k1, except visible, which holds k0's value over the span.
// out must not be k0, since it is overwritten before k0 is read.
void InterpolateLayerKey(LayerMeshKey* out, const LayerMeshKey* k0, const LayerMeshKey* k1, float t) {
  const int64_t d = (int64_t)k1->frame - k0->frame;
  if (d == 0) {
    *out = *k0;
    return;
  }
  *out = *k1;
  out->visible = k0->visible;
  if ((float)k1->frame == t) return;
  const float s = (float)((t - (double)k0->frame) / (double)d);
  auto lerp = [s](float* o, const float* a, const float* b, int n) {
    for (int i = 0; i < n; ++i)
      if (a[i] != b[i]) o[i] = a[i] + (b[i] - a[i]) * s;
  };
  lerp(&out->alpha, &k0->alpha, &k1->alpha, 1);
  lerp(out->texOffset, k0->texOffset, k1->texOffset, 2);
  lerp(out->colourA, k0->colourA, k1->colourA, 4);
  lerp(out->colourB, k0->colourB, k1->colourB, 4);
  lerp(out->colourC, k0->colourC, k1->colourC, 4);
  lerp(out->position, k0->position, k1->position, 3);
  lerp(out->scale, k0->scale, k1->scale, 3);
  for (int i = 0; i < 3; ++i) {
    float delta = k1->rotation[i] - k0->rotation[i];
    // Turns the shorter way: from 350 to 10 the delta -340 becomes 20, so halfway gives 360. The
    // result is not brought back into 0..360.
    if (std::abs(delta) > 180.0f) delta = delta < 0 ? delta + 360.0f : delta - 360.0f;
    out->rotation[i] = k0->rotation[i] + delta * s;
  }
}

// Rotates about x, y and z, then scales, then moves, so the position itself is neither rotated nor
// scaled.
Matrix4* LayerKeyTransform(Matrix4* out, const LayerMeshKey* key) {
  const float kDegToRad = 0.017453292f;
  Matrix4 m, step;
  MatrixRotationX(&m, key->rotation[0] * kDegToRad);
  MatrixMultiply(&m, &m, MatrixRotationY(&step, key->rotation[1] * kDegToRad));
  MatrixMultiply(&m, &m, MatrixRotationZ(&step, key->rotation[2] * kDegToRad));
  MatrixMultiply(&m, &m, MatrixScaling(&step, key->scale[0], key->scale[1], key->scale[2]));
  MatrixMultiply(&m, &m, MatrixTranslation(&step, key->position[0], key->position[1], key->position[2]));
  *out = m;
  return out;
}
