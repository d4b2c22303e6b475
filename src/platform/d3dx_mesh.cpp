// Meshes in memory, drawn a subset at a time through the device's user-pointer draw.
#include "platform/d3dx_mesh.h"

#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <vector>

// Each face has three indices and one attribute, which names the subset that draws it. The arrays
// keep their size from creation on, so pointers from the lock functions hold until Mesh3DRelease.
struct Mesh3D {
  Device3D* device;
  uint32_t fvf, stride, vertexCount, faceCount;
  std::vector<uint8_t> vertices;
  std::vector<uint16_t> indices;
  std::vector<uint32_t> attributes;
};

int CreateMesh3DFVF(uint32_t faceCount, uint32_t vertexCount, uint32_t options, uint32_t fvf, Device3D* device,
                    Mesh3D** out) {
  (void)options;
  if (!out) return 0;
  *out = nullptr;
  const uint32_t stride = Fvf3DVertexSize(fvf);
  // Indices are 16-bit, hence the vertex limit. On refusal *out stays null.
  if (!device || !stride || faceCount == 0 || vertexCount == 0 || vertexCount > 65535 || faceCount > (1u << 24))
    return 0;
  Mesh3D* mesh = new Mesh3D{device, fvf, stride, vertexCount, faceCount, {}, {}, {}};
  // Zero filling puts every face in subset 0 with its corners at vertex 0 until the caller writes
  // the buffers.
  mesh->vertices.assign((size_t)vertexCount * stride, 0);
  mesh->indices.assign((size_t)faceCount * 3, 0);
  mesh->attributes.assign(faceCount, 0);
  *out = mesh;
  return 1;
}

void Mesh3DRelease(Mesh3D* mesh) { delete mesh; }
uint32_t Mesh3DGetFVF(const Mesh3D* mesh) { return mesh ? mesh->fvf : 0; }
uint32_t Mesh3DGetNumVertices(const Mesh3D* mesh) { return mesh ? mesh->vertexCount : 0; }
uint32_t Mesh3DGetNumFaces(const Mesh3D* mesh) { return mesh ? mesh->faceCount : 0; }
uint32_t Mesh3DGetVertexSize(const Mesh3D* mesh) { return mesh ? mesh->stride : 0; }

// Hands out the mesh's own storage, so writes take effect at once and unlocking only checks the
// pointer. The index and attribute buffers work the same way; the unnamed argument is ignored.
int Mesh3DLockVertexBuffer(Mesh3D* mesh, uint32_t, void** out) {
  if (!mesh || !out) return 0;
  *out = mesh->vertices.data();
  return 1;
}
int Mesh3DUnlockVertexBuffer(Mesh3D* mesh) { return mesh != nullptr; }
int Mesh3DLockIndexBuffer(Mesh3D* mesh, uint32_t, void** out) {
  if (!mesh || !out) return 0;
  *out = mesh->indices.data();
  return 1;
}
int Mesh3DUnlockIndexBuffer(Mesh3D* mesh) { return mesh != nullptr; }
int Mesh3DLockAttributeBuffer(Mesh3D* mesh, uint32_t, uint32_t** out) {
  if (!mesh || !out) return 0;
  *out = mesh->attributes.data();
  return 1;
}
int Mesh3DUnlockAttributeBuffer(Mesh3D* mesh) { return mesh != nullptr; }

int Mesh3DDrawSubset(Mesh3D* mesh, uint32_t subset) {
  if (!mesh) return 0;
  std::vector<uint16_t> list;
  for (uint32_t f = 0; f < mesh->faceCount; ++f)
    if (mesh->attributes[f] == subset) {
      const uint16_t* face = &mesh->indices[(size_t)f * 3];
      // An index past the vertices would make the draw read outside them: such a face is left out.
      if (face[0] >= mesh->vertexCount || face[1] >= mesh->vertexCount || face[2] >= mesh->vertexCount) continue;
      list.insert(list.end(), face, face + 3);
    }
  // A subset without drawable faces counts as success and leaves the device untouched.
  if (list.empty()) return 1;
  // The list keeps the original vertex numbers, so the whole vertex array goes with it.
  return Device3DSetFVF(mesh->device, mesh->fvf) &&
         Device3DDrawIndexedPrimitiveUP(mesh->device, PT_TRIANGLELIST, 0, mesh->vertexCount,
                                        (uint32_t)(list.size() / 3), list.data(), FORMAT_INDEX16,
                                        mesh->vertices.data(), mesh->stride);
}

// Starts from an inverted box so that the first vertex replaces both corners. The position must
// come first in each vertex.
int ComputeBoundingBox(const void* positions, uint32_t count, uint32_t stride, Vec3* min, Vec3* max) {
  if (!positions || !count || stride < sizeof(Vec3) || !min || !max) return 0;
  *min = {FLT_MAX, FLT_MAX, FLT_MAX};
  *max = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
  const uint8_t* p = static_cast<const uint8_t*>(positions);
  for (uint32_t i = 0; i < count; ++i, p += stride) {
    Vec3 v;
    // Copied out because a vertex address need not be aligned for float.
    std::memcpy(&v, p, sizeof v);
    if (v.x < min->x) min->x = v.x;
    if (v.y < min->y) min->y = v.y;
    if (v.z < min->z) min->z = v.z;
    if (v.x > max->x) max->x = v.x;
    if (v.y > max->y) max->y = v.y;
    if (v.z > max->z) max->z = v.z;
  }
  return 1;
}

// The array and its filenames must come from malloc, as both go back through free; a null filename
// is allowed.
void MeshMaterialsFree(MeshMaterial3D* materials, uint32_t count) {
  if (!materials) return;
  for (uint32_t i = 0; i < count; ++i) std::free(materials[i].textureFilename);
  std::free(materials);
}
