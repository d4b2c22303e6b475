// LayerMeshObject: a layer mesh with its loaded meshes and the bounding boxes of its entries, the
// battle's model object (sky box, buildings, effects, the special-attack cut-in).
#pragma once
#include <cstdint>

#include "graphics/d3d/layer_mesh_draw.h"

struct LayerMeshBox {
  uint32_t valid;
  float corners[24];  // 8 corners in world space
};

struct LayerMeshObject {
  LayerMeshModel* model;      // owned
  LayerMeshBox* boxes;        // owned, group x entriesPerGroup + entry
  LayerMeshHolders* holders;  // owned
};

extern LayerMeshObject gSpAttackModel;  // the special-attack cut-in; all null at start

// Loads base + ".agb"/".gad" and its meshes (with gTextureList), then the boxes of every entry at
// frame 0 under gLsContext's view. 1.
int LoadLayerMeshObject(LayerMeshObject* object, const char* base);
void FreeLayerMeshObject(LayerMeshObject* object);
// DrawLayerMeshEntry (lightForce 0, alpha 1) of the object's entry; 0 without model or holders.
int DrawLayerMeshObject(int drawMeshes, int32_t* signal, int32_t frame, int32_t group, int32_t entry,
                        Matrix4 entryMatrix, LayerMeshObject* object, double alphaScale);
int DrawLayerMeshObjectNoAmf(int drawMeshes, int32_t* signal, int32_t frame, int32_t group, int32_t entry,
                             Matrix4 entryMatrix, LayerMeshObject* object, double alphaScale);
// 1 and *corners pointing at the box's 24 floats when the box is valid, else 0.
int GetLayerMeshBox(LayerMeshObject* object, int32_t group, int32_t entry, const float** corners);
