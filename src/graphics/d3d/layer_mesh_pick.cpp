// Where a layer mesh's layers stand without drawing them: a layer's world matrix, the layer under
// the pick ray and an entry's bounding box.
#include <cstring>

#include "graphics/d3d/layer_mesh_draw.h"
#include "graphics/d3d/ls_context.h"
#include "graphics/d3d/x_model_draw.h"
#include "platform/d3dx.h"

namespace {

// Replays a layer's chain of transforms without drawing, to answer where a layer stands, which
// mesh layer the pick ray meets first and where an entry's box lies. GetLayerWorldMatrix is the
// base of the other two: it evaluates the key tracks, applies the billboard modes and joins layers
// to parents through matrix slots. Picking and boxes then apply its result to a loaded mesh or to
// a unit cube. The entry's own matrix has no part in this, so results are relative to an entry at
// the origin.
constexpr float kNoHit = 10000.0f;

Matrix4 Inverse(const Matrix4& m) {
  Matrix4 out;
  if (!MatrixInverse(&out, nullptr, &m)) MatrixIdentity(&out);
  return out;
}

void Translate(Matrix4* m, float x, float y, float z) { m->_41 = x, m->_42 = y, m->_43 = z; }

// The billboard modes 1 to 4 on a layer matrix, and mode 5's orientation.
void Billboard(int mode, Matrix4* m, const Matrix4& view) {
  const Matrix4 inv = Inverse(view);
  // Modes 2 and 3 take the layer's position as camera-space coordinates; the inverse view turns it
  // into a world position.
  if (mode == 2 || mode == 3) {
    const Vec3 p = {m->_41, m->_42, m->_43};
    Vec3 w;
    Vec3TransformCoord(&w, &p, &inv);
    Translate(m, w.x, w.y, w.z);
  }
  Matrix4 r = inv;
  if (mode == 4) {
    // The eye is put at the layer's own height, so mode 4 turns the layer about the vertical axis
    // only.
    const Vec3 eye = {inv._41, m->_42, inv._43}, at = {m->_41, m->_42, m->_43}, up = {0, 1, 0};
    // With the camera straight above or below there is no direction to look along, and the matrix
    // stays as it is.
    if (eye.x == at.x && eye.z == at.z) return;
    Matrix4 look;
    MatrixLookAtRH(&look, &eye, &at, &up);
    r = Inverse(look);
  }
  if (mode == 1 || mode == 3 || mode == 4) {
    // The position moves from m to r, so m's scale and rotation act about the origin before the
    // turn: a layer at (3, 2, 0) is still at (3, 2, 0) afterwards.
    Translate(&r, m->_41, m->_42, m->_43);
    Translate(m, 0, 0, 0);
    Matrix4 out;
    MatrixMultiply(&out, m, &r);
    *m = out;
  }
}

}  // namespace

int GetLayerWorldMatrix(Matrix4 view, LayerMeshEntry* entry, Matrix4* out, int32_t index, int32_t frame) {
  if (!entry || !entry->layers || !entry->tracks || index < 0 || index >= entry->layerCount) return 0;
  Matrix4 slots[kLayerSlotCount];
  for (Matrix4& s : slots) MatrixIdentity(&s);
  // Slots are filled in layer order, so a parent has to come before its children; a slot not yet
  // written is still the identity. Hidden layers fill their slot too, unused ones do not.
  for (int32_t i = 0; i <= index; ++i) {
    const LayerMeshLayer& layer = entry->layers[i];
    if (!layer.sprite.used) {
      if (i == index) return 0;
      continue;
    }
    LayerMeshKey key;
    // The track evaluation takes the frame by pointer, so each layer gets a fresh copy.
    int32_t f = frame;
    const int result = EvaluateLayerTrack(0, 0, &key, &entry->tracks[i], &f);
    if (result != 0 && result != 1) key = layer.baseKey;
    Matrix4 m;
    LayerKeyTransform(&m, &key);
    Billboard(layer.billboard, &m, view);
    if (layer.parentSlot >= 0 && layer.parentSlot < kLayerSlotCount) {
      Matrix4 child;
      MatrixMultiply(&child, &m, &slots[layer.parentSlot]);
      m = child;
    }
    // Mode 5 comes after the parent multiplication and keeps only the position, so the parent's
    // rotation and scale are dropped.
    if (layer.billboard == 5) {
      Matrix4 o = Inverse(view);
      Translate(&o, m._41, m._42, m._43);
      m = o;
    }
    if (i == index) {
      *out = m;
      return 1;
    }
    if (layer.slot >= 0 && layer.slot < kLayerSlotCount) slots[layer.slot] = m;
  }
  return 0;
}

int PickLayerMesh(LayerMeshEntry* entry, LayerMeshHolders* holders, int32_t frame) {
  if (!entry || !holders) return -1;
  Matrix4 view;
  if (gLsContext.view) view = *gLsContext.view;
  else MatrixIdentity(&view);
  float best = kNoHit;
  int result = -1;
  for (int32_t i = 0; i < entry->layerCount; ++i) {
    const LayerMeshLayer& layer = entry->layers[i];
    if (!layer.sprite.used || !layer.visible || layer.kind >= kLayerSpriteOnly) continue;
    Matrix4 world;
    if (!GetLayerWorldMatrix(view, entry, &world, i, frame)) continue;
    if (layer.meshIndex < 0 || layer.meshIndex >= holders->count) continue;
    const XModel* model = holders->items[layer.meshIndex].model;
    if (!model) continue;
    const float d = PickFrameTree(model->root, world);
    // -1 means no hit. The strict comparison keeps the earlier layer on a tie, and hits at 10000
    // or beyond are not taken.
    if (d != -1.0f && d < best) {
      best = d;
      result = i;
    }
  }
  return result;
}

// Uses the first used bounding-box layer, at frame 0, whether visible or not, and returns its
// index. On -1 the corners are left unwritten.
int GetEntryBox(LayerMeshEntry* entry, Matrix4 view, float corners[24]) {
  if (!entry || !entry->layers) return -1;
  static const float kCube[8][3] = {{-0.5f, 0.5f, -0.5f},  {0.5f, 0.5f, -0.5f},  {-0.5f, 0.5f, 0.5f},
                                    {0.5f, 0.5f, 0.5f},    {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f},
                                    {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f}};
  for (int32_t i = 0; i < entry->layerCount; ++i) {
    const LayerMeshLayer& layer = entry->layers[i];
    if (!layer.sprite.used || layer.kind != kLayerBoundingBox) continue;
    Matrix4 world;
    if (!GetLayerWorldMatrix(view, entry, &world, i, 0)) return -1;
    for (int c = 0; c < 8; ++c) {
      // The cube has edge 1 about the origin, so the layer's scale is the box size. In the corner
      // number, bit 0 means +x, bit 1 +z and bit 2 -y: corner 5 is (0.5, -0.5, -0.5).
      const Vec3 p = {kCube[c][0], kCube[c][1], kCube[c][2]};
      Vec3 w;
      Vec3TransformCoord(&w, &p, &world);
      std::memcpy(&corners[3 * c], &w, sizeof w);
    }
    return i;
  }
  return -1;
}
