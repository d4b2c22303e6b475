// X model animation, drawing and picking.
#include "graphics/d3d/x_model_draw.h"

#include <cmath>
#include <cstring>

#include "graphics/d3d/ls_context.h"
#include "graphics/d3d/model_material.h"
#include "platform/d3dx.h"

// Poses, draws and picks a loaded model. AnimateXModel copies key matrices into the target frames
// and recomputes the combined matrices, which DrawXFrame hands to the device; before the first
// such call they are still the identity. Picking is separate: GetPickRay turns a screen point into
// the ray held in these two globals, and IntersectTriangle tests triangles against it, so the ray
// must be set first. A pick result of -1 means no hit.
float gPickRayDir[3];
float gPickRayOrigin[3];

namespace {

constexpr float kTimeScale = 0.33333334f;  // animation time runs at a third of the caller's clock
constexpr float kPickScreenW = 800.0f, kPickScreenH = 600.0f;

// The key an animation shows at t: the first whose time lies past t within one run, never past the
// last key. A run of length 0 (every key at time 0) shows the last key.
uint32_t KeyAt(const XFrame* a, float t) {
  // Needs at least one key, which AnimateXModel checks.
  const uint32_t last = a->keyCount - 1;
  const float end = (float)a->keys[last].time;
  if (end <= 0.0f || !std::isfinite(t)) return last;
  // With keys at 0, 10 and 20, t = 25 wraps to 5 and shows key 1, the first later than 5; t = 15
  // shows key 2.
  const float tk = std::fmod(t, end);
  for (uint32_t k = 0; k < last; ++k)
    if ((float)a->keys[k].time > tk) return k;
  return last;
}

void UpdateFrames(XFrame* frame, const Matrix4& parent) {
  for (; frame; frame = frame->sibling) {
    Matrix4 m;
    MatrixMultiply(&m, &frame->local, &parent);
    // post is part of combined, which is passed down as the parent, so it moves the children as
    // well.
    MatrixMultiply(&frame->combined, &m, &frame->post);
    UpdateFrames(frame->firstChild, frame->combined);
  }
}

Vec3 Corner(const uint8_t* vertices, uint32_t stride, uint16_t index, const Matrix4& m) {
  Vec3 p;
  std::memcpy(&p, vertices + (size_t)index * stride, sizeof p);
  Vec3TransformCoord(&p, &p, &m);
  return p;
}

}  // namespace

int AnimateXModel(LayerMeshHolder* holder, const float* time, Matrix4 world) {
  XModel* model = holder ? holder->model : nullptr;
  if (!model) return 0;
  // A caller's time of 75 becomes 25 in key time.
  const float t = *time * kTimeScale;
  int onLast = 0;
  for (XFrame* a = model->animations; a; a = a->nextAnimation) {
    if (!a->keys || a->keyCount == 0 || !a->target) continue;
    const uint32_t k = KeyAt(a, t);
    a->target->local = a->keys[k].matrix;
    // Nonzero as soon as one animation shows its last key, so an animation with a single key sets
    // it on each call.
    onLast |= k == a->keyCount - 1;
  }
  // Runs even when no animation applied, since world reaches the frames only through here.
  UpdateFrames(model->root, world);
  return onLast;
}

int DrawXFrameTree(LayerMeshHolder* holder) {
  if (holder && holder->model) DrawXFrame(holder, holder->model->root);
  return 0;
}

int DrawXFrame(LayerMeshHolder* holder, XFrame* frame) {
  if (!frame) return 0;
  if (frame->meshes) {
    // Only frames with meshes need the world matrix. A failure here also leaves out this frame's
    // children, but the caller's loop goes on with its siblings.
    if (!Device3DSetTransform(gLsContext.device, TS_WORLD, &frame->combined)) return 1;
    uint32_t counter = 0;
    for (XMeshContainer* c = frame->meshes; c; c = c->next) DrawXMeshContainer(c, &counter);
  }
  for (XFrame* child = frame->firstChild; child; child = child->sibling) DrawXFrame(holder, child);
  return 0;
}

int DrawXMeshContainer(XMeshContainer* c, uint32_t* counter) {
  Device3D* d = gLsContext.device;
  Texture3D* current = nullptr;
  bool setHere = false;
  for (uint32_t i = 0; i < c->subsetCount; ++i) {
    if (gModelAlpha == 0.0f) continue;
    // The material number picks colours and texture, while the mesh is still drawn by subset
    // number i.
    const uint32_t m = c->subsetMaterials ? c->subsetMaterials[i] : i;
    if (gModelLighting) {
      Material3D m = gModelLitMaterial;
      m.diffuse.a = gModelAlpha;
      Device3DSetMaterial(d, &m);
    } else if (gModelMaterialMode == 0) {
      gModelMaterial.diffuse.a = gModelAlpha;
      Device3DSetMaterial(d, &gModelMaterial);
      // This material is shared by all models, so its alpha is put back to 1 after use.
      gModelMaterial.diffuse.a = 1.0f;
    } else if ((gModelMaterialMode == 1 || gModelMaterialMode == 2) && m < c->materialCount) {
      c->materials[m].diffuse.a = gModelAlpha;
      Device3DSetMaterial(d, &c->materials[m]);
    }
    const int32_t id = m < c->materialCount ? c->textureIds[m] : -1;
    if (id == -1) {
      // The texture is cleared only if this container set one; until then the stage keeps what was
      // bound before the call.
      if (setHere) {
        Device3DSetTexture(d, 0, nullptr);
        current = nullptr;
      }
    } else {
      Texture3D* t = GetTexturePtr(c->textureList, id);
      if (t != current) {
        Device3DSetTexture(d, 0, t);
        current = t;
        setHere = true;
      }
    }
    if (!Mesh3DDrawSubset(c->mesh, i)) return 1;
  }
  *counter += c->subsetCount;
  return 0;
}

void GetPickRay(const Matrix4* view, float x, float y) {
  const Matrix4* p = gLsContext.projection;
  // Leaves the previous ray in place when no new one can be computed.
  if (!p || !view || p->_11 == 0.0f || p->_22 == 0.0f) return;
  // Maps the 800 x 600 screen to -1..1 and undoes the projection scale: x = 400 gives 0, and x =
  // 800 gives 1 / _11.
  const float nx = (2.0f * x / kPickScreenW - 1.0f) / p->_11, ny = (2.0f * y / kPickScreenH - 1.0f) / p->_22;
  const Vec3 v = gLsContext.winding ? Vec3{nx, -ny, 1.0f} : Vec3{-nx, ny, 1.0f};
  Matrix4 m;
  if (!MatrixInverse(&m, nullptr, view)) return;
  // The direction takes only the rotation rows of the inverse view, while its fourth row is the
  // eye position. The direction is not normalised.
  gPickRayDir[0] = v.x * m._11 + v.y * m._21 + m._31;
  gPickRayDir[1] = v.x * m._12 + v.y * m._22 + m._32;
  gPickRayDir[2] = v.x * m._13 + v.y * m._23 + m._33;
  gPickRayOrigin[0] = m._41;
  gPickRayOrigin[1] = m._42;
  gPickRayOrigin[2] = m._43;
}

float IntersectTriangle(const float a[3], const float b[3], const float c[3]) {
  const Vec3 A = {a[0], a[1], a[2]}, dir = {gPickRayDir[0], gPickRayDir[1], gPickRayDir[2]};
  const Vec3 e1 = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e2 = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  Vec3 p, q;
  Vec3Cross(&p, &dir, &e2);
  const float det = Vec3Dot(&e1, &p);
  // Drops triangles parallel to the ray or facing away from it, so the order of the corners
  // matters.
  if (det < 0.0001f) return -1.0f;
  const Vec3 s = {gPickRayOrigin[0] - A.x, gPickRayOrigin[1] - A.y, gPickRayOrigin[2] - A.z};
  const float u = Vec3Dot(&s, &p);
  // u and v are still scaled by det, so they are compared with det and the division waits until a
  // hit is certain.
  if (u < 0.0f || u > det) return -1.0f;
  Vec3Cross(&q, &s, &e1);
  const float v = Vec3Dot(&dir, &q);
  if (v < 0.0f || u + v > det) return -1.0f;
  // In multiples of the ray direction's length, and never negative, so it cannot be mistaken for
  // -1.
  return std::fabs(Vec3Dot(&e2, &q) / det);
}

float PickMesh(int order, Mesh3D* mesh, Matrix4 matrix) {
  void* vb = nullptr;
  void* ib = nullptr;
  if (!mesh || !Mesh3DLockVertexBuffer(mesh, LOCK_READONLY, &vb)) return -1.0f;
  if (!Mesh3DLockIndexBuffer(mesh, LOCK_READONLY, &ib)) {
    Mesh3DUnlockVertexBuffer(mesh);
    return -1.0f;
  }
  const uint8_t* vertices = static_cast<const uint8_t*>(vb);
  const uint16_t* indices = static_cast<const uint16_t*>(ib);
  const uint32_t stride = Mesh3DGetVertexSize(mesh), faces = Mesh3DGetNumFaces(mesh);
  float result = -1.0f;
  // Stops at the first triangle hit in index order, which need not be the nearest.
  for (uint32_t f = 0; f < faces && result == -1.0f; ++f) {
    const uint16_t* i = indices + 3 * f;
    const Vec3 a = Corner(vertices, stride, i[0], matrix);
    // Any order but 3 swaps the second and third corners, which turns the side that
    // IntersectTriangle accepts.
    const Vec3 b = Corner(vertices, stride, order == 3 ? i[1] : i[2], matrix);
    const Vec3 c = Corner(vertices, stride, order == 3 ? i[2] : i[1], matrix);
    result = IntersectTriangle(&a.x, &b.x, &c.x);
  }
  Mesh3DUnlockIndexBuffer(mesh);
  Mesh3DUnlockVertexBuffer(mesh);
  return result;
}

// Gives the first hit in tree order, a frame's own meshes before its children, with one matrix for
// the whole tree.
float PickFrameTree(XFrame* frame, Matrix4 matrix) {
  if (!frame) return -1.0f;
  for (XMeshContainer* c = frame->meshes; c; c = c->next) {
    const float d = PickMesh(2, c->mesh, matrix);
    if (d != -1.0f) return d;
  }
  for (XFrame* child = frame->firstChild; child; child = child->sibling) {
    const float d = PickFrameTree(child, matrix);
    if (d != -1.0f) return d;
  }
  return -1.0f;
}
