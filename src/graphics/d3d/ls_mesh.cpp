// LsMesh: allocation, drawing and the screen-quad helpers.
#include "graphics/d3d/ls_mesh.h"

#include <cstdlib>
#include <cstring>

#include "base/error_message.h"
#include "graphics/d3d/ls_context.h"
#include "graphics/d3d/texture_list.h"
#include "platform/clock.h"

namespace {

// Builds small meshes in memory and draws them through gLsContext's device, mostly as textured
// screen quads. CreateRHWLsMesh sets the format and counts, lets CreateLsMeshFVF allocate from
// them, then fills the vertices through the setters, which find each field by the vertex format.
// The UV, colour and move helpers later rewrite the same four vertices in place, and DrawLsMesh
// passes them to the device on each call. A mesh must be zeroed, as AllocLsMeshArray does, before
// its first create or release, since both free the pointers they find.
constexpr uint32_t kFvfXyzDiffuse = FVF_XYZ | FVF_DIFFUSE;                 // 0x42
constexpr uint32_t kFvfRhwDiffuse = FVF_XYZRHW | FVF_DIFFUSE;              // 0x44
constexpr uint32_t kFvfXyzNormalTex = FVF_XYZ | FVF_NORMAL | FVF_TEX1;     // 0x112
constexpr uint32_t kFvfXyzDiffuseTex = FVF_XYZ | FVF_DIFFUSE | FVF_TEX1;   // 0x142
constexpr uint32_t kFvfRhwDiffuseTex = FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX1;  // 0x144

// Copies bytes because vertices are raw memory with no float type or alignment promised.
void PutFloat(void* vertex, int offset, float value) { memcpy(static_cast<uint8_t*>(vertex) + offset, &value, 4); }

float GetFloat(const void* vertex, int offset) {
  float v;
  memcpy(&v, static_cast<const uint8_t*>(vertex) + offset, 4);
  return v;
}

uint8_t* Vertex(LsMesh* mesh, uint32_t i) { return mesh->vertices + static_cast<size_t>(i) * mesh->stride; }

// The screen quads' four vertices: top-left, bottom-left, bottom-right, top-right.
void SetQuadCorners(LsMesh* mesh, float x, float y, float w, float h) {
  const float xs[4] = {x, x, x + w, x + w}, ys[4] = {y, y + h, y + h, y};
  // Writes x and y only; depth, colour and texture coordinates stay as they were, which
  // MoveRHWLsMesh relies on.
  for (uint32_t i = 0; i < 4; i++) {
    PutFloat(Vertex(mesh, i), 0, xs[i]);
    PutFloat(Vertex(mesh, i), 4, ys[i]);
  }
}

// Progress of the running fade; with started at 0 the next running call begins a new one.
struct FadeState {
  int started;
  uint32_t lastMs;
  int32_t alpha;
};
FadeState gFade = {};

}  // namespace

LsMesh* AllocLsMeshArray(int32_t count) {
  if (count < 1) return nullptr;
  LsMesh* array = static_cast<LsMesh*>(calloc(static_cast<size_t>(count), sizeof(LsMesh)));
  if (!array) return nullptr;
  for (int32_t i = 0; i < count; i++) array[i].subsetCount = 1;
  return array;
}

// Pointers are cleared after freeing, so a second release frees nothing twice. Format, counts and
// list stay in the mesh.
void ReleaseLsMesh(LsMesh* mesh) {
  if (!mesh) return;
  free(mesh->vertices);
  free(mesh->indices);
  mesh->vertices = nullptr;
  mesh->indices = nullptr;
  // The texture ids must go back to the list before their array is freed, and subsetCount must
  // still match the array's length.
  if (mesh->textureIds && mesh->list)
    for (int32_t i = 0; i < mesh->subsetCount; i++) ReleaseTextureID(mesh->list, mesh->textureIds[i]);
  free(mesh->materials);
  free(mesh->textureIds);
  mesh->materials = nullptr;
  mesh->textureIds = nullptr;
  mesh->inUse = 0;
  mesh->visible = 0;
}

void FreeLsMeshArray(LsMesh** array, int32_t count) {
  if (!array || !*array) return;
  for (int32_t i = 0; i < count; i++) ReleaseLsMesh(&(*array)[i]);
  free(*array);
  *array = nullptr;
}

// Replaces both buffers with zeroed ones; on failure both pointers are null and the result is 0.
// Type, counts and stride must be set before the call.
int CreateLsMeshFVF(LsMesh* mesh) {
  // Indexed by primitive type, with entry 0 unused. Strips and fans get more room than they need:
  // a strip of 4 triangles uses 6 indices and gets 12.
  static const uint32_t kIndicesPer[7] = {0, 1, 2, 2, 3, 3, 3};
  if (!mesh || mesh->primitiveType < int32_t(PT_POINTLIST) || mesh->primitiveType > int32_t(PT_TRIANGLEFAN)) return 0;
  free(mesh->vertices);
  free(mesh->indices);
  const size_t indexCount = static_cast<size_t>(mesh->primitiveCount) * kIndicesPer[mesh->primitiveType];
  // The extra byte, like the extra index below, keeps the size above zero, so a null result always
  // means failure.
  mesh->vertices = static_cast<uint8_t*>(calloc(static_cast<size_t>(mesh->vertexCount) * mesh->stride + 1, 1));
  mesh->indices = static_cast<uint16_t*>(calloc(indexCount + 1, sizeof(uint16_t)));
  if (!mesh->vertices || !mesh->indices) {
    free(mesh->vertices);
    free(mesh->indices);
    mesh->vertices = nullptr;
    mesh->indices = nullptr;
    return 0;
  }
  return 1;
}

// lastTexture must be the texture really set in stage 0, or a needed change is skipped. Pass each
// result on to the next call.
Texture3D* DrawLsMesh(int useMaterial, LsMesh* mesh, Texture3D* lastTexture, const Matrix4* world) {
  if (!mesh || !mesh->visible) return lastTexture;
  Device3D* d = gLsContext.device;
  Device3DSetFVF(d, mesh->fvf);
  Device3DSetTransform(d, TS_WORLD, world);
  for (int32_t i = 0; i < mesh->subsetCount; i++) {
    if (useMaterial && mesh->materials) Device3DSetMaterial(d, &mesh->materials[i]);
    const int32_t id = mesh->textureIds ? mesh->textureIds[i] : -1;
    // An untextured subset clears the stage, so the previous mesh's texture does not show on it.
    if (id == -1) {
      Device3DSetTexture(d, 0, nullptr);
      lastTexture = nullptr;
    } else {
      Texture3D* t = GetTexturePtr(mesh->list, id);
      if (t != lastTexture) {
        Device3DSetTexture(d, 0, t);
        lastTexture = t;
      }
    }
    Device3DDrawIndexedPrimitiveUP(d, mesh->primitiveType, 0, mesh->vertexCount, mesh->primitiveCount, mesh->indices,
                                   FORMAT_INDEX16, mesh->vertices, mesh->stride);
  }
  return lastTexture;
}

int CreateRHWLsMesh(LsMesh* mesh, TextureList* list, float x, float y, float w, float h, float z,
                    const char* textureName) {
  // Gives back what an earlier use of the mesh held before its fields are overwritten.
  ReleaseLsMesh(mesh);
  mesh->inUse = 1;
  mesh->visible = 1;
  mesh->list = list;
  mesh->subsetCount = 1;
  mesh->primitiveType = PT_TRIANGLELIST;
  mesh->fvf = kFvfRhwDiffuseTex;
  // Position with rhw takes 16 bytes, colour 4 and texture coordinates 8.
  mesh->stride = 28;
  mesh->vertexCount = 6;  // room for six, four used
  mesh->primitiveCount = 2;
  mesh->materials = static_cast<Material3D*>(calloc(1, sizeof(Material3D)));
  mesh->textureIds = static_cast<int32_t*>(calloc(1, sizeof(int32_t)));
  if (!mesh->materials || !mesh->textureIds || !CreateLsMeshFVF(mesh)) {
    ReleaseLsMesh(mesh);
    return ErrorMessage("CreateRHWLsMesh", "CreateLsMeshFVF Error");
  }
  mesh->materials[0].diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  mesh->materials[0].ambient = {1.0f, 1.0f, 1.0f, 1.0f};
  mesh->textureIds[0] = textureName && list ? LoadTextureID(list, textureName) : -1;
  SetQuadCorners(mesh, x, y, w, h);
  for (uint32_t i = 0; i < 4; i++) {
    SetLsVertexXYZ(mesh->fvf, Vertex(mesh, i), GetFloat(Vertex(mesh, i), 0), GetFloat(Vertex(mesh, i), 4), z);
    // An rhw of 1 leaves the quad without perspective.
    SetLsVertexRHW(mesh->fvf, Vertex(mesh, i), 1.0f);
    SetLsVertexColor(mesh->fvf, Vertex(mesh, i), 0xFFFFFFFF);
  }
  static const uint16_t kStandard[6] = {0, 2, 1, 0, 3, 2}, kMirrored[6] = {0, 1, 2, 0, 2, 3};
  // The standard order runs clockwise on screen (top-left, bottom-right, bottom-left), the
  // mirrored one counter-clockwise, so culling treats the quad as front-facing under either
  // convention.
  memcpy(mesh->indices, gLsContext.winding ? kStandard : kMirrored, sizeof kStandard);
  return 1;
}

void SetRHWLsMeshUV(LsMesh* mesh, float textureWidth, float textureHeight, float left, float top, float right,
                    float bottom) {
  // A texture without size gives no coordinates to scale by.
  if (!mesh || !mesh->vertices || textureWidth <= 0.0f || textureHeight <= 0.0f) return;
  // Left and top are limited from below, right and bottom from above. On a texture 256 wide, left
  // 64 gives 0.25 and right 320 gives 1.
  const float uL = left / textureWidth > 0.0f ? left / textureWidth : 0.0f;
  const float vT = top / textureHeight > 0.0f ? top / textureHeight : 0.0f;
  const float uR = right / textureWidth < 1.0f ? right / textureWidth : 1.0f;
  const float vB = bottom / textureHeight < 1.0f ? bottom / textureHeight : 1.0f;
  const float us[4] = {uL, uL, uR, uR}, vs[4] = {vT, vB, vB, vT};
  for (uint32_t i = 0; i < 4; i++) SetLsVertexUV(mesh->fvf, Vertex(mesh, i), us[i], vs[i]);
}

void SetRHWLsMeshColor(LsMesh* mesh, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  if (!mesh || !mesh->vertices) return;
  // Channels are not masked and must be 0..255: alpha 128 with full red gives 0x80FF0000.
  const uint32_t colour = a << 24 | r << 16 | g << 8 | b;
  for (uint32_t i = 0; i < 4; i++) SetLsVertexColor(mesh->fvf, Vertex(mesh, i), colour);
}

void MoveRHWLsMesh(LsMesh* mesh, float x, float y) {
  if (!mesh || !mesh->vertices) return;
  // The size is not stored; it is read back as bottom-right minus top-left.
  const float w = GetFloat(Vertex(mesh, 2), 0) - GetFloat(Vertex(mesh, 0), 0);
  const float h = GetFloat(Vertex(mesh, 2), 4) - GetFloat(Vertex(mesh, 0), 4);
  SetQuadCorners(mesh, x, y, w, h);
}

// Call it repeatedly: the first running call stores the time and shows startAlpha, which later
// calls ignore. From 255 with step -50 the alpha goes 205, 155, 105, 55, 5, and the next step ends
// the fade.
int FadeRHWLsMesh(int run, LsMesh* mesh, int32_t step, int32_t startAlpha, uint32_t intervalMs) {
  if (!mesh) return 1;
  if (startAlpha < 0) startAlpha = 0;
  if (startAlpha > 255) startAlpha = 255;
  if (!run || !step) {
    SetRHWLsMeshColor(mesh, 0, 0, 0, startAlpha);
    return 1;
  }
  const uint32_t now = ClockMs();
  if (!gFade.started) {
    gFade = {1, now, startAlpha};
    SetRHWLsMeshColor(mesh, 0, 0, 0, startAlpha);
    return 0;
  }
  // Unsigned subtraction stays right when the millisecond clock wraps. A late call still makes one
  // step only.
  if (now - gFade.lastMs < intervalMs) return 0;
  gFade.lastMs = now;
  gFade.alpha += step;
  if (gFade.alpha >= 1 && gFade.alpha <= 254) {
    SetRHWLsMeshColor(mesh, 0, 0, 0, gFade.alpha);
    return 0;
  }
  // Clearing the state lets the next call start a new fade; the quad keeps the colour of its last
  // step.
  gFade = {};
  return 1;
}

// Position stands at offset 0 in all five formats; any other format is ignored so that no unknown
// layout is written to.
void SetLsVertexXYZ(uint32_t fvf, void* vertex, float x, float y, float z) {
  if (fvf != kFvfXyzDiffuse && fvf != kFvfRhwDiffuse && fvf != kFvfXyzNormalTex && fvf != kFvfXyzDiffuseTex &&
      fvf != kFvfRhwDiffuseTex)
    return;
  PutFloat(vertex, 0, x);
  PutFloat(vertex, 4, y);
  PutFloat(vertex, 8, z);
}

void SetLsVertexRHW(uint32_t fvf, void* vertex, float rhw) {
  if (fvf == kFvfRhwDiffuse || fvf == kFvfRhwDiffuseTex) PutFloat(vertex, 12, rhw);
}

// Colour follows the position: at 12 after x, y, z, or at 16 when rhw comes between.
void SetLsVertexColor(uint32_t fvf, void* vertex, uint32_t colour) {
  int offset = -1;
  if (fvf == kFvfXyzDiffuse || fvf == kFvfXyzDiffuseTex) offset = 12;
  if (fvf == kFvfRhwDiffuse || fvf == kFvfRhwDiffuseTex) offset = 16;
  if (offset >= 0) memcpy(static_cast<uint8_t*>(vertex) + offset, &colour, 4);
}

// Texture coordinates come last: 12 + 12 for the normal gives 24, 12 + 4 for the colour gives 16,
// and 16 + 4 with rhw gives 20.
void SetLsVertexUV(uint32_t fvf, void* vertex, float u, float v) {
  int offset = -1;
  if (fvf == kFvfXyzNormalTex) offset = 24;
  if (fvf == kFvfXyzDiffuseTex) offset = 16;
  if (fvf == kFvfRhwDiffuseTex) offset = 20;
  if (offset < 0) return;
  PutFloat(vertex, offset, u);
  PutFloat(vertex, offset + 4, v);
}
