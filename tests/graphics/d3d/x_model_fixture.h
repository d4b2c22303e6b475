// A small X model for the model and layer mesh tests: a body frame with a triangle (two materials,
// the second textured), two arms and a tail under it, and an animation set moving the first arm
// with three matrix keys; plus a camera five units in front of the origin bound to the library.
#pragma once
#include <string>

#include "d3d_fixture.h"
#include "graphics/d3d/layer_mesh_holder.h"
#include "graphics/d3d/model_camera.h"
#include "graphics/d3d/x_model.h"
#include "platform/d3dx.h"
#include "support/dib_pixels.h"
#include "support/test_support.h"

namespace xtest {

inline std::string Translation(float x, float y, float z) {
  return "1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, " + std::to_string(x) + "," + std::to_string(y) + "," +
         std::to_string(z) + ",1.0";
}

// The triangle (-1,-1), (2,-1), (-1,2) at z = 0 covers the origin; it turns counter-clockwise
// towards the camera at -z, as the layer meshes' faces do (they are drawn with clockwise culling).
inline std::string Triangle(const std::string& name, const std::string& materials) {
  return "Mesh " + name + " { 3; -1.0;-1.0;0.0;, -1.0;2.0;0.0;, 2.0;-1.0;0.0;; 1; 3;0,2,1;;\n"
         "  MeshNormals { 1; 0.0;0.0;-1.0;; 1; 3;0,0,0;; }\n"
         "  MeshTextureCoords { 3; 0.0;0.0;, 0.0;1.0;, 1.0;0.0;; }\n" + materials + " }\n";
}

inline std::string Model() {
  return "xof 0303txt 0032\n"
         "Frame Body {\n FrameTransformMatrix { " + Translation(0, 0, 0) + ";; }\n" +
         Triangle("BodyMesh",
                  "MeshMaterialList { 2; 1; 1;; Material { 0.0;1.0;0.0;1.0;; 5.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }\n"
                  " Material { 1.0;1.0;1.0;1.0;; 5.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { \"skin.tga\"; } } }") +
         " Frame Arm { FrameTransformMatrix { " + Translation(10, 0, 0) + ";; } " +
         Triangle("ArmMesh", "") + " }\n"
         " Frame Leg { FrameTransformMatrix { " + Translation(0, -10, 0) + ";; } }\n"
         " Frame Tail { }\n"
         "}\n"
         "AnimationSet Move { Animation Swing { { Arm } AnimationKey { 4; 3;\n"
         "  0; 16; " + Translation(1, 0, 0) + ";;,\n"
         "  30; 16; " + Translation(2, 0, 0) + ";;,\n"
         "  60; 16; " + Translation(3, 0, 0) + ";;; } } }\n";
}

class XModelTest : public D3dTest {
 protected:
  void SetUp() override {
    D3dTest::SetUp();
    ASSERT_TRUE(qktest::WriteHostFile(dir_.file("skin.tga"), qktest::Picture(4, 4, 0xFF0000, 1)));
    std::snprintf(gLsContext.dataPath, sizeof gLsContext.dataPath, "%s/", dir_.path().c_str());
    Matrix4 view, projection;
    const Vec3 eye = {0, 0, -5}, at = {0, 0, 0}, up = {0, 1, 0};
    MatrixLookAtLH(&view, &eye, &at, &up);
    MatrixPerspectiveFovLH(&projection, 0.78539816f, 800.0f / 600.0f, 1.0f, 100.0f);
    SetViewProjection(&view._11, &projection._11, 800, 600);
    Device3DSetTransform(gD3DDevice, TS_VIEW, &view);
    Device3DSetTransform(gD3DDevice, TS_PROJECTION, &projection);
  }
  void TearDown() override {
    FreeModel();
    gLsContext.dataPath[0] = 0;
    D3dTest::TearDown();
  }
  int Load(const std::string& data, size_t size = 0) {
    FreeModel();
    return LoadXFileHierarchy(&holder_, 0, &list_, data.data(), size ? size : data.size());
  }
  void FreeModel() {
    DestroyXModel(holder_.model);
    holder_.model = nullptr;
  }
  qktest::TempDir dir_;
  TextureList list_;
  LayerMeshHolder holder_ = {nullptr, nullptr};
};

}  // namespace xtest
