// The X model loader on arbitrary X data in every form: the frame tree, its meshes and animations
// loaded, the keys played at a spread of times, the tree drawn and picked against.
// fuzz-links: qk_d3d
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/layer_mesh_holder.h"
#include "graphics/d3d/ls_context.h"
#include "graphics/d3d/model_camera.h"
#include "graphics/d3d/x_model.h"
#include "graphics/d3d/x_model_draw.h"
#include "platform/d3dx.h"
#include "platform/xfile_data.h"

QK_FUZZ_SEEDS(dir) {
  // A triangle whose vertex 0 is bound to the bone Arm, a child frame that appears only after the
  // mesh naming it. The animation gives Arm two matrix keys, at times 0 and 30, which differ by a
  // move of 1 along x.
  const std::string text =
      "xof 0303txt 0032\nFrame Body { FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n"
      "Mesh Tri { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,2,1;; MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 5; "
      "0;0;0;; 0;0;0;; } } SkinWeights { \"Arm\"; 1; 0; 1.0; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; } }\n"
      "Frame Arm { FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,2,0,0,1;; } } }\n"
      "AnimationSet S { Animation A { { Arm } AnimationKey { 4; 2; 0; 16; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;, "
      "30; 16; 1,0,0,0,0,1,0,0,0,0,1,0,1,0,0,1;;; } } }\n";
  FuzzWriteSeed(dir, "model.x", text);
  XDataFile tree;
  // The text seed is already written by now, so a failed parse costs only the two binary forms.
  if (!ParseXData(text.data(), text.size(), &tree)) return;
  std::vector<uint8_t> bytes;
  if (WriteXData(&tree, kXDataBinary, 1, &bytes)) FuzzWriteSeed(dir, "model_bin64.x", std::string(bytes.begin(), bytes.end()));
  if (WriteXData(&tree, kXDataBinaryZip, 0, &bytes)) FuzzWriteSeed(dir, "model_bzip.x", std::string(bytes.begin(), bytes.end()));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The outcome is kept: if DxCreate fails once, every later input returns without loading
  // anything.
  static bool ready = [] {
    if (!DxCreate(0)) return false;
    InitModelRenderContext(nullptr);
    Matrix4 view, projection;
    MatrixIdentity(&view);
    MatrixPerspectiveFovLH(&projection, 0.8f, 1.333f, 1.0f, 100.0f);
    SetViewProjection(&view._11, &projection._11, 800, 600);
    return true;
  }();
  if (!ready || size == 0) return 0;  // size 0 asks the loader to measure NUL-terminated text
  // The texture list is shared by all inputs, while the holder and its model belong to one.
  static TextureList list;
  LayerMeshHolder holder = {nullptr, &list};
  if (LoadXFileHierarchy(&holder, 0, &list, data, size) == 0 && holder.model) {
    Matrix4 world;
    MatrixIdentity(&world);
    Device3DBeginScene(gD3DDevice);
    // Against the seed's keys these times fall on the first key, between the two, past the last,
    // far past it and before the first. Each t is a copy, so the pointer passed on cannot alter
    // the list of times.
    for (float t : {0.0f, 1.0f, 45.0f, 1e9f, -3.0f}) {
      AnimateXModel(&holder, &t, world);
      DrawXFrameTree(&holder);
    }
    Device3DEndScene(gD3DDevice);
    // The middle of the 800 x 600 view set at start-up. Picking follows the loop, so it meets the
    // tree as the last animation call left it.
    GetPickRay(gLsContext.view, 400, 300);
    PickFrameTree(holder.model->root, world);
  }
  DestroyXModel(holder.model);
  return 0;
}
