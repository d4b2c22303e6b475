// X models: the frame tree read from X data (a loose ".x" file, a file's bytes from a pack, or the
// text made for a layer mesh's quad) with its mesh containers, materials, textures and matrix-key
// animations. Animation sets and animations are frames too. Drawing, animation and picking live in
// x_model_draw.h.
#pragma once
#include <cstddef>
#include <cstdint>

#include "graphics/d3d/texture_list.h"
#include "platform/d3dx_mesh.h"

struct LayerMeshHolder;

struct XMatrixKey {
  uint32_t time;
  Matrix4 matrix;
};

struct XMeshContainer {
  Mesh3D* mesh;               // the mesh drawn
  Material3D* materials;      // owned, materialCount
  TextureList* textureList;   // where its textures were loaded
  int32_t* textureIds;        // owned, one per material; -1 = none
  uint32_t subsetCount;       // subsets drawn (0 for a mesh without materials)
  uint32_t materialCount;
  XMeshContainer* next;       // next container of the same frame
  char* name;                 // owned; null when the mesh has no name
  // Skinned meshes only (drawn without bone matrices):
  uint32_t boneCount;
  SkinBone3D* bones;              // owned: names, offsets and weights
  const Matrix4** boneMatrices;   // owned, per bone its frame's combined matrix; null when no frame has its name
  Matrix4* boneOffsetMatrices;    // owned, per bone
  uint32_t maxFaceInfluences;     // bones that move the corners of one face, at most
  uint32_t* subsetMaterials;      // owned, per subset the material it draws with (the materials the
                                  // faces use, in order); null: subset i draws material i
};

struct XFrame {
  XMeshContainer* meshes;  // first mesh container
  Matrix4 local;           // the frame's transform (replaced by animation keys)
  Matrix4 post;            // multiplied after the parent (identity as loaded)
  Matrix4 initial;         // the transform as loaded
  Matrix4 combined;        // local x parent's combined x post, computed when animating
  XMatrixKey* keys;        // an animation's matrix keys (owned)
  uint32_t keyCount;
  XFrame* nextAnimation;   // next animation of the model
  XFrame* target;          // the frame whose local matrix this animation drives
  XFrame* sibling;
  XFrame* firstChild;
  char* name;              // owned; null when the object has no name
};

struct XModel {
  XFrame* root;        // owned
  XFrame* animations;  // first animation; the list goes on through nextAnimation
  float centre[3];     // 0 after loading
  float radius;        // 1.0 when made, 0 after loading
};

// Results of LoadXFileHierarchy besides 0 (success) and 1 (no data).
constexpr int kXLoadFail = (int)0x80004005;         // data that are not a model
constexpr int kXLoadOutOfMemory = (int)0x8007000E;
constexpr int kXLoadInvalidArg = (int)0x80070057;   // an animation that names a second or unknown target

// Loads X data into the holder (its texture list set to `list`, any model it held destroyed first).
// fromFile: data is a game path read from the loose file; else data points at `size` bytes of X data
// in memory (size 0: NUL-terminated text, measured with strlen). Textures named by the materials load
// into the list through LoadTextureID (gLsContext's data path + name). 0 on success, a negative result
// on failure (the holder then keeps no model), 1 when data is null.
int LoadXFileHierarchy(LayerMeshHolder* holder, int fromFile, TextureList* list, const void* data, size_t size);

XFrame* NewXFrame();                 // every pointer 0, the three matrices identity; null without memory
void DestroyXFrame(XFrame* frame);   // name, containers, children, siblings and keys
void DestroyXMeshContainer(XMeshContainer* container);  // releases its texture indexes; then the next one
void DestroyXModel(XModel* model);
// The frame of that name (exact), depth first: the frame, its first child's subtree, then its siblings'.
XFrame* FindXFrame(XFrame* frame, const char* name);
