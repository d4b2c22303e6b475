// X model frames and mesh containers: making, destroying and finding them.
#include "graphics/d3d/x_model.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/d3dx.h"

XFrame* NewXFrame() {
  XFrame* f = static_cast<XFrame*>(std::calloc(1, sizeof(XFrame)));
  if (!f) return nullptr;
  MatrixIdentity(&f->local);
  MatrixIdentity(&f->post);
  MatrixIdentity(&f->initial);
  MatrixIdentity(&f->combined);
  return f;
}

void DestroyXMeshContainer(XMeshContainer* c) {
  while (c) {
    XMeshContainer* next = c->next;
    for (uint32_t i = 0; c->textureIds && i < c->materialCount; ++i)
      if (c->textureIds[i] >= 0 && c->textureList) ReleaseTextureID(c->textureList, c->textureIds[i]);
    Mesh3DRelease(c->mesh);
    std::free(c->materials);
    std::free(c->textureIds);
    std::free(c->name);
    delete[] c->bones;
    std::free(c->boneMatrices);
    std::free(c->boneOffsetMatrices);
    std::free(c->subsetMaterials);
    std::free(c);
    c = next;
  }
}

// Siblings are walked in a loop and children by recursion, so a long row of frames cannot run the
// stack out; the depth of the tree is bounded by the X reader.
void DestroyXFrame(XFrame* f) {
  while (f) {
    XFrame* sibling = f->sibling;
    std::free(f->name);
    DestroyXMeshContainer(f->meshes);
    DestroyXFrame(f->firstChild);
    std::free(f->keys);
    std::free(f);
    f = sibling;
  }
}

void DestroyXModel(XModel* model) {
  if (!model) return;
  DestroyXFrame(model->root);
  delete model;
}

XFrame* FindXFrame(XFrame* f, const char* name) {
  for (; f && name; f = f->sibling) {
    if (f->name && std::strcmp(f->name, name) == 0) return f;
    if (XFrame* found = FindXFrame(f->firstChild, name)) return found;
  }
  return nullptr;
}
