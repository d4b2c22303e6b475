// The layer mesh renderer drawing the demo's sky box and its effect with the animated robot (track
// evaluation, transforms, states, animation and subset draws), beside the bare draw of the same
// vertices and textures with one draw call per texture on the same device. No present: each pass
// ends when the device has finished drawing.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench_device.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/layer_mesh_object.h"
#include "graphics/d3d/ls_context.h"
#include "graphics/d3d/model_camera.h"
#include "graphics/d3d/texture_list.h"
#include "graphics/d3d/x_model.h"
#include "platform/d3dx.h"
#include "platform/paths.h"

namespace {

// Only the folder goes through HostToGamePath; the part below it is appended as it stands, so
// callers write it with backslashes.
std::string GameBase(const char* below) { return HostToGamePath(BenchGameDir()) + "\\" + below; }

// Both objects start out all null, because the benchmarks call Close after a failed Open too, when
// nothing may have been loaded yet.
struct Scene {
  LayerMeshObject sky = {nullptr, nullptr, nullptr};
  LayerMeshObject effect = {nullptr, nullptr, nullptr};

  // The device has to exist before the transforms are set and the models loaded. False means no
  // device, or that one of the two models came without holders.
  bool Open() {
    if (!BenchDevice()) return false;
    InitModelRenderContext(nullptr);
    Matrix4 view, projection;
    // The eye stands 12 units in front of the origin and 3 up, looking at a point 1 unit above it;
    // 0.785 radians is about 45 degrees of view.
    const Vec3 eye = {0, 3, -12}, at = {0, 1, 0}, up = {0, 1, 0};
    MatrixLookAtLH(&view, &eye, &at, &up);
    MatrixPerspectiveFovLH(&projection, 0.785f, 800.0f / 600.0f, 1.0f, 400.0f);
    // The camera is handed over twice, to the layer mesh code as plain floats and to the device as
    // transforms. The raw benchmark sets only the world matrix and relies on the device's copy
    // made here.
    SetViewProjection(&view._11, &projection._11, 800, 600);
    Device3DSetTransform(gD3DDevice, TS_VIEW, &view);
    Device3DSetTransform(gD3DDevice, TS_PROJECTION, &projection);
    LoadLayerMeshObject(&sky, GameBase("DATA\\SIMULATION\\MODEL\\SKYBOX\\SKYBOX").c_str());
    LoadLayerMeshObject(&effect, GameBase("DATA\\SIMULATION\\EFFECT\\EFFECT").c_str());
    // The loads above are judged here by what they left in the objects, and Gather follows these
    // pointers without testing them again.
    return sky.holders && sky.holders->items && effect.holders && effect.holders->items;
  }
  void Close() {
    FreeLayerMeshObject(&sky);
    FreeLayerMeshObject(&effect);
  }
};

void Finish() {
  // Blocks until GL has carried out everything submitted, so a pass is timed to the end of its
  // drawing and not just to the queueing of its commands.
  glFinish();
}

void BM_LayerMeshDraw(benchmark::State& state) {
  Scene scene;
  if (!scene.Open()) {
    state.SkipWithError("no device or no demo models (build the game first)");
    scene.Close();
    return;
  }
  Matrix4 m;
  MatrixIdentity(&m);
  int32_t frame = 0;
  for (auto _ : state) {
    Device3DClear(gD3DDevice, 0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    Device3DBeginScene(gD3DDevice);
    DrawLayerMeshObject(1, nullptr, frame, 0, 1, m, &scene.sky, 1.0);
    // The effect's frame repeats over 0 to 59 while the sky's keeps counting: at frame 60 the
    // effect is back at 0 and the sky goes on to 60.
    DrawLayerMeshObject(1, nullptr, frame % 60, 0, 1, m, &scene.effect, 1.0);
    Device3DEndScene(gD3DDevice);
    Finish();
    ++frame;
  }
  scene.Close();
}
BENCHMARK(BM_LayerMeshDraw)->Unit(benchmark::kMicrosecond);

// Every triangle of the holders' meshes, gathered per texture as plain vertex lists.
void Gather(const LayerMeshObject& o, std::map<Texture3D*, std::vector<uint8_t>>* lists, uint32_t* fvf,
            uint32_t* stride) {
  for (int32_t h = 0; h < o.holders->count; ++h) {
    const XModel* model = o.holders->items[h].model;
    if (!model) continue;
    // The frame tree is walked with an explicit stack. A frame is linked either as its parent's
    // first child or as the previous frame's sibling, so pushing both links reaches the whole
    // tree.
    std::vector<const XFrame*> frames = {model->root};
    while (!frames.empty()) {
      const XFrame* f = frames.back();
      frames.pop_back();
      if (f->firstChild) frames.push_back(f->firstChild);
      if (f->sibling) frames.push_back(f->sibling);
      for (const XMeshContainer* c = f->meshes; c; c = c->next) {
        void* vb = nullptr;
        void* ib = nullptr;
        uint32_t* attributes = nullptr;
        Mesh3D* mesh = c->mesh;
        Mesh3DLockVertexBuffer(mesh, 0, &vb);
        Mesh3DLockIndexBuffer(mesh, 0, &ib);
        Mesh3DLockAttributeBuffer(mesh, 0, &attributes);
        *fvf = Mesh3DGetFVF(mesh);
        *stride = Mesh3DGetVertexSize(mesh);
        const uint16_t* indices = static_cast<const uint16_t*>(ib);
        for (uint32_t face = 0; face < Mesh3DGetNumFaces(mesh); ++face) {
          const uint32_t subset = attributes[face];
          // Faces whose subset lies outside the container's count are left out of the lists.
          if (subset >= c->subsetCount) continue;
          // A subset without a material goes under the null key, so its triangles are still drawn,
          // with no texture set.
          Texture3D* t = subset < c->materialCount ? GetTexturePtr(c->textureList, c->textureIds[subset]) : nullptr;
          std::vector<uint8_t>& list = (*lists)[t];
          for (int k = 0; k < 3; ++k) {
            // Indices are expanded into whole vertices because the lists are drawn without an
            // index buffer. With a stride of 32, corner 1 of face 2 reads indices[7]; if that
            // holds 5, the vertex starts at byte 160.
            const uint8_t* v = static_cast<const uint8_t*>(vb) + (size_t)indices[3 * face + k] * *stride;
            list.insert(list.end(), v, v + *stride);
          }
        }
        // The pointers from the locks are used only up to here; the lists hold copies of the
        // vertices.
        Mesh3DUnlockAttributeBuffer(mesh);
        Mesh3DUnlockIndexBuffer(mesh);
        Mesh3DUnlockVertexBuffer(mesh);
      }
    }
  }
}

void BM_RawMeshDraw(benchmark::State& state) {
  Scene scene;
  if (!scene.Open()) {
    state.SkipWithError("no device or no demo models (build the game first)");
    scene.Close();
    return;
  }
  // Keyed by texture, so subsets of the sky and the effect that share one end up in a single draw
  // call. The gathering is done before the timed loop and costs the figure nothing.
  std::map<Texture3D*, std::vector<uint8_t>> lists;
  uint32_t fvf = 0, stride = 0;
  Gather(scene.sky, &lists, &fvf, &stride);
  Gather(scene.effect, &lists, &fvf, &stride);
  Matrix4 world;
  MatrixIdentity(&world);
  Material3D white = {{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 1.0f};
  for (auto _ : state) {
    Device3DClear(gD3DDevice, 0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    Device3DBeginScene(gD3DDevice);
    Device3DSetTransform(gD3DDevice, TS_WORLD, &world);
    Device3DSetMaterial(gD3DDevice, &white);
    Device3DSetFVF(gD3DDevice, fvf);
    for (const auto& [texture, list] : lists) {
      Device3DSetTexture(gD3DDevice, 0, texture);
      // Bytes become triangles by dividing by the stride and then by three corners: 5760 bytes at
      // a stride of 32 are 180 vertices, so 60 triangles.
      Device3DDrawPrimitiveUP(gD3DDevice, PT_TRIANGLELIST, (uint32_t)(list.size() / stride / 3), list.data(), stride);
    }
    Device3DEndScene(gD3DDevice);
    Finish();
  }
  // Closed only after the loop, since the lists' keys are texture pointers obtained through the
  // scene's models.
  scene.Close();
}
BENCHMARK(BM_RawMeshDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
