// The battle's layer mesh objects: a model, its meshes and the boxes of its entries.
#include "graphics/d3d/layer_mesh_object.h"

#include <new>

#include "graphics/d3d/ls_context.h"
#include "graphics/d3d/texture_list.h"
#include "platform/d3dx.h"

// Loads a layer mesh with its meshes, works out one bounding box per entry and passes draws on to
// the entry drawing code. Model, holders and boxes are allocated together in LoadLayerMeshObject
// and given up together in FreeLayerMeshObject, which nulls the pointers so that an object can be
// loaded again. Draw and box queries test those pointers, so an object without contents answers 0.
// The object must start with null pointers, since loading frees the old contents first.
LayerMeshObject gSpAttackModel = {nullptr, nullptr, nullptr};

int LoadLayerMeshObject(LayerMeshObject* object, const char* base) {
  FreeLayerMeshObject(object);
  object->model = new (std::nothrow) LayerMeshModel{};
  object->holders = new (std::nothrow) LayerMeshHolders{};
  if (!object->model || !object->holders) {
    FreeLayerMeshObject(object);
    return 1;
  }
  // From here FreeLayerMeshModel deletes the model itself. On the failure path above the flag is
  // still 0, and FreeLayerMeshObject deletes it instead.
  object->model->ownsSelf = 1;
  LayerMeshHeader header;
  DefaultLayerMeshHeader(&header);
  // The starting model is one group with one entry and no layers; GetEntryBox answers -1 for such
  // an entry.
  header.layersPerEntry = 0;
  BuildLayerMeshModel(object->model, &header);
  LoadLayerMeshModel(object->model, object->holders, &gTextureList, base);
  const LayerMeshModel* model = object->model;
  const int32_t count = model->groupCount * model->entriesPerGroup;
  if (count <= 0) return 1;
  object->boxes = new (std::nothrow) LayerMeshBox[count]();
  if (!object->boxes) return 1;
  Matrix4 view;
  // The boxes are worked out once, under the view at load time, so a billboard layer in a box's
  // parent chain keeps the orientation it had then.
  if (gLsContext.view) view = *gLsContext.view;
  else MatrixIdentity(&view);
  for (int32_t g = 0; g < model->groupCount; ++g)
    for (int32_t e = 0; e < model->entriesPerGroup; ++e) {
      LayerMeshBox& box = object->boxes[g * model->entriesPerGroup + e];
      // GetEntryBox returns the index of the box layer, and index 0 is a valid answer, hence the
      // comparison with -1.
      box.valid = GetEntryBox(LayerMeshEntryAt(model, g, e), view, box.corners) != -1;
    }
  return 1;
}

void FreeLayerMeshObject(LayerMeshObject* object) {
  if (object->holders) FreeLayerMeshList(object->holders);
  delete object->holders;
  // The object holds its model whether or not the model owns itself (the cut-in's does not): one
  // that does not is freed here, or it would be lost.
  if (object->model) {
    // Read before the call, because the model may no longer exist after it.
    const bool freesItself = object->model->ownsSelf != 0;
    FreeLayerMeshModel(object->model);
    if (!freesItself) delete object->model;
  }
  delete[] object->boxes;
  object->holders = nullptr;
  object->model = nullptr;
  object->boxes = nullptr;
}

int DrawLayerMeshObject(int drawMeshes, int32_t* signal, int32_t frame, int32_t group, int32_t entry,
                        Matrix4 entryMatrix, LayerMeshObject* object, double alphaScale) {
  if (!object->model || !object->holders) return 0;
  return DrawLayerMeshEntry(drawMeshes, signal, frame, LayerMeshEntryAt(object->model, group, entry), object->model,
                            object->holders, 0, 1.0f, entryMatrix, alphaScale);
}

int DrawLayerMeshObjectNoAmf(int drawMeshes, int32_t* signal, int32_t frame, int32_t group, int32_t entry,
                             Matrix4 entryMatrix, LayerMeshObject* object, double alphaScale) {
  if (!object->model || !object->holders) return 0;
  return DrawLayerMeshEntryNoAmf(drawMeshes, signal, frame, LayerMeshEntryAt(object->model, group, entry),
                                 object->model, object->holders, 0, 1.0f, entryMatrix, alphaScale);
}

int GetLayerMeshBox(LayerMeshObject* object, int32_t group, int32_t entry, const float** corners) {
  const LayerMeshModel* model = object->model;
  if (!model || !object->boxes || group < 0 || group >= model->groupCount || entry < 0 ||
      entry >= model->entriesPerGroup)
    return 0;
  // Entries lie group after group: with 3 entries per group, group 1, entry 2 is box 5.
  const LayerMeshBox& box = object->boxes[group * model->entriesPerGroup + entry];
  if (!box.valid) return 0;
  *corners = box.corners;
  return 1;
}
