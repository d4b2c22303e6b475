/*
 * Loads a small text .x mesh with its textures into a model container, from disk or through a
 * loader callback, then checks the stored data and the drawn pixels. The fixture writes the files
 * to a temporary folder and records message boxes, so that failures can be read back as title and
 * text. The callback serves the same contents from a global map, which a test fills before loading
 * and TearDown empties. Failed loads must report themselves and leave the mesh and texture counts
 * unchanged.
 */
#include "graphics/d3d/model_container.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "d3d_fixture.h"
#include "platform/message_box.h"
#include "support/test_support.h"

namespace {

// Two unit squares side by side after the frame's move: the left one untextured, the right one
// textured with a red image named once in each letter case; a third material is unused.
const char kQuadsX[] = R"(xof 0303txt 0032
// a comment
Material Red { 1.0;1.0;1.0;1.0;; 5.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { "tex.tga"; } }
Frame Root {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0.5,0,0,1;; }
  Mesh Quads {
    8;
    -1.5;0.0;0.5;, -1.5;1.0;0.5;, -0.5;1.0;0.5;, -0.5;0.0;0.5;,
    -0.5;0.0;0.5;, -0.5;1.0;0.5;, 0.5;1.0;0.5;, 0.5;0.0;0.5;;
    2;
    4;0,1,2,3;,
    4;4,5,6,7;;
    MeshTextureCoords { 8; 0;0;,0;0;,0;0;,0;0;, 0;1;,0;0;,1;0;,1;1;; }
    MeshMaterialList {
      3; 2; 0, 1;;
      Material { 0.5;0.25;0.5;1.0;; 1.0; 0;0;0;; 0;0;0;; }
      { Red }
      Material { 1;1;1;1;; 1; 0;0;0;; 0;0;0;; TextureFilename { "TEX.TGA"; } }
    }
  }
}
)";

// An uncompressed 2 x 2 TGA with 24 bits per pixel, stored blue, green, red. The explicit length 3
// is needed because the pixel bytes begin with zeros, which would end a C string.
std::string RedTga() {
  std::string f(18, '\0');
  f[2] = 2, f[12] = 2, f[14] = 2, f[16] = 24;
  for (int i = 0; i < 4; ++i) f += std::string("\x00\x00\xFF", 3);
  return f;
}

// Lookup is by exact name, so case and folder prefix both matter here, unlike in the container's
// own texture search.
std::map<std::string, std::string> gFiles;

// Returns 0 for an unknown name and leaves the outputs alone. On success the caller receives a
// malloc'd copy and owns it, as nothing here keeps the pointer.
int MapLoader(const char* name, uint8_t** data, uint32_t* size) {
  auto it = gFiles.find(name);
  if (it == gFiles.end()) return 0;
  *data = static_cast<uint8_t*>(std::malloc(it->second.size()));
  std::memcpy(*data, it->second.data(), it->second.size());
  *size = (uint32_t)it->second.size();
  return 1;
}

class ModelContainerTest : public D3dTest {
 protected:
  void SetUp() override {
    D3dTest::SetUp();
    ModelInit(&model_);
    // Names are joined directly to the folder, so it ends in a separator, and it uses backslashes
    // throughout like the names the tests expect back.
    folder_ = dir_.path() + "\\";
    for (char& c : folder_)
      if (c == '/') c = '\\';
    ASSERT_TRUE(qktest::WriteHostFile(dir_.file("quads.x"), kQuadsX));
    ASSERT_TRUE(qktest::WriteHostFile(dir_.file("tex.tga"), RedTga()));
    MessageBoxRecorderBegin(0);
  }
  void TearDown() override {
    MessageBoxRecorderEnd();
    // The model's meshes and textures belong to the device, so they are released before the base
    // class takes it down.
    ModelRelease(&model_);
    gFiles.clear();
    D3dTest::TearDown();
  }
  ModelContainer model_;
  qktest::TempDir dir_;
  std::string folder_;
};

TEST_F(ModelContainerTest, MeshesLoadWithMaterialsBoundsAndSharedTextures) {
  ASSERT_TRUE(MeshLoad(&model_, (folder_ + "quads.x").c_str(), nullptr));
  // Show any recorded box as a failure, so that a load problem comes with its own message.
  for (const MessageBoxRecord& box : MessageBoxRecorded()) ADD_FAILURE() << box.title << ": " << box.text;
  ASSERT_EQ(model_.meshCount, 1u);
  const ModelMesh* mesh = model_.meshes[0];
  EXPECT_EQ(std::string(mesh->name), folder_ + "quads.x");
  ASSERT_EQ(mesh->subsetCount, 3u);
  EXPECT_EQ(mesh->textures[0], nullptr);
  ASSERT_NE(mesh->textures[1], nullptr);
  EXPECT_EQ(mesh->textures[1], mesh->textures[2]) << "names differing in case share one texture";
  EXPECT_EQ(model_.textureCount, 1u);
  EXPECT_FLOAT_EQ(mesh->materials[0].ambient.g, 0.25f) << "ambient follows diffuse";
  EXPECT_FLOAT_EQ(mesh->materials[1].power, 5.0f);
  // The bounds include the frame's move of 0.5 in x: -1.5 to 0.5 in the file becomes -1 to 1.
  // Corners 0 and 4 lie at opposite x ends, and z is 0.5 throughout because the squares are flat.
  EXPECT_FLOAT_EQ(mesh->minX, -1.0f);
  EXPECT_FLOAT_EQ(mesh->maxX, 1.0f);
  EXPECT_FLOAT_EQ(mesh->maxY, 1.0f);
  EXPECT_FLOAT_EQ(mesh->corners[0].x, 1.0f);
  EXPECT_FLOAT_EQ(mesh->corners[4].x, -1.0f);
  EXPECT_FLOAT_EQ(mesh->corners[2].y, 0.0f);
  EXPECT_FLOAT_EQ(mesh->corners[7].y, 0.0f);
  EXPECT_FLOAT_EQ(mesh->corners[7].z, 0.5f);

  // Untextured subset left, textured one right, under identity transforms.
  Begin();
  Device3DSetRenderState(gD3DDevice, RS_CULLMODE, CULL_NONE);
  ASSERT_TRUE(ModelDrawMesh(&model_, 0));
  End();
  Capture();
  // Under identity transforms x from -1 to 1 spans the whole width and y from 0 to 1 the upper
  // half, so the pixel at y 450 stays background. The left square is white, not its material's
  // 0.5, 0.25, 0.5.
  EXPECT_EQ(Pixel(200, 100), 0xFFFFFFu);
  EXPECT_EQ(Pixel(600, 100), 0xFF0000u);
  EXPECT_EQ(Pixel(600, 450), 0u);
  EXPECT_EQ(ModelDrawMesh(&model_, 1), 0);
}

TEST_F(ModelContainerTest, LoaderServesMeshAndTexturesFromMemory) {
  // The mesh names its texture without a folder; the container looks for it in the mesh's own
  // folder, hence the shared prefix.
  gFiles["pack\\quads.x"] = kQuadsX;
  gFiles["pack\\tex.tga"] = RedTga();
  ASSERT_TRUE(MeshLoad(&model_, "pack\\quads.x", MapLoader));
  ASSERT_EQ(model_.textureCount, 1u);
  EXPECT_STREQ(model_.textures[0]->name, "pack\\tex.tga");
  Texture3D* again = nullptr;
  // The map has no upper-case entry, so this succeeds only if the container finds the texture it
  // already holds, without asking the loader.
  ASSERT_TRUE(TextureLoad(&model_, "PACK\\TEX.TGA", &again, MapLoader));
  EXPECT_EQ(again, model_.textures[0]->texture);
  EXPECT_EQ(model_.textureCount, 1u);
}

TEST_F(ModelContainerTest, FailuresAreReportedAndLeaveTheContainerAsItWas) {
  EXPECT_EQ(MeshLoad(&model_, (folder_ + "none.x").c_str(), nullptr), 0);
  ASSERT_EQ(MessageBoxRecorded().size(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "MeshLoad");
  MessageBoxRecorderClear();

  // The mesh reads, but its texture is missing: both are reported, and the texture names listed.
  gFiles["m\\quads.x"] = kQuadsX;
  EXPECT_EQ(MeshLoad(&model_, "m\\quads.x", MapLoader), 0);
  // The inner failure comes first, then the mesh's own report. That second text lists the file
  // names as written in the materials, in both spellings.
  ASSERT_EQ(MessageBoxRecorded().size(), 2u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "TextureLoad");
  EXPECT_NE(MessageBoxRecorded()[0].text.find("m\\tex.tga"), std::string::npos);
  EXPECT_NE(MessageBoxRecorded()[1].text.find("m\\quads.x\n"), std::string::npos);
  EXPECT_NE(MessageBoxRecorded()[1].text.find("tex.tga\nTEX.TGA\n"), std::string::npos);
  EXPECT_EQ(model_.meshCount, 0u);
  EXPECT_EQ(model_.textureCount, 0u);
  MessageBoxRecorderClear();

  // 200 characters end inside the frame's matrix, before the mesh begins.
  gFiles["bad.x"] = std::string(kQuadsX).substr(0, 200);
  EXPECT_EQ(MeshLoad(&model_, "bad.x", MapLoader), 0);
  Texture3D* t = nullptr;
  EXPECT_EQ(TextureLoad(&model_, "", &t, nullptr), 0);
  EXPECT_EQ(MeshLoad(&model_, "", nullptr), 0);
  EXPECT_EQ(model_.meshCount, 0u);
}

}  // namespace
