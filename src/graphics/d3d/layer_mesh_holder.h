// Mesh holders of layer meshes: one loaded X model per distinct mesh name of a model, and the
// loading of a layer mesh file pair with its meshes and flip-book sprites.
#pragma once
#include <cstdint>

#include "graphics/d3d/layer_mesh_model.h"
#include "graphics/d3d/texture_list.h"

struct XModel;  // the X-file loader's frame tree

struct LayerMeshHolder {
  XModel* model;      // null: nothing loaded (draws nothing)
  TextureList* list;  // where the model's textures were loaded
};

struct LayerMeshHolders {
  int32_t count;
  LayerMeshHolder* items;  // owned
};

// Destroys every holder's model (its frames, meshes and texture references) and the array.
void FreeLayerMeshList(LayerMeshHolders* holders);
// The whole file pair at base (no extension) with every mesh loaded from base's folder.
void LoadLayerMeshModel(LayerMeshModel* model, LayerMeshHolders* holders, TextureList* list, const char* base);
// The file pair only; meshes are added later with AddLayerMeshAll.
void LoadLayerMeshData(LayerMeshModel* model, LayerMeshHolders* holders, const char* base);
// One holder per distinct meshName of the used mesh layers (kind below 255) of the whole model.
void LoadLayerMesh(LayerMeshModel* model, LayerMeshHolders* holders, TextureList* list, const char* folder);
// The meshes and sprites of one entry and of the entries nested in it.
void AddLayerMeshAll(int32_t group, int32_t entry, LayerMeshModel* model, LayerMeshHolders* holders,
                     TextureList* list, const char* folder);
