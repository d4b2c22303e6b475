// ModelContainer: the ".x" meshes of one battle object with their materials, and a cache of the
// textures they name (names compared ignoring case). An optional loader yields a file's bytes (from
// an archive, say); without one, files are read as loose files.
#pragma once
#include <cstdint>

#include "platform/d3dx_mesh.h"
#include "platform/device3d.h"

// Yields a heap block with the file's contents (freed by the caller); 1/0.
using ModelLoader = int (*)(const char* name, uint8_t** data, uint32_t* size);

struct ModelTexture {
  uint32_t nameLength;
  char* name;          // owned
  Texture3D* texture;  // owned
};

struct ModelMesh {
  uint32_t nameLength;
  char* name;  // the path it was loaded from (owned)
  Mesh3D* mesh;  // owned
  uint32_t subsetCount;
  Material3D* materials;  // owned, ambient = diffuse
  Texture3D** textures;   // owned array of textures borrowed from the container; null = untextured
  float minX, minY, minZ, maxX, maxY, maxZ;
  // Corner k: x = max when bit 2 of k is 0 else min; y by bit 1; z by bit 0 (0 all maxima, 7 all minima).
  Vec3 corners[8];
};

struct ModelContainer {
  uint32_t textureCount;
  ModelTexture** textures;
  uint32_t meshCount;
  ModelMesh** meshes;
  uint32_t useMaterial;  // 1: `material` serves every subset
  Material3D material;
};

void ModelInit(ModelContainer* model);
// Frees every texture entry and every mesh and both arrays; the container is empty again.
void ModelRelease(ModelContainer* model);
void ModelDestroy(ModelContainer* model);  // ModelRelease
// The cached texture of that name, else a new entry loaded through the loader or from the file.
// A failure shows the "TextureLoad" box.
int TextureLoad(ModelContainer* model, const char* name, Texture3D** texture, ModelLoader loader);
// Loads an X file with its materials and textures (from the mesh's folder) and appends it. A
// failure shows the "MeshLoad" box naming the mesh and its texture files.
int MeshLoad(ModelContainer* model, const char* path, ModelLoader loader);
// Appends (the container owns it then); a null mesh keeps an empty slot, which draws nothing (0).
int ModelAddMesh(ModelContainer* model, ModelMesh* mesh);
// Draws every subset of the mesh with its material and texture on gD3DDevice.
int ModelDrawMesh(ModelContainer* model, uint32_t meshIndex);
// The mesh's bounding box and its eight corners.
int MeshBounds(ModelMesh* mesh);
