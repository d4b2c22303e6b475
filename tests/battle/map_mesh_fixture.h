// A headless device and small maps made in code for the map mesh, picking and overlay tests, with
// the built meshes read back.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "battle/map_mesh.h"
#include "battle/range_overlay.h"
#include "graphics/d3d/dx_device.h"
#include "platform/message_box.h"

// ReadMesh fills just one of the two vertex arrays, chosen by the mesh's FVF; the other stays
// empty and must not be indexed. The arrays are copies, so a test may release or rebuild the mesh
// and still read them.
struct MeshView {
  std::vector<FloorVertex> vertices;  // floor layout only
  std::vector<OverlayVertex> overlay;  // overlay layout only
  std::vector<uint16_t> indices;       // three a face
  std::vector<uint32_t> attributes;
  uint32_t Faces(uint32_t subset) const {
    uint32_t n = 0;
    for (uint32_t a : attributes) n += a == subset;
    return n;
  }
};

inline MeshView ReadMesh(const MapMesh* m) {
  MeshView view;
  Mesh3D* mesh = m->mesh;
  void* bits = nullptr;
  const uint32_t nv = Mesh3DGetNumVertices(mesh), nf = Mesh3DGetNumFaces(mesh);
  // The one bits pointer serves both locks, so each copy has to be made before its unlock.
  Mesh3DLockVertexBuffer(mesh, 0, &bits);
  if (Mesh3DGetFVF(mesh) == kFloorFvf) {
    view.vertices.resize(nv);
    std::memcpy(view.vertices.data(), bits, nv * sizeof(FloorVertex));
  } else {
    view.overlay.resize(nv);
    std::memcpy(view.overlay.data(), bits, nv * sizeof(OverlayVertex));
  }
  Mesh3DUnlockVertexBuffer(mesh);
  Mesh3DLockIndexBuffer(mesh, 0, &bits);
  view.indices.assign(static_cast<uint16_t*>(bits), static_cast<uint16_t*>(bits) + nf * 3);
  Mesh3DUnlockIndexBuffer(mesh);
  uint32_t* attributes = nullptr;
  Mesh3DLockAttributeBuffer(mesh, 0, &attributes);
  view.attributes.assign(attributes, attributes + nf);
  Mesh3DUnlockAttributeBuffer(mesh);
  return view;
}

struct MapMeshFixture : ::testing::Test {
  void SetUp() override {
    MessageBoxRecorderBegin(0);
    ASSERT_TRUE(DxCreate(0));
  }
  void TearDown() override {
    // slot is a reference, so MapMeshRelease gets the address of the global slot, not of a copy.
    // The meshes have to go before DxRelease, since they belong to the device.
    for (MapMesh*& slot : gMapObject.meshes) MapMeshRelease(&slot);
    MapMeshRelease(&gRangeOverlay.mesh);
    gMapObject.cells.Free();
    DxRelease();
    MessageBoxRecorderEnd();
  }
  // A flat w x h map at height 0, floor tile 0, no layers.
  void MakeCells(int32_t w, int32_t h) {
    // A failed ASSERT_TRUE returns from this helper alone: width and height keep their old values
    // and the calling test runs on.
    ASSERT_TRUE(gMapObject.cells.Create(w, h));
    gMapObject.width = w;
    gMapObject.height = h;
  }
  // z picks the row and x the column, with no range check here.
  MapCell& Cell(int32_t x, int32_t z) { return gMapObject.cells.rows[z][x]; }
  // Neighbours keep their own corners, so on a flat map Raise(1, 1, 1.0f) makes a step of 1 on
  // each side.
  void Raise(int32_t x, int32_t z, float height) {
    for (float& corner : Cell(x, z).heights) corner = height;
  }
  std::vector<std::string> BoxTitles() const {
    std::vector<std::string> titles;
    for (const MessageBoxRecord& r : MessageBoxRecorded()) titles.push_back(r.title);
    return titles;
  }
};
