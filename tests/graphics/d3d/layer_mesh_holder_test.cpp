// Loading a layer mesh's meshes: namesakes share one holder, a missing mesh is skipped quietly, a
// broken one is reported and its layer switched off, a quad is made from its generated text, the
// data path follows the layer mesh's folder, a missing header falls back to the default one; and
// the model object loads its boxes.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/d3d/layer_mesh_file.h"
#include "graphics/d3d/layer_mesh_object.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "x_model_fixture.h"

namespace xtest {
namespace {

// Each test gets a folder with one mesh that loads and one that doesn't. WriteMesh puts a layer
// mesh beside them, and the loaders are then called with paths into that folder.
class LayerHolderTest : public XModelTest {
 protected:
  void SetUp() override {
    XModelTest::SetUp();
    // Has to be on before anything loads: a failed read is reported in a message box, and the
    // tests read the recorded ones.
    MessageBoxRecorderBegin(0);
    folder_ = HostToGamePath(dir_.path());
    ASSERT_TRUE(qktest::WriteHostFile(dir_.file("Robot.x"), Model()));
    // The file is found and its header is valid, but the mesh announces 9 vertices and gives none,
    // so loading fails. A name with no file takes a different path and isn't reported.
    ASSERT_TRUE(qktest::WriteHostFile(dir_.file("Broken.x"), "xof 0303txt 0032\nMesh { 9; }"));
  }
  void TearDown() override {
    FreeLayerMeshList(&holders_);
    ClearLayerMeshModel(&model_);
    MessageBoxRecorderEnd();
    XModelTest::TearDown();
  }
  // Writes name.agb and name.gad: one entry with a layer per (kind, mesh name) pair.
  void WriteMesh(const std::string& name, const std::vector<std::pair<int32_t, const char*>>& layers) {
    LayerMeshHeader header;
    DefaultLayerMeshHeader(&header);
    std::strcpy(header.name, "Test");
    header.layersPerEntry = (int32_t)layers.size();
    // This model exists only to be encoded. The header goes to the .agb and the entry's layers to
    // the .gad, and it is cleared before the files are written, so the tests see just what the
    // loader reads back.
    LayerMeshModel m = {};
    ASSERT_EQ(BuildLayerMeshModel(&m, &header), 1);
    LayerMeshEntry* e = LayerMeshEntryAt(&m, 0, 0);
    for (size_t i = 0; i < layers.size(); ++i) {
      LayerMeshLayer& l = e->layers[i];
      l.sprite.used = 1;
      l.visible = 1;
      l.kind = layers[i].first;
      std::snprintf(l.meshName, sizeof l.meshName, "%s", layers[i].second);
      std::strcpy(l.textureName, "skin.tga");
      l.plane = 2;
    }
    uint8_t agb[kLayerMeshHeaderSize];
    EncodeLayerMeshHeader(&header, agb);
    std::vector<uint8_t> gad;
    EncodeLayerMeshGad(&m, &gad);
    ClearLayerMeshModel(&m);
    ASSERT_TRUE(qktest::WriteHostFile(dir_.file(name + ".agb"), std::string((char*)agb, sizeof agb)));
    ASSERT_TRUE(qktest::WriteHostFile(dir_.file(name + ".gad"), std::string(gad.begin(), gad.end())));
  }
  static Matrix4 identity() {
    Matrix4 m;
    MatrixIdentity(&m);
    return m;
  }
  std::string folder_;
  LayerMeshModel model_ = {};
  LayerMeshHolders holders_ = {0, nullptr};
};

TEST_F(LayerHolderTest, NamesakesShareAHolderAndFailuresSwitchOnlyTheirLayerOff) {
  // One layer for each outcome: loaded, shared, not found, broken, generated, and a fog layer
  // whose mesh name has to be ignored.
  WriteMesh("Scene", {{kLayerXMesh, "Robot"},
                      {5, "Robot"},
                      {kLayerXMesh, "Missing"},
                      {kLayerXMesh, "Broken"},
                      {kLayerQuad, "Card"},
                      {kLayerFog, "Robot"}});
  // Emptied, so the path checked below can only have been set by the load: the layer mesh's folder
  // with a closing backslash.
  gLsContext.dataPath[0] = 0;
  LoadLayerMeshModel(&model_, &holders_, &list_, (folder_ + "\\Scene").c_str());
  EXPECT_STREQ(model_.name, "Test");
  EXPECT_EQ(std::string(gLsContext.dataPath), folder_ + "\\");
  // Five of the six layers are of a mesh kind. Holders are counted before names are compared, so
  // sharing and failures leave some of them unfilled: only 0 and 2 end up with a model.
  ASSERT_EQ(holders_.count, 5) << "one holder a used mesh layer";
  LayerMeshEntry* e = LayerMeshEntryAt(&model_, 0, 0);
  EXPECT_EQ(e->layers[0].meshIndex, 0);
  EXPECT_EQ(e->layers[1].meshIndex, 0) << "the namesake shares the first holder";
  EXPECT_EQ(e->layers[2].meshIndex, -1);
  EXPECT_EQ(e->layers[2].sprite.used, 1) << "a mesh found nowhere is skipped quietly";
  EXPECT_EQ(e->layers[3].meshIndex, -1);
  EXPECT_EQ(e->layers[3].sprite.used, 0);
  EXPECT_EQ(e->layers[4].meshIndex, 2) << "the broken mesh took holder 1, the missing one none";
  EXPECT_EQ(e->layers[5].meshIndex, -1) << "a fog layer loads nothing";
  ASSERT_NE(holders_.items[0].model, nullptr);
  // The broken mesh keeps its holder, empty, which is why the quad lands in holder 2. Code walking
  // the holders must expect a null model.
  EXPECT_EQ(holders_.items[1].model, nullptr);
  ASSERT_NE(holders_.items[2].model, nullptr);
  XMeshContainer* quad = holders_.items[2].model->root->meshes;
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(Mesh3DGetNumFaces(quad->mesh), 2u);
  EXPECT_GE(quad->textureIds[0], 0) << "the quad's texture is loaded from the layer mesh's folder";
  // Two meshes failed to load but there is one message: only the broken file is reported.
  ASSERT_EQ(MessageBoxRecorded().size(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "LoadLayerMesh");
  EXPECT_EQ(MessageBoxRecorded()[0].text, "Read Error " + folder_ + "\\Broken.x");
}

TEST_F(LayerHolderTest, AnEntryLoadsItsOwnAndItsNestedEntriesMeshesOnly) {
  LayerMeshHeader header;
  DefaultLayerMeshHeader(&header);
  // Entry 0 nests entry 1. Entry 2 stands apart and names the broken mesh, so a load that reached
  // it would leave a message box.
  header.entriesPerGroup = 3;
  header.layersPerEntry = 1;
  ASSERT_EQ(BuildLayerMeshModel(&model_, &header), 1);
  auto layer = [&](int32_t entry) { return &LayerMeshEntryAt(&model_, 0, entry)->layers[0]; };
  for (int32_t i = 0; i < 3; ++i) {
    layer(i)->sprite.used = 1;
    std::strcpy(layer(i)->meshName, i == 2 ? "Broken" : "Robot");
  }
  layer(0)->kind = kLayerNested;
  layer(0)->subGroup = 0;
  layer(0)->subEntry = 1;
  AddLayerMeshAll(0, 0, &model_, &holders_, &list_, folder_.c_str());
  // Entries 1 and 2 have a mesh layer each; entry 0's layer nests and needs no holder. Entry 2 is
  // counted although it isn't loaded.
  EXPECT_EQ(holders_.count, 2) << "counted over the whole model";
  EXPECT_EQ(layer(1)->meshIndex, 0);
  EXPECT_NE(holders_.items[0].model, nullptr);
  EXPECT_EQ(layer(2)->meshIndex, -1) << "entry 2 is not nested in entry 0";
  EXPECT_TRUE(MessageBoxRecorded().empty());
}

TEST_F(LayerHolderTest, AMissingHeaderGivesTheDefaultModelAndObjectsKeepTheirBoxes) {
  // No such .agb exists, so the default model is built instead, with one group and six layers in
  // its entry.
  LoadLayerMeshData(&model_, &holders_, (folder_ + "\\Nothing").c_str());
  EXPECT_STREQ(model_.name, "New");
  EXPECT_EQ(model_.groupCount, 1);
  EXPECT_EQ(LayerMeshEntryAt(&model_, 0, 0)->layerCount, 6);
  EXPECT_FALSE(MessageBoxRecorded().empty()) << "the file road reports the missing header";

  WriteMesh("Boxed", {{kLayerXMesh, "Robot"}, {kLayerBoundingBox, ""}});
  LayerMeshObject object = {nullptr, nullptr, nullptr};
  EXPECT_EQ(LoadLayerMeshObject(&object, (folder_ + "\\Boxed").c_str()), 1);
  const float* corners = nullptr;
  // The box layer was written without keys of its own and comes out as a unit cube around the
  // origin, so the first corner is at -0.5. Entry 1 doesn't exist and gives 0.
  ASSERT_EQ(GetLayerMeshBox(&object, 0, 0, &corners), 1);
  EXPECT_FLOAT_EQ(corners[0], -0.5f);
  EXPECT_EQ(GetLayerMeshBox(&object, 0, 1, &corners), 0);
  // A first argument of 0 gives 0 even with a loaded object. After the free, the null model gives
  // 0 even with 1.
  EXPECT_EQ(DrawLayerMeshObject(0, nullptr, 0, 0, 0, identity(), &object, 1.0), 0);
  FreeLayerMeshObject(&object);
  EXPECT_EQ(object.model, nullptr);
  EXPECT_EQ(DrawLayerMeshObject(1, nullptr, 0, 0, 0, identity(), &object, 1.0), 0);
}

}  // namespace
}  // namespace xtest
