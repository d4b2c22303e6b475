// Drawing one layer mesh entry: the two draw variants and what every layer kind does.
#include "graphics/d3d/layer_mesh_draw.h"

#include <algorithm>
#include <cstdint>

#include "base/number_helpers.h"
#include "graphics/d3d/ls_context.h"
#include "graphics/d3d/model_material.h"
#include "graphics/d3d/x_model_draw.h"
#include "platform/d3dx.h"

// Draws one entry of a layer mesh at a given frame by walking its layers in order, evaluating each
// key track and joining the result with what the parent slot holds. The layer's kind then decides
// whether it draws a mesh or sprite, moves the camera, sets a light, fog or stencil, or draws a
// nested entry through the same function. The slot tables fill up during the walk, so a parent
// layer has to precede its children. Device states and the view matrix in gLsContext are shared,
// so a layer's change to them affects the layers after it.
uint32_t gLayerMeshDrawMode = 0;
// Extra size factor for billboard mode 5, applied only by the variant that draws AMF sprites.
float gLayerBillboardScale = 1.0f;

namespace {

// Indexed by the number of lights the current entry has set so far; the device numbers are one
// higher, so device light 0 is left alone.
Light3D gLayerLights[kLayerLightCount];
int gNesting = 0;  // entries being drawn within each other
// The entries being drawn, outermost first: an entry is never drawn within itself, since a file that
// nests an entry in itself (or in one nested in it) would otherwise draw it again at every depth,
// as many times over as it has nested layers.
const LayerMeshEntry* gDrawing[kLayerNestingMax + 1] = {};

// What a layer leaves behind for its children, indexed by slot. Each DrawEntry call has its own
// copy, so a nested entry cannot disturb the slots of the outer one.
struct DrawTables {
  Matrix4 matrix[kLayerSlotCount];
  float scale[kLayerSlotCount][3];
  float alpha[kLayerSlotCount];
  uint32_t lit[kLayerSlotCount];
  // Frames passed since the slot's first key; a nested entry uses it as its own frame number.
  int32_t frameOffset[kLayerSlotCount];
  uint32_t visible[kLayerSlotCount];
};

// The arguments of one entry draw. Nested copies and alters them, so the outer entry carries on
// with its own values.
struct DrawCall {
  int drawMeshes;
  int32_t* signal;
  int32_t frame;
  const LayerMeshModel* model;
  LayerMeshHolders* holders;
  uint32_t lightForce;
  float alpha;
  Matrix4 entryMatrix;
  double alphaScale;
  bool withAmf;  // DrawLayerMeshEntry; else DrawLayerMeshEntryNoAmf
};

int DrawEntry(const DrawCall& call, LayerMeshEntry* entry);

Device3D* Dev() { return gLsContext.device; }

Matrix4 View() {
  Matrix4 v;
  if (gLsContext.view) return *gLsContext.view;
  MatrixIdentity(&v);
  return v;
}

// Vectors are rows here, so a acts first and b second: a layer's own matrix goes left, its
// parent's right.
Matrix4 Mul(const Matrix4& a, const Matrix4& b) {
  Matrix4 m;
  MatrixMultiply(&m, &a, &b);
  return m;
}

Matrix4 Inverse(const Matrix4& m) {
  Matrix4 out;
  // A matrix without an inverse gives the identity, so callers need no failure path.
  if (!MatrixInverse(&out, nullptr, &m)) MatrixIdentity(&out);
  return out;
}

void SetTranslation(Matrix4* m, float x, float y, float z) { m->_41 = x, m->_42 = y, m->_43 = z; }

// Billboard 1: the layer turned to face the camera where it stands.
void FaceCamera(Matrix4* m, const Matrix4& view) {
  // The inverse view is the camera's placement in the world. Its rotation is kept while its
  // position is replaced by the layer's; the layer's own translation is then zeroed, or it would
  // be rotated and added a second time. The layer's own rotation and scale survive.
  Matrix4 r = Inverse(view);
  SetTranslation(&r, m->_41, m->_42, m->_43);
  SetTranslation(m, 0, 0, 0);
  *m = Mul(*m, r);
}

// Billboard 2: the layer's place read in view space, moved into the world.
void FollowCamera(Matrix4* m, const Matrix4& view) {
  // Only the position changes: (0, 0, 10) ends up ten units along the camera's z axis, wherever
  // the camera is.
  const Matrix4 inv = Inverse(view);
  const Vec3 p = {m->_41, m->_42, m->_43};
  Vec3 w;
  Vec3TransformCoord(&w, &p, &inv);
  SetTranslation(m, w.x, w.y, w.z);
}

// Billboard 4: turned about the vertical axis only.
void Upright(Matrix4* m, const Matrix4& view) {
  const Matrix4 inv = Inverse(view);
  // Giving the eye the layer's height makes the look direction horizontal, so the result turns
  // about y only. In the right-handed look-at matrix z points from target to eye, which brings the
  // layer's +z side round to the camera.
  const Vec3 eye = {inv._41, m->_42, inv._43}, at = {m->_41, m->_42, m->_43}, up = {0, 1, 0};
  if (eye.x == at.x && eye.z == at.z) return;  // straight above or below: no direction to turn to
  Matrix4 look;
  MatrixLookAtRH(&look, &eye, &at, &up);
  Matrix4 r = Inverse(look);
  SetTranslation(&r, at.x, at.y, at.z);
  SetTranslation(m, 0, 0, 0);
  *m = Mul(*m, r);
}

// Billboard 5: the camera's orientation at the layer's place.
Matrix4 Orientation(const Matrix4& m, const Matrix4& view) {
  // The layer's own rotation and scale are dropped here; DrawEntry multiplies the scale back in.
  Matrix4 o = Inverse(view);
  SetTranslation(&o, m._41, m._42, m._43);
  return o;
}

Matrix4 Scaling(float x, float y, float z) {
  Matrix4 s;
  MatrixScaling(&s, x, y, z);
  return s;
}

void Billboard(int mode, Matrix4* m, const Matrix4& view) {
  if (mode == 1) FaceCamera(m, view);
  if (mode == 2) FollowCamera(m, view);
  // Mode 3 has to move the layer first, because FaceCamera keeps the place it finds. Mode 5 is
  // handled in DrawEntry, and other values leave the matrix alone.
  if (mode == 3) {
    FollowCamera(m, view);
    FaceCamera(m, view);
  }
  if (mode == 4) Upright(m, view);
}

LayerMeshHolder* HolderOf(const DrawCall& call, const LayerMeshLayer& layer) {
  // A layer without a mesh, or with an index beyond the holders, yields null, which callers have
  // to test.
  if (layer.meshIndex < 0 || !call.holders || layer.meshIndex >= call.holders->count) return nullptr;
  return &call.holders->items[layer.meshIndex];
}

void DrawModel(const DrawCall& call, LayerMeshHolder* holder, const Matrix4& m) {
  // With AMF, DrawEntry has already worked the entry matrix into layers without a parent; in the
  // other variant it is applied only here.
  const Matrix4 world = call.withAmf ? m : Mul(m, call.entryMatrix);
  const float time = (float)call.frame * 30.0f;
  // DrawXFrameTree receives neither time nor matrix, so the model must be posed directly before
  // it, also when several layers share one holder.
  AnimateXModel(holder, &time, world);
  DrawXFrameTree(holder);
}

void MeshStep(const DrawCall& call, const LayerMeshLayer& layer, const LayerMeshKey& key, float alpha,
              const Matrix4& m) {
  LayerMeshHolder* holder = HolderOf(call, layer);
  if (!call.drawMeshes || !layer.visible || !holder) return;
  Device3D* d = Dev();
  Device3DSetTextureStageState(d, 0, TSS_TEXTURETRANSFORMFLAGS, TTFF_COUNT2);
  Matrix4 scroll;
  MatrixIdentity(&scroll);
  // With two-component texture coordinates Direct3D takes the offset from the third row of the
  // matrix, not the fourth.
  scroll._31 = key.texOffset[0];
  scroll._32 = key.texOffset[1];
  Device3DSetTransform(d, TS_TEXTURE0, &scroll);
  SetModelAlpha((float)(alpha * call.alphaScale));
  DrawModel(call, holder, m);
  // The texture transform is device state, so it is reset to keep the scroll off whatever is drawn
  // next.
  MatrixIdentity(&scroll);
  Device3DSetTransform(d, TS_TEXTURE0, &scroll);
  Device3DSetTextureStageState(d, 0, TSS_TEXTURETRANSFORMFLAGS, TTFF_DISABLE);
}

void LightParams(const LayerMeshKey& key) {
  SetModelLightParams(key.colourA[0], key.colourA[1], key.colourA[2], key.colourA[3], key.colourB[0], key.colourB[1],
                      key.colourB[2], key.colourB[3], key.colourC[0], key.colourC[1], key.colourC[2], key.colourC[3]);
}

// 1.0 gives 255. The mask keeps a channel from spilling into its neighbour when the colour is
// packed: 2.0 gives 510, of which 254 remains.
uint32_t ColourByte(float v) { return (uint32_t)WholePart(v * 255.0) & 0xFF; }

void StencilMask(const DrawCall& call, const LayerMeshLayer& layer, const Matrix4& m) {
  Device3D* d = Dev();
  Device3DSetRenderState(d, RS_ZFUNC, CMP_NEVER);
  Device3DSetRenderState(d, RS_STENCILENABLE, 1);
  Device3DSetRenderState(d, RS_STENCILREF, 2);
  Device3DSetRenderState(d, RS_STENCILFUNC, CMP_ALWAYS);
  Device3DSetRenderState(d, RS_STENCILPASS, STENCILOP_REPLACE);
  if (LayerMeshHolder* holder = HolderOf(call, layer)) {
    if (call.drawMeshes) DrawModel(call, holder, m);
    Device3DSetRenderState(d, RS_ZFUNC, CMP_EQUAL);
    Device3DSetRenderState(d, RS_STENCILREF, 2);
    Device3DSetRenderState(d, RS_STENCILFUNC, CMP_EQUAL);
    Device3DSetRenderState(d, RS_STENCILPASS, STENCILOP_KEEP);
  }
}

void Fog(uint32_t slotVisible, const LayerMeshKey& key) {
  Device3D* d = Dev();
  // For a fog layer alpha carries the vertex fog mode, so 0 means no fog. The scale fields
  // likewise hold start, end and density.
  if (!slotVisible || key.alpha == 0.0f) {
    Device3DSetRenderState(d, RS_FOGENABLE, 0);
    return;
  }
  Device3DSetRenderState(d, RS_FOGENABLE, 1);
  Device3DSetRenderState(d, RS_FOGCOLOR,
                         0xFF000000u | ColourByte(key.colourA[0]) << 16 | ColourByte(key.colourA[1]) << 8 |
                             ColourByte(key.colourA[2]));
  // Render states are 32-bit integers, so floats have to be passed as their bit pattern.
  Device3DSetRenderState(d, RS_FOGSTART, FloatState3D(key.scale[0]));
  Device3DSetRenderState(d, RS_FOGEND, FloatState3D(key.scale[1]));
  Device3DSetRenderState(d, RS_FOGDENSITY, FloatState3D(key.scale[2]));
  // Table fog is turned off so that the vertex fog mode takes effect; range-based fog works only
  // with vertex fog.
  Device3DSetRenderState(d, RS_FOGTABLEMODE, FOG_NONE);
  Device3DSetRenderState(d, RS_FOGVERTEXMODE, (uint32_t)WholePart(key.alpha));
  Device3DSetRenderState(d, RS_RANGEFOGENABLE, 1);
}

void PointLight(int* lights, uint32_t slotVisible, const LayerMeshKey& key, const Matrix4& m) {
  Device3D* d = Dev();
  if (!slotVisible) {
    // A hidden light switches off the number it would have had but does not count. With one light
    // set, it disables device light 2, and the next visible light takes that number.
    Device3DLightEnable(d, (uint32_t)*lights + 1, 0);
    return;
  }
  Light3D& l = gLayerLights[*lights];
  l = {};
  l.type = LIGHT_POINT;
  // The position comes from the finished layer matrix, so the light moves with its parent. Alpha
  // and scale serve as range and attenuation, not as opacity and size.
  l.position = {m._41, m._42, m._43};
  l.diffuse = {key.colourA[0], key.colourA[1], key.colourA[2], 1.0f};
  l.ambient = {key.colourB[0], key.colourB[1], key.colourB[2], 1.0f};
  l.specular = {key.colourC[0], key.colourC[1], key.colourC[2], 1.0f};
  l.range = key.alpha;
  l.attenuation0 = key.scale[0];
  l.attenuation1 = key.scale[1];
  l.attenuation2 = key.scale[2];
  Device3DSetLight(d, (uint32_t)*lights + 1, &l);
  Device3DLightEnable(d, (uint32_t)*lights + 1, 1);
  ++*lights;
}

void Camera(const LayerMeshKey& key, const Matrix4& m) {
  // The layer matrix is the camera's placement in the world, so the view is its inverse. Alpha
  // above 1 is a field of view in degrees, with the u offset as far plane; otherwise the
  // projection stays. DrawEntry reads the view anew for each layer, so later billboards turn to
  // this camera.
  if (!gLsContext.view) return;
  *gLsContext.view = Inverse(m);
  if (key.alpha > 1.0f) SetLayerProjection(gLsContext.view, key.alpha, key.texOffset[0]);
  Device3DSetTransform(Dev(), TS_VIEW, gLsContext.view);
}

void Nested(const DrawCall& call, const LayerMeshLayer& layer, const LayerMeshKey& key, const DrawTables& t,
            const Matrix4& m) {
  SetModelLighting(key.lit);
  if (key.lit == 1) LightParams(key);
  if (layer.subGroup == -1 || !call.model) return;
  LayerMeshEntry* nested = LayerMeshEntryAt(call.model, layer.subGroup, layer.subEntry);
  // Checking the depth before it is raised keeps gNesting within the gDrawing array, whose last
  // index is kLayerNestingMax.
  if (!nested || gNesting >= kLayerNestingMax) return;
  for (int i = 0; i <= gNesting; ++i)
    if (gDrawing[i] == nested) return;
  DrawCall inner = call;
  // The nested entry runs on its own clock: if this layer's first key is at frame 20 and the draw
  // is at 50, it is drawn at frame 30.
  inner.frame = t.frameOffset[layer.slot];
  inner.lightForce = t.lit[layer.slot];
  inner.alpha = t.alpha[layer.slot];
  inner.entryMatrix = call.withAmf ? m : Mul(m, call.entryMatrix);
  ++gNesting;
  // The result is dropped, so a nested entry that is still running does not by itself keep the
  // outer one running. The signal pointer is shared, so signal layers inside it report to the same
  // caller.
  DrawEntry(inner, nested);
  --gNesting;
}

void InitTables(DrawTables* t, const DrawCall& call) {
  for (int s = 0; s < kLayerSlotCount; ++s) {
    MatrixIdentity(&t->matrix[s]);
    t->scale[s][0] = t->scale[s][1] = t->scale[s][2] = 1.0f;
    t->alpha[s] = 1.0f;
    t->lit[s] = 0;
    t->frameOffset[s] = 0;
    t->visible[s] = 0;
  }
  // Slot 0 starts with the caller's values, so a layer naming it as parent inherits the entry's
  // matrix, alpha and lighting. The other slots start hidden, which also hides children of a slot
  // that no layer has filled.
  t->matrix[0] = call.entryMatrix;
  t->alpha[0] = call.alpha;
  t->lit[0] = call.lightForce;
  t->visible[0] = 1;
}

int DrawEntry(const DrawCall& call, LayerMeshEntry* entry) {
  // A model without mesh layers has no holder array and, like one without holders, draws nothing.
  if (!call.holders || !call.holders->items || !entry || entry->layerCount <= 0 || !entry->layers || !entry->tracks) return 0;
  if (gLayerMeshDrawMode && entry->layers[0].subGroup == 1) return 0;
  // Registered before the walk, so that Nested can recognise this entry further down.
  gDrawing[gNesting] = entry;
  DrawTables t;
  InitTables(&t, call);
  LayerMeshKey key;
  NewLayerKey(&key);
  int lights = 0;
  int running = 0;
  for (int32_t i = 0; i < entry->layerCount; ++i) {
    LayerMeshLayer& layer = entry->layers[i];
    const LayerMeshTrack& track = entry->tracks[i];
    if (!layer.sprite.used) continue;
    if (layer.slot < 0 || layer.slot >= kLayerSlotCount || !track.keys || track.keyCount < 1) continue;
    const int slot = layer.slot;
    const int parent = layer.parentSlot >= 0 && layer.parentSlot < kLayerSlotCount ? layer.parentSlot : -1;
    // The default is written back into the layer, so drawing can modify the entry.
    if (layer.filter <= 0) layer.filter = TEXF_LINEAR;
    // Key frames come from the file as they stand: the difference is taken in 64 bits, so a first key
    // far before the draw's frame holds the nested entry at the last frame there is.
    const int64_t offset = (int64_t)(parent < 0 ? call.frame : t.frameOffset[parent]) - track.keys[0].frame;
    // Offsets chain through parents: if the parent's is 30 and this track begins at 10, the result
    // is 20. Before the first key it stays 0.
    t.frameOffset[slot] = (int32_t)std::clamp<int64_t>(offset, 0, INT32_MAX);
    if (layer.kind < kLayerSpriteOnly) ApplyLayerStates(&layer);

    // A copy, because the evaluation updates the frame number; the updated value later selects the
    // AMF sprite's frame.
    int32_t f = call.frame;
    const int result = EvaluateLayerTrackLoop(&f, 0, layer.kind == kLayerSignal, &key, &track,
                                              layer.kind == kLayerEndMarker);
    if (layer.kind == kLayerSignal) {
      // The key's alpha serves as the signal number, raised to at least 1 so that a hit differs
      // from the 0 of no hit. With several signal layers the last one decides.
      if (call.signal) *call.signal = result == 1 ? std::max(1, WholePart(key.alpha)) : 0;
      continue;
    }
    if (result == -2) {
      // A layer that has yet to start counts as running, so the caller does not take the entry for
      // finished. Its slot is hidden, and its children with it.
      running = 1;
      t.visible[slot] = 0;
      continue;
    }
    // A track with no key in use shows the layer's fixed base key and does not keep the entry
    // running.
    if (result == -1) key = layer.baseKey;
    if (result == 0) running = 1;
    // Reaching an end marker finishes the entry at once: layers behind it are not drawn, and 0 is
    // returned even if earlier ones are still running.
    if (result == 1 && layer.kind == kLayerEndMarker) return 0;
    // The camera's matrix gets inverted into the view, where a scale would distort the picture.
    if (layer.kind == kLayerCamera) key.scale[0] = key.scale[1] = key.scale[2] = 1.0f;

    Matrix4 m;
    LayerKeyTransform(&m, &key);
    if (parent < 0) {
      if (call.withAmf) m = Mul(m, call.entryMatrix);
      for (int c = 0; c < 3; ++c) t.scale[slot][c] = key.scale[c];
    } else {
      m = Mul(m, t.matrix[parent]);
      // The scale is accumulated beside the matrix because billboard 5 discards the matrix's own:
      // a parent of 2 and a child of 0.5 give 1.
      for (int c = 0; c < 3; ++c) t.scale[slot][c] = key.scale[c] * t.scale[parent][c];
    }
    const Matrix4 view = View();
    // Mode 5 rebuilds the matrix from scale, camera orientation and position. With AMF it takes
    // the accumulated slot scale and the global factor, without it only this key's scale.
    if (layer.billboard == 5) {
      const Matrix4 o = Orientation(m, view);
      m = call.withAmf ? Mul(Mul(Scaling(gLayerBillboardScale, gLayerBillboardScale, gLayerBillboardScale),
                                 Scaling(t.scale[slot][0], t.scale[slot][1], t.scale[slot][2])),
                             o)
                       : Mul(Scaling(key.scale[0], key.scale[1], key.scale[2]), o);
    } else {
      Billboard(layer.billboard, &m, view);
    }
    // Stored after billboarding, so children follow the turned or moved parent.
    t.matrix[slot] = m;
    t.visible[slot] = key.visible && (parent < 0 || t.visible[parent]);

    // The flag colours says whether this layer sends its own colours. Under a lit parent a layer
    // is lit even if its key is not, but then leaves the light parameters as they were last set.
    uint32_t lighting;
    bool colours;
    if (parent < 0 && call.lightForce) {
      lighting = 1;
      colours = false;
    } else if (parent < 0) {
      t.lit[slot] = lighting = key.lit;
      colours = key.lit == 1;
    } else if (!t.lit[parent]) {
      t.lit[slot] = lighting = key.lit != 0;
      colours = key.lit != 0;
    } else {
      t.lit[slot] = t.lit[parent];
      lighting = 1;
      colours = key.lit == 1;
    }
    // The smaller alpha wins, not the product: 0.8 under a parent of 0.5 gives 0.5, and 0.3 stays
    // 0.3.
    t.alpha[slot] = std::min(key.alpha, parent < 0 ? call.alpha : t.alpha[parent]);

    const int32_t kind = layer.kind;
    if (kind == kLayerXMesh || kind == kLayerQuad || kind == kLayerSpriteOnly) {
      SetModelLighting((int)lighting);
      if (colours) LightParams(key);
      if (call.withAmf) DrawSpAmf(&layer.sprite, f);
      if (kind != kLayerSpriteOnly) MeshStep(call, layer, key, t.alpha[slot], m);
    } else if (kind == kLayerStencil) {
      if (layer.visible && key.visible) StencilMask(call, layer, m);
    } else if (kind < kLayerSpriteOnly) {
      // The remaining mesh kinds end up here, since the ones with their own handling were picked
      // out above; lighting is left as earlier layers set it.
      if (layer.visible && t.visible[slot]) MeshStep(call, layer, key, t.alpha[slot], m);
    } else if (kind == kLayerCamera) {
      if (t.visible[slot]) Camera(key, m);
    } else if (kind == kLayerPointLight) {
      // Hidden lights are passed on too, because PointLight must switch them off on the device.
      if (layer.visible && lights < kLayerLightCount) PointLight(&lights, t.visible[slot], key, m);
    } else if (kind == kLayerNested) {
      if (layer.visible && t.visible[slot]) Nested(call, layer, key, t, m);
    } else if (kind == kLayerFog) {
      if (layer.visible) Fog(t.visible[slot], key);
    }
  }
  ResetLayerStates();
  return running;
}

}  // namespace

// Returns 1 while some layer has yet to start or lies between keys, and 0 when the entry has ended
// or cannot be drawn.
int DrawLayerMeshEntry(int drawMeshes, int32_t* signal, int32_t frame, LayerMeshEntry* entry,
                       const LayerMeshModel* model, LayerMeshHolders* holders, uint32_t lightForce, float alpha,
                       Matrix4 entryMatrix, double alphaScale) {
  const DrawCall call = {drawMeshes, signal, frame, model, holders, lightForce, alpha, entryMatrix, alphaScale, true};
  return DrawEntry(call, entry);
}

// The same walk without the layers' AMF sprites, and with the entry matrix applied as each model
// is drawn.
int DrawLayerMeshEntryNoAmf(int drawMeshes, int32_t* signal, int32_t frame, LayerMeshEntry* entry,
                            const LayerMeshModel* model, LayerMeshHolders* holders, uint32_t lightForce, float alpha,
                            Matrix4 entryMatrix, double alphaScale) {
  const DrawCall call = {drawMeshes, signal, frame, model, holders, lightForce, alpha, entryMatrix, alphaScale, false};
  return DrawEntry(call, entry);
}

int DrawLayerMeshKeepStates(int drawMeshes, int32_t* signal, int32_t frame, int32_t group, int32_t entry,
                            const LayerMeshModel* model, LayerMeshHolders* holders, Matrix4 entryMatrix,
                            double alphaScale) {
  Device3D* d = Dev();
  // These are the five states a stencil layer changes; reading them first keeps its mask from
  // reaching what the caller draws next.
  const RenderState3D kept[5] = {RS_ZFUNC, RS_STENCILENABLE, RS_STENCILREF, RS_STENCILFUNC, RS_STENCILPASS};
  uint32_t values[5] = {};
  for (int i = 0; i < 5; ++i) Device3DGetRenderState(d, kept[i], &values[i]);
  // An entry that is not found stays null: DrawEntry then returns 0, and the states are still
  // written back.
  LayerMeshEntry* e = model ? LayerMeshEntryAt(model, group, entry) : nullptr;
  const int result = DrawLayerMeshEntry(drawMeshes, signal, frame, e, model, holders, 0, 1.0f, entryMatrix, alphaScale);
  for (int i = 0; i < 5; ++i) Device3DSetRenderState(d, kept[i], values[i]);
  return result;
}

void SetLayerMeshDrawMode(uint32_t flag) { gLayerMeshDrawMode = flag; }

void SetLayerProjection(const Matrix4* view, float fovDegrees, float farPlane) {
  const Viewport3D* vp = gLsContext.viewport;
  // A zero height would break the aspect ratio, and the far plane must lie beyond the fixed near
  // plane of 0.1. If a condition fails, the old projection is kept and sent again. The factor
  // turns degrees into radians, and an 800 by 600 viewport gives an aspect of 1.33.
  if (gLsContext.projection && vp && vp->height > 0 && farPlane > 0.1f)
    MatrixPerspectiveFovLH(gLsContext.projection, fovDegrees * 0.017453292f, (float)vp->width / (float)vp->height,
                           0.1f, farPlane);
  Device3DSetTransform(Dev(), TS_VIEW, view);
  if (gLsContext.projection) Device3DSetTransform(Dev(), TS_PROJECTION, gLsContext.projection);
}
