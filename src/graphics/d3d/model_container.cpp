// Model containers: meshes and their shared textures.
#include "graphics/d3d/model_container.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/error_message.h"
#include "base/file_access.h"
#include "base/heap_block.h"
#include "graphics/d3d/dx_device.h"
#include "platform/d3dx.h"

namespace {

// The copy includes the terminating zero, which `length` does not count. `length` is set even when
// the allocation fails and null is returned.
char* CopyName(const char* name, uint32_t* length) {
  *length = (uint32_t)std::strlen(name);
  char* copy = static_cast<char*>(std::malloc(*length + 1));
  if (copy) std::memcpy(copy, name, *length + 1);
  return copy;
}

// Folds only the letters a to z, byte by byte. Both names must have at least `length` bytes, which
// TextureLoad ensures by comparing the lengths first.
bool SameNameIgnoringCase(const char* a, const char* b, uint32_t length) {
  for (uint32_t i = 0; i < length; ++i) {
    unsigned char ca = (unsigned char)a[i], cb = (unsigned char)b[i];
    if (ca >= 'a' && ca <= 'z') ca -= 32;
    if (cb >= 'a' && cb <= 'z') cb -= 32;
    if (ca != cb) return false;
  }
  return true;
}

// The file's bytes through the loader, else the loose file.
bool ReadModelFile(const char* name, ModelLoader loader, uint8_t** data, uint32_t* size) {
  *data = nullptr;
  *size = 0;
  // A given loader has the last word: when it fails, the loose file is not tried.
  if (loader) {
    if (loader(name, data, size) && *data) return true;
    FreeBuffer(*data);
    return false;
  }
  return FileReadAll(name, data, size) != 0;
}

// Grows the pointer array by one slot. When realloc fails, the old array and the count stay valid
// and the item still belongs to the caller.
template <class T>
bool Append(T*** array, uint32_t* count, T* item) {
  T** grown = static_cast<T**>(std::realloc(*array, (*count + 1) * sizeof(T*)));
  if (!grown) return false;
  grown[(*count)++] = item;
  *array = grown;
  return true;
}

// Frees the array of texture pointers but not the textures, which belong to the container and may
// be shared by several meshes. Null is accepted because a container may hold empty slots.
void FreeMesh(ModelMesh* mesh) {
  if (!mesh) return;
  std::free(mesh->name);
  Mesh3DRelease(mesh->mesh);
  std::free(mesh->materials);
  std::free(mesh->textures);
  std::free(mesh);
}

}  // namespace

// Must run before any other use of the container, since the loads pass its pointers to realloc. It
// frees nothing, so a filled container has to go through ModelRelease instead.
void ModelInit(ModelContainer* model) { std::memset(model, 0, sizeof *model); }

// Texture pointers handed out by TextureLoad are invalid after this. The closing ModelInit also
// resets useMaterial and the material, and makes a second release harmless.
void ModelRelease(ModelContainer* model) {
  for (uint32_t i = 0; i < model->textureCount; ++i) {
    std::free(model->textures[i]->name);
    Texture3DRelease(model->textures[i]->texture);
    std::free(model->textures[i]);
  }
  std::free(model->textures);
  for (uint32_t i = 0; i < model->meshCount; ++i) FreeMesh(model->meshes[i]);
  std::free(model->meshes);
  ModelInit(model);
}

void ModelDestroy(ModelContainer* model) { ModelRelease(model); }

// The whole name is the cache key, folder included, so the same file reached by two spellings of
// its path is loaded twice. The caller borrows the texture and must not release it. `*texture` is
// written only on success, and a null or empty name returns 0 without a box.
int TextureLoad(ModelContainer* model, const char* name, Texture3D** texture, ModelLoader loader) {
  if (!name || !*name) return 0;
  const uint32_t length = (uint32_t)std::strlen(name);
  for (uint32_t i = 0; i < model->textureCount; ++i) {
    const ModelTexture* entry = model->textures[i];
    if (entry->nameLength == length && SameNameIgnoringCase(entry->name, name, length)) {
      *texture = entry->texture;
      return 1;
    }
  }
  // Zeroed, so that the failure path finds null in every field the chain below did not reach.
  ModelTexture* entry = static_cast<ModelTexture*>(std::calloc(1, sizeof(ModelTexture)));
  uint8_t* data = nullptr;
  uint32_t size = 0;
  bool ok = entry && (entry->name = CopyName(name, &entry->nameLength)) != nullptr &&
            ReadModelFile(name, loader, &data, &size) &&
            CreateTexture3DFromFileInMemory(gD3DDevice, data, size, &entry->texture);
  FreeBuffer(data);
  // Appending comes last, so the container never holds a half-loaded entry and the failure path
  // can free this one outright.
  ok = ok && Append(&model->textures, &model->textureCount, entry);
  if (!ok) {
    if (entry) {
      std::free(entry->name);
      Texture3DRelease(entry->texture);
      std::free(entry);
    }
    return ErrorMessage("TextureLoad", "指定されたテクスチャーが見つかりませんでした。\n%s", name);
  }
  *texture = entry->texture;
  return 1;
}

// Reads the vertices back from the mesh, stepping by the size its vertex format gives. The box and
// corners are changed only when the computation succeeds.
int MeshBounds(ModelMesh* mesh) {
  void* vertices = nullptr;
  if (!mesh || !mesh->mesh || !Mesh3DLockVertexBuffer(mesh->mesh, LOCK_READONLY, &vertices)) return 0;
  Vec3 min, max;
  const int ok = ComputeBoundingBox(vertices, Mesh3DGetNumVertices(mesh->mesh),
                                    Fvf3DVertexSize(Mesh3DGetFVF(mesh->mesh)), &min, &max);
  Mesh3DUnlockVertexBuffer(mesh->mesh);
  if (!ok) return 0;
  mesh->minX = min.x, mesh->minY = min.y, mesh->minZ = min.z;
  mesh->maxX = max.x, mesh->maxY = max.y, mesh->maxZ = max.z;
  // For example k = 5 has bits 2 and 0 set, which gives (min.x, max.y, min.z).
  for (int k = 0; k < 8; ++k)
    mesh->corners[k] = {k & 4 ? min.x : max.x, k & 2 ? min.y : max.y, k & 1 ? min.z : max.z};
  return 1;
}

// Builds the mesh outside the container and appends it only when everything has loaded. On failure
// the mesh is freed, but textures already loaded for it stay in the container's cache until
// ModelRelease.
int MeshLoad(ModelContainer* model, const char* path, ModelLoader loader) {
  if (!path || !*path) return 0;
  ModelMesh* mesh = static_cast<ModelMesh*>(std::calloc(1, sizeof(ModelMesh)));
  MeshMaterial3D* materials = nullptr;
  uint32_t materialCount = 0;
  uint8_t* data = nullptr;
  uint32_t size = 0;
  bool ok = mesh && (mesh->name = CopyName(path, &mesh->nameLength)) != nullptr &&
            ReadModelFile(path, loader, &data, &size) &&
            LoadMeshFromXInMemory(data, size, MESH_SYSTEMMEM, gD3DDevice, &materials, &materialCount, &mesh->mesh);
  FreeBuffer(data);
  if (ok) {
    mesh->subsetCount = materialCount;
    mesh->materials = static_cast<Material3D*>(std::calloc(materialCount, sizeof(Material3D)));
    mesh->textures = static_cast<Texture3D**>(std::calloc(materialCount, sizeof(Texture3D*)));
    ok = mesh->materials && mesh->textures && MeshBounds(mesh);
  }
  // The textures are named relative to the mesh's folder.
  const char* slash = std::strrchr(path, '\\');
  // The backslash is kept: "a\b\c.x" gives "a\b\", and a texture "d.bmp" is then looked up as
  // "a\b\d.bmp". A path without a backslash gives an empty folder.
  const std::string folder(path, slash ? (size_t)(slash - path + 1) : 0);
  for (uint32_t i = 0; ok && i < materialCount; ++i) {
    mesh->materials[i] = materials[i].material;
    // X files carry no ambient colour, so the diffuse one stands in for it.
    mesh->materials[i].ambient = mesh->materials[i].diffuse;
    if (materials[i].textureFilename)
      ok = TextureLoad(model, (folder + materials[i].textureFilename).c_str(), &mesh->textures[i], loader) != 0;
  }
  // From here the container owns the mesh, so no step that can fail may follow.
  ok = ok && ModelAddMesh(model, mesh);
  if (!ok) {
    // The names live in the material array and must be collected before it is freed.
    std::string textures;
    for (uint32_t i = 0; i < materialCount; ++i)
      if (materials[i].textureFilename) textures += std::string(materials[i].textureFilename) + "\n";
    MeshMaterialsFree(materials, materialCount);
    FreeMesh(mesh);
    return ErrorMessage("MeshLoad",
                        "指定されたメッシュファイルに異常があります。\n以下の可能性がありますので御確認ください。\n"
                        "・ファイルが見つからない。\n・ファイルが壊れている。\n・テクスチャーファイルが欠落している。\n"
                        "・メッシュファイル\n%s\n・テクスチャーファイル\n%s",
                        path, textures.c_str());
  }
  MeshMaterialsFree(materials, materialCount);
  return 1;
}

// On 0 the mesh was not taken over and the caller still has to free it.
int ModelAddMesh(ModelContainer* model, ModelMesh* mesh) { return Append(&model->meshes, &model->meshCount, mesh); }

// Stops at the first failing call, leaving the earlier subsets drawn.
int ModelDrawMesh(ModelContainer* model, uint32_t meshIndex) {
  if (meshIndex >= model->meshCount || !model->meshes[meshIndex]) return 0;
  ModelMesh* mesh = model->meshes[meshIndex];
  for (uint32_t i = 0; i < mesh->subsetCount; ++i) {
    // The container's material replaces only the subset's material; the texture is still the
    // subset's own. A null texture is set as well, so that an untextured subset does not show the
    // previous one's.
    const Material3D* material = model->useMaterial ? &model->material : &mesh->materials[i];
    if (!Device3DSetMaterial(gD3DDevice, material) || !Device3DSetTexture(gD3DDevice, 0, mesh->textures[i]) ||
        !Mesh3DDrawSubset(mesh->mesh, i))
      return 0;
  }
  return 1;
}
