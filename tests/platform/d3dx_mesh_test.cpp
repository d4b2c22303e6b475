/*
 * Feeds text-form X meshes, written inline as strings, to LoadMeshFromXInMemory and checks the
 * mesh and material list that come back. The fixture creates one windowed device per test and owns
 * the latest load's results, which Load replaces on each call. One test follows a sound mesh
 * through its face, vertex, index and bounds queries; the other runs damaged texts that must be
 * refused, then two forms that must load.
 */
#include "platform/d3dx_mesh.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/device3d.h"

namespace {

class XMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ = Graphics3DCreate();
    ASSERT_NE(g_, nullptr);
    PresentParams3D params = {};
    params.windowed = 1;
    ASSERT_TRUE(Graphics3DCreateDevice(g_, 0, DEVTYPE_HAL, CREATE_SOFTWARE_VERTEXPROCESSING, &params, &d_));
  }
  void TearDown() override {
    Mesh3DRelease(mesh_);
    MeshMaterialsFree(materials_, count_);
    Device3DRelease(d_);
    Graphics3DRelease(g_);
  }
  // Frees the previous result first, so one test can load many texts in turn. The members go back
  // to null and zero before the call, so what a test reads afterwards comes from this load alone.
  bool Load(const std::string& text) {
    Mesh3DRelease(mesh_);
    MeshMaterialsFree(materials_, count_);
    mesh_ = nullptr, materials_ = nullptr, count_ = 0;
    return LoadMeshFromXInMemory(text.data(), (uint32_t)text.size(), MESH_SYSTEMMEM, d_, &materials_, &count_,
                                 &mesh_) != 0;
  }
  Graphics3D* g_ = nullptr;
  Device3D* d_ = nullptr;
  Mesh3D* mesh_ = nullptr;
  MeshMaterial3D* materials_ = nullptr;
  uint32_t count_ = 0;
};

const std::string kHeader = "xof 0303txt 0032\n";

TEST_F(XMeshTest, PolygonsFanAndNormalsSplitVertices) {
  // A pentagon and a triangle sharing vertex 0 with different normals; no material list.
  ASSERT_TRUE(Load(kHeader +
                   "Mesh { 6; 0;0;0;, 1;0;0;, 2;1;0;, 1;2;0;, 0;1;0;, -1;0;0;;\n"
                   " 2; 5;0,1,2,3,4;, 3;0,4,5;;\n"
                   " MeshNormals { 2; 0;0;1;, 0;0;-1;; 2; 5;0,0,0,0,0;, 3;1,1,1;; } }\n"));
  EXPECT_EQ(Mesh3DGetFVF(mesh_), (uint32_t)(FVF_XYZ | FVF_NORMAL));
  // A polygon of n corners becomes n - 2 triangles: 3 from the pentagon and 1 from the triangle.
  EXPECT_EQ(Mesh3DGetNumFaces(mesh_), 4u);
  EXPECT_EQ(Mesh3DGetNumVertices(mesh_), 8u) << "vertices 0 and 4 appear with both normals";
  void* bits = nullptr;
  ASSERT_TRUE(Mesh3DLockIndexBuffer(mesh_, 0, &bits));
  const uint16_t* ix = static_cast<const uint16_t*>(bits);
  // Indices 3 to 5 are the fan's second triangle. The pentagon 0,1,2,3,4 splits into 0,1,2, then
  // 0,2,3, then 0,3,4.
  EXPECT_EQ(ix[3], 0);
  EXPECT_EQ(ix[4], 2);
  EXPECT_EQ(ix[5], 3);
  Mesh3DUnlockIndexBuffer(mesh_);
  // Without a material list the mesh still gets one material, untextured and with full red in its
  // diffuse colour.
  ASSERT_EQ(count_, 1u);
  EXPECT_FLOAT_EQ(materials_[0].material.diffuse.r, 1.0f);
  EXPECT_EQ(materials_[0].textureFilename, nullptr);
  Vec3 min, max;
  ASSERT_TRUE(Mesh3DLockVertexBuffer(mesh_, 0, &bits));
  ASSERT_TRUE(ComputeBoundingBox(bits, Mesh3DGetNumVertices(mesh_), Mesh3DGetVertexSize(mesh_), &min, &max));
  Mesh3DUnlockVertexBuffer(mesh_);
  EXPECT_FLOAT_EQ(min.x, -1.0f);
  EXPECT_FLOAT_EQ(max.x, 2.0f);
  EXPECT_FLOAT_EQ(max.y, 2.0f);
}

TEST_F(XMeshTest, DamagedFilesAreRefused) {
  // The closing brace is left off so that a case can append a material list inside the mesh, or
  // end there as the cut-short one does.
  const std::string mesh = "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; ";
  const std::string material = "Material { 1;1;1;1;; 1; 0;0;0;; 0;0;0;; } ";
  struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"binary", "xof 0303bin 0032" + mesh + "}"},
      {"no header", mesh + "}"},
      {"no mesh", kHeader + "Frame F { }"},
      {"cut short", kHeader + mesh},
      {"vertex index past the vertices", kHeader + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }"},
      {"face of two corners", kHeader + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2;0,1;; }"},
      {"material number past the list", kHeader + mesh + "MeshMaterialList { 1; 1; 1;; " + material + "} }"},
      {"fewer materials than counted", kHeader + mesh + "MeshMaterialList { 2; 1; 0;; " + material + "} }"},
      {"unknown material reference", kHeader + mesh + "MeshMaterialList { 1; 1; 0;; { Nope } } }"},
      {"bad number", kHeader + "Mesh { 3; 0;0;x;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(Load(c.text)) << c.what;
    EXPECT_EQ(mesh_, nullptr) << c.what;
    EXPECT_EQ(count_, 0u) << c.what;
  }
  EXPECT_TRUE(Load(kHeader + mesh + "MeshMaterialList { 1; 1; 0;; " + material + "} }")) << "the good form";
  // A list holding more materials than it counts keeps the ones counted; the faces use no others.
  EXPECT_TRUE(Load(kHeader + mesh + "MeshMaterialList { 1; 1; 0;; " + material + material + "{ Nope } } }"));
  // The unknown reference that fails a load when counted does no harm here, past the count.
  EXPECT_EQ(count_, 1u);
}

}  // namespace
