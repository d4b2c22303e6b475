/*
 * These functions fill a mesh's attribute, vertex and index buffers from the caller's arrays. Each
 * one checks its arguments, locks one buffer, writes no more than the mesh has room for and
 * unlocks. They return nothing, so a null argument or a failed lock leaves the mesh as it was
 * without a sign to the caller.
 */
#include "graphics/d3d/mesh_buffers.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes of a vertex by the layout bits the battle's meshes use.
uint32_t VertexBytes(uint32_t fvf) {
  // Counted in four-byte units, the packed diffuse colour being one: position, normal and one
  // texture pair give 3 + 3 + 2 = 8 units, 32 bytes.
  uint32_t floats = 0;
  if ((fvf & FVF_POSITION_MASK) == FVF_XYZ) floats += 3;
  if ((fvf & FVF_POSITION_MASK) == FVF_XYZRHW) floats += 4;
  if (fvf & FVF_NORMAL) floats += 3;
  if (fvf & FVF_DIFFUSE) floats += 1;
  if ((fvf & FVF_TEXCOUNT_MASK) == FVF_TEX1) floats += 2;
  if ((fvf & FVF_TEXCOUNT_MASK) == FVF_TEX2) floats += 4;
  return 4 * floats;
}

}  // namespace

void MeshSetAttributes(Mesh3D* mesh, const int32_t* subsetEnds, int32_t count) {
  uint32_t* attributes = nullptr;
  if (!mesh || !subsetEnds || !Mesh3DLockAttributeBuffer(mesh, LOCK_DISCARD, &attributes)) return;
  const int64_t faces = Mesh3DGetNumFaces(mesh);
  for (int32_t i = 1; i < count; ++i) {
    // Clamping both ends keeps the writes inside the buffer, and a range whose end is not past its
    // start writes nothing. Ends {0, 4, 10} give faces 0 to 3 attribute 1 and faces 4 to 9
    // attribute 2.
    const int64_t from = std::clamp<int64_t>(subsetEnds[i - 1], 0, faces);
    const int64_t to = std::clamp<int64_t>(subsetEnds[i], 0, faces);
    for (int64_t f = from; f < to; ++f) attributes[f] = (uint32_t)i;
  }
  Mesh3DUnlockAttributeBuffer(mesh);
}

void MeshSetVertices(Mesh3D* mesh, const void* vertices, int32_t count) {
  void* bits = nullptr;
  if (!mesh || !vertices || count <= 0 || !Mesh3DLockVertexBuffer(mesh, LOCK_DISCARD, &bits)) return;
  // The buffer's own vertex size bounds the copy, whatever the layout sum says.
  const uint32_t bytes = std::min(VertexBytes(Mesh3DGetFVF(mesh)), Mesh3DGetVertexSize(mesh));
  const uint32_t n = std::min<uint32_t>((uint32_t)count, Mesh3DGetNumVertices(mesh));
  std::memcpy(bits, vertices, (size_t)n * bytes);
  Mesh3DUnlockVertexBuffer(mesh);
}

void MeshSetQuadIndices(Mesh3D* mesh, const uint16_t* const* quads, int32_t count) {
  void* bits = nullptr;
  if (!mesh || !quads || count <= 0 || !Mesh3DLockIndexBuffer(mesh, LOCK_DISCARD, &bits)) return;
  uint16_t* out = static_cast<uint16_t*>(bits);
  // Two faces per quad: a mesh of 7 faces takes 3 quads and its last face is not written.
  const int64_t quadsThatFit = Mesh3DGetNumFaces(mesh) / 2;
  for (int64_t q = 0; q < std::min<int64_t>(count, quadsThatFit); ++q, out += 6) {
    const uint16_t* quad = quads[q];
    const uint16_t six[6] = {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]};
    std::memcpy(out, six, sizeof six);
  }
  Mesh3DUnlockIndexBuffer(mesh);
}
