// The text X-file mesh reader on arbitrary files, and the bounding box and subset draws the model
// container runs on what it gives.
// fuzz-links: qk_d3d
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/d3dx_mesh.h"
#include "platform/device3d.h"

QK_FUZZ_SEEDS(dir) {
  FuzzWriteSeed(dir, "quad.x",
                "xof 0303txt 0032\nMaterial M { 1;1;1;1;; 5; 0;0;0;; 0;0;0;; TextureFilename { \"t.tga\"; } }\n"
                "Frame F { FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n"
                "Mesh { 4; 0;0;0;, 0;1;0;, 1;1;0;, 1;0;0;; 1; 4;0,1,2,3;;\n"
                "MeshNormals { 1; 0;0;1;; 1; 4;0,0,0,0;; }\n"
                "MeshTextureCoords { 4; 0;0;, 0;1;, 1;1;, 1;0;; }\n"
                "MeshMaterialList { 1; 1; 0;; { M } } } }\n");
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
  }
  Mesh3DRelease(mesh);
  MeshMaterialsFree(materials, count);
  return 0;
}
