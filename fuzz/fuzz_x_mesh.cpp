// The X mesh reader on arbitrary files in every form (text, binary, 64-bit floats, compressed),
// and the bounding box and subset draws the model container runs on what it gives.
// fuzz-links: qk_d3d
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/d3dx_mesh.h"
#include "platform/device3d.h"
#include "platform/xfile_data.h"

QK_FUZZ_SEEDS(dir) {
  const std::string text =
      "xof 0303txt 0032\nMaterial M { 1;1;1;1;; 5; 0;0;0;; 0;0;0;; TextureFilename { \"t.tga\"; } }\n"
      "Frame F { FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n"
      "Mesh { 4; 0;0;0;, 0;1;0;, 1;1;0;, 1;0;0;; 1; 4;0,1,2,3;;\n"
      "MeshNormals { 1; 0;0;1;; 1; 4;0,0,0,0;; }\n"
      "MeshTextureCoords { 4; 0;0;, 0;1;, 1;1;, 1;0;; }\n"
      "MeshVertexColors { 1; 2; 1;0;0;1;; }\n"
      "MeshMaterialList { 1; 1; 0;; { M } } } }\n";
  FuzzWriteSeed(dir, "quad.x", text);
  XDataFile tree;
  if (!ParseXData(text.data(), text.size(), &tree)) return;
  const struct {
    XDataForm form;
    int doubles;
    const char* name;
  } forms[] = {{kXDataBinary, 0, "quad_bin.x"}, {kXDataBinary, 1, "quad_bin64.x"}, {kXDataTextZip, 0, "quad_tzip.x"},
               {kXDataBinaryZip, 0, "quad_bzip.x"}};
  for (const auto& f : forms) {
    std::vector<uint8_t> bytes;
    if (WriteXData(&tree, f.form, f.doubles, &bytes)) FuzzWriteSeed(dir, f.name, std::string(bytes.begin(), bytes.end()));
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Device3D* device = FuzzDevice3D();
  if (!device) return 0;
  MeshMaterial3D* materials = nullptr;
  uint32_t count = 0;
  Mesh3D* mesh = nullptr;
  if (LoadMeshFromXInMemory(data, (uint32_t)size, MESH_SYSTEMMEM, device, &materials, &count, &mesh)) {
    void* vertices = nullptr;
    Vec3 min, max;
    if (Mesh3DLockVertexBuffer(mesh, 0, &vertices))
      ComputeBoundingBox(vertices, Mesh3DGetNumVertices(mesh), Mesh3DGetVertexSize(mesh), &min, &max);
    Mesh3DUnlockVertexBuffer(mesh);
    Device3DBeginScene(device);
    for (uint32_t i = 0; i < count && i < 16; ++i) Mesh3DDrawSubset(mesh, i);
    Device3DEndScene(device);
    // The frame is finished as the game finishes each of its own, so the renderer gives back what
    // the draws took before the next input.
    Device3DPresent(device);
  }
  Mesh3DRelease(mesh);
  MeshMaterialsFree(materials, count);
  return 0;
}
