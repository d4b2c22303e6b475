// LoadXFileHierarchy: X data into a model of frames, mesh containers and matrix-key animations.
#include <cstdlib>
#include <cstring>
#include <new>
#include <algorithm>
#include <set>

#include "base/file_access.h"
#include "graphics/d3d/layer_mesh_holder.h"
#include "graphics/d3d/ls_context.h"
#include "graphics/d3d/x_model.h"
#include "platform/d3dx.h"
#include "platform/xfile_data.h"

namespace {

// Parses X data and builds an XModel from it. LoadXFileHierarchy hands each top-level object to
// Loader::Load, which recurses through frames and hangs meshes and animations below the root.
// Bones are linked to frames only once the whole tree stands, since a mesh may name a frame that
// comes later. New frames join the tree at once, so destroying the model after an error also frees
// what was half built. The holder receives the model only on success.
constexpr uint32_t kMatrixKeys = 4;  // the only animation key type a model plays

// Gives null for an empty name; FindXFrame passes over frames whose name is null.
char* CopyName(const std::string& name) {
  if (name.empty()) return nullptr;
  char* out = static_cast<char*>(std::malloc(name.size() + 1));
  if (out) std::memcpy(out, name.c_str(), name.size() + 1);
  return out;
}

// The first child, or right after the first child when there is one already.
void AddChild(XFrame* parent, XFrame* child) {
  // Adding A, B and C gives the order A, C, B: the first child never moves and no walk to the end
  // is needed.
  if (!parent->firstChild) {
    parent->firstChild = child;
    return;
  }
  child->sibling = parent->firstChild->sibling;
  parent->firstChild->sibling = child;
}

// Borrows the parsed file, the model and the texture list, and frees none of them. Its methods
// return 0 or one of the kXLoad codes.
class Loader {
 public:
  Loader(const XDataFile* file, XModel* model, TextureList* list) : file_(file), model_(model), list_(list) {}

  // The object's type picks the case. An unknown type gives 0, so it is passed over together with
  // its children.
  int Load(const XDataObject& o, XFrame* parent) {
    if (o.type == "Mesh") return LoadMesh(o, parent);
    if (o.type == "FrameTransformMatrix") {
      XDataReader r(&o);
      Matrix4 m;
      if (!r.Floats(&m._11, 16)) return kXLoadFail;
      // initial keeps the loaded transform, because animation keys later overwrite local.
      parent->local = parent->initial = m;
      return 0;
    }
    if (o.type == "Frame") {
      XFrame* frame = NewFrame(o, parent);
      if (!frame) return kXLoadOutOfMemory;
      for (const XDataObject& c : o.children) {
        if (c.IsReference()) continue;
        if (int r = Load(c, frame)) return r;
      }
      return 0;
    }
    if (o.type == "AnimationSet") {
      XFrame* set = NewFrame(o, parent);
      if (!set) return kXLoadOutOfMemory;
      // A failing animation ends its set but not the load: the code is dropped and the animations
      // read before it stay.
      for (const XDataObject& c : o.children)
        if (c.type == "Animation" && LoadAnimation(c, set) != 0) break;
      return 0;
    }
    if (o.type == "Animation") {
      LoadAnimation(o, parent);
      return 0;
    }
    return 0;  // a template the model does not use
  }

 private:
  XFrame* NewFrame(const XDataObject& o, XFrame* parent) {
    XFrame* frame = NewXFrame();
    if (!frame) return nullptr;
    frame->name = CopyName(o.name);
    AddChild(parent, frame);
    return frame;
  }

  int LoadAnimation(const XDataObject& o, XFrame* parent) {
    XFrame* animation = NewFrame(o, parent);
    if (!animation) return kXLoadOutOfMemory;
    // Listed before its children are read, so the list runs in reverse order of reading and an
    // animation that fails below stays in it. AnimateXModel passes over those without keys or
    // target.
    animation->nextAnimation = model_->animations;
    model_->animations = animation;
    bool keysRead = false;
    for (const XDataObject& c : o.children) {
      if (c.IsReference()) {
        // The search sees only what has been read so far, so the target frame must come before the
        // animation in the data.
        XFrame* target = FindXFrame(model_->root, c.name.c_str());
        if (animation->target || !target) return kXLoadInvalidArg;
        animation->target = target;
      } else if (c.type == "Frame") {
        if (int r = Load(c, animation)) return r;
      } else if (c.type == "AnimationKey") {
        // A second key block is refused whatever its type.
        if (keysRead) return kXLoadInvalidArg;
        keysRead = true;
        if (int r = ReadKeys(c, animation)) return r;
      }
    }
    return 0;
  }

  static int ReadKeys(const XDataObject& o, XFrame* animation) {
    XDataReader r(&o);
    uint32_t type, count;
    if (!r.UInt(&type) || type != kMatrixKeys) return kXLoadInvalidArg;
    // One key takes 18 values: its time, the number 16, and the 16 floats of the matrix.
    if (!r.Count(&count, 18)) return kXLoadFail;
    // At least one element is asked for, because calloc of nothing may return null and would look
    // like a lack of memory.
    XMatrixKey* keys = static_cast<XMatrixKey*>(std::calloc(count ? count : 1, sizeof(XMatrixKey)));
    if (!keys) return kXLoadOutOfMemory;
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t values;
      if (!r.UInt(&keys[i].time) || !r.UInt(&values) || values != 16 || !r.Floats(&keys[i].matrix._11, 16)) {
        std::free(keys);
        return kXLoadFail;
      }
    }
    // Handed over only when every key has been read, so keys and keyCount agree.
    animation->keys = keys;
    animation->keyCount = count;
    return 0;
  }

  int LoadMesh(const XDataObject& o, XFrame* parent) {
    XMeshContainer* c = static_cast<XMeshContainer*>(std::calloc(1, sizeof(XMeshContainer)));
    if (!c) return kXLoadOutOfMemory;
    // Set before filling, because DestroyXMeshContainer needs the list to give back the textures
    // of a container that fails halfway.
    c->textureList = list_;
    int result = FillMesh(o, c);
    if (result != 0) {
      DestroyXMeshContainer(c);
      return result;
    }
    // Put in front, so a frame's containers run in reverse order of loading.
    c->next = parent->meshes;
    parent->meshes = c;
    return 0;
  }

  int FillMesh(const XDataObject& o, XMeshContainer* c) {
    c->name = CopyName(o.name);
    MeshMaterial3D* materials = nullptr;
    uint32_t materialCount = 0;
    std::vector<SkinBone3D> bones;
    if (!LoadMeshFromXData(file_, &o, MESH_SYSTEMMEM, gLsContext.device, &materials, &materialCount, &bones,
                           &c->mesh))
      return kXLoadFail;
    // Without bones, subset i draws material i; Skin replaces this count for a skinned mesh.
    c->subsetCount = materialCount;
    int result = bones.empty() ? 0 : Skin(c, &bones);
    if (result == 0) result = Materials(c, materials, materialCount);
    // Runs on failure too; Materials has by then copied the values it keeps and loaded the
    // textures by name.
    MeshMaterialsFree(materials, materialCount);
    return result;
  }

  // A skinned mesh keeps its bones; its subsets become the mesh's bone combinations, one per
  // material the faces use, in material order (the faces renumbered to them). Each subset keeps the
  // material it stands for: with a material no face uses, subset and material numbers part.
  static int Skin(XMeshContainer* c, std::vector<SkinBone3D>* bones) {
    const uint32_t n = (uint32_t)bones->size();
    c->bones = new (std::nothrow) SkinBone3D[n];
    c->boneMatrices = static_cast<const Matrix4**>(std::calloc(n, sizeof(Matrix4*)));
    c->boneOffsetMatrices = static_cast<Matrix4*>(std::calloc(n, sizeof(Matrix4)));
    if (!c->bones || !c->boneMatrices || !c->boneOffsetMatrices) return kXLoadOutOfMemory;
    c->boneCount = n;
    for (uint32_t i = 0; i < n; ++i) {
      // The offset is copied first, since the next line moves the bone out of the vector.
      c->boneOffsetMatrices[i] = (*bones)[i].offset;
      c->bones[i] = std::move((*bones)[i]);
    }
    uint32_t* attributes;
    const uint32_t faces = Mesh3DGetNumFaces(c->mesh);
    if (!Mesh3DLockAttributeBuffer(c->mesh, 0, &attributes)) return kXLoadFail;
    // The set is sorted and must be complete before any face is renumbered. Faces with materials
    // 0, 3, 3, 5 give {0, 3, 5}, the faces become 0, 1, 1, 2, and subsetMaterials holds 0, 3, 5,
    // so subset 1 draws with material 3.
    std::set<uint32_t> used(attributes, attributes + faces);
    for (uint32_t f = 0; f < faces; ++f) attributes[f] = (uint32_t)std::distance(used.begin(), used.find(attributes[f]));
    Mesh3DUnlockAttributeBuffer(c->mesh);
    c->subsetMaterials = static_cast<uint32_t*>(std::calloc(used.size() ? used.size() : 1, sizeof(uint32_t)));
    if (!c->subsetMaterials) return kXLoadOutOfMemory;
    std::copy(used.begin(), used.end(), c->subsetMaterials);
    c->subsetCount = (uint32_t)used.size();
    // The most bones that weigh on any one vertex bounds what a face needs.
    std::vector<uint32_t> influences;
    // Each listing of a vertex by a bone adds one to its count: if three bones each list vertex 7
    // once, the maximum is at least 3.
    for (uint32_t i = 0; i < n; ++i)
      for (uint32_t v : c->bones[i].vertices) {
        if (v >= influences.size()) influences.resize(v + 1, 0);
        c->maxFaceInfluences = std::max(c->maxFaceInfluences, ++influences[v]);
      }
    return 0;
  }

  int Materials(XMeshContainer* c, const MeshMaterial3D* materials, uint32_t count) {
    // A mesh without materials still gets one entry, the grey default below.
    const uint32_t n = count ? count : 1;
    c->materials = static_cast<Material3D*>(std::calloc(n, sizeof(Material3D)));
    c->textureIds = static_cast<int32_t*>(std::malloc(n * sizeof(int32_t)));
    if (!c->materials || !c->textureIds) return kXLoadOutOfMemory;
    // Stays 0 until both arrays exist, so after a failure above DestroyXMeshContainer reads no
    // unset texture index.
    c->materialCount = n;
    for (uint32_t i = 0; i < n; ++i) c->textureIds[i] = -1;
    if (count == 0) {
      c->materials[0].diffuse = {0.5f, 0.5f, 0.5f, 0.0f};
      c->materials[0].specular = {0.5f, 0.5f, 0.5f, 0.0f};
      return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
      c->materials[i] = materials[i].material;
      // A texture that cannot be loaded leaves -1, the same as no texture, and the model still
      // loads.
      if (materials[i].textureFilename) c->textureIds[i] = LoadTextureID(list_, materials[i].textureFilename);
    }
    return 0;
  }

  const XDataFile* file_;
  XModel* model_;
  TextureList* list_;
};

// Every skinned mesh's bones point at the combined matrix of the frame of their name.
void LinkBones(XModel* model, XFrame* frame) {
  for (; frame; frame = frame->sibling) {
    for (XMeshContainer* c = frame->meshes; c; c = c->next)
      for (uint32_t i = 0; i < c->boneCount; ++i) {
        XFrame* bone = FindXFrame(model->root, c->bones[i].name.c_str());
        // Points into the frame itself, so it follows each new combined matrix without being
        // linked again. It is valid as long as the frame lives.
        c->boneMatrices[i] = bone ? &bone->combined : nullptr;
      }
    LinkBones(model, frame->firstChild);
  }
}

}  // namespace

int LoadXFileHierarchy(LayerMeshHolder* holder, int fromFile, TextureList* list, const void* data, size_t size) {
  // Returns before the holder is touched, so the model it has stays.
  if (!data) return 1;
  holder->list = list;
  DestroyXModel(holder->model);
  // Cleared at once, because each failure below returns without setting it again.
  holder->model = nullptr;

  XModel* model = new (std::nothrow) XModel{};
  if (!model) return kXLoadOutOfMemory;
  model->radius = 1.0f;
  model->root = NewXFrame();
  if (!model->root) {
    DestroyXModel(model);
    return kXLoadOutOfMemory;
  }
  uint8_t* block = nullptr;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  if (fromFile) {
    uint32_t fileSize = 0;
    if (!FileReadAll(static_cast<const char*>(data), &block, &fileSize)) {
      DestroyXModel(model);
      return kXLoadFail;
    }
    bytes = block;
    size = fileSize;
  } else if (size == 0) {
    size = std::strlen(static_cast<const char*>(data));
  }
  XDataFile file;
  int result = size == 0 || !ParseXData(bytes, size, &file) ? kXLoadFail : 0;
  // Still null when the data came from memory, so the caller's bytes are not freed.
  std::free(block);
  Loader loader(&file, model, list);
  for (size_t i = 0; result == 0 && i < file.objects.size(); ++i) result = loader.Load(file.objects[i], model->root);
  if (result != 0) {
    DestroyXModel(model);
    return result;
  }
  LinkBones(model, model->root);
  model->centre[0] = model->centre[1] = model->centre[2] = 0.0f;
  model->radius = 0.0f;
  // With the centre at 0 this is the identity; it replaces any matrix a top-level
  // FrameTransformMatrix gave the root.
  MatrixTranslation(&model->root->local, -model->centre[0], -model->centre[1], -model->centre[2]);
  model->root->initial = model->root->local;
  holder->model = model;
  return 0;
}
