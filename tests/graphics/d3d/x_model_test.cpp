// X models: the frame tree and its order, meshes with materials and textures, matrix-key
// animations and their failures, the same model in every X form, damaged data refused; playing
// the keys, drawing the subsets under the material state, and picking with the pick ray.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/d3d/model_material.h"
#include "graphics/d3d/x_model_draw.h"
#include "platform/xfile_data.h"
#include "x_model_fixture.h"

namespace xtest {
namespace {

// Loads small X texts into holder_.model through the fixture, then checks what came of them:
// frames and keys, the matrices left by playing, the pixels drawn and the distances picked. Each
// Load destroys the model before it, so pointers taken from one model must not be used after the
// next Load. The drawing tests call AnimateXModel first, since playing fills the combined matrices
// of the frames; the picking test passes its matrix in instead. Material mode, alpha and the pick
// ray are global, and the drawing tests put the first two back.
std::string Names(const XFrame* f) {
  std::string s;
  for (; f; f = f->sibling) s += std::string(f->name ? f->name : "-") + " ";
  return s;
}

TEST_F(XModelTest, FramesMeshesMaterialsAndKeysLoadInTheirPlaces) {
  ASSERT_EQ(Load(Model()), 0);
  XModel* m = holder_.model;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->radius, 0.0f);
  XFrame* body = m->root->firstChild;
  ASSERT_NE(body, nullptr);
  // The animation set takes a place in the tree too: Move stands beside Body, under the root.
  EXPECT_EQ(Names(body), "Body Move ");
  // A second frame goes right after the first child, so the ones after it turn round.
  EXPECT_EQ(Names(body->firstChild), "Arm Tail Leg ");
  XFrame* arm = FindXFrame(m->root, "Arm");
  ASSERT_EQ(arm, body->firstChild);
  // Before any key plays, local and initial both hold the file's offset; playing overwrites local
  // with the key's matrix.
  EXPECT_FLOAT_EQ(arm->local._41, 10.0f);
  EXPECT_FLOAT_EQ(arm->initial._41, 10.0f);
  EXPECT_EQ(FindXFrame(m->root, "arm"), nullptr) << "names compare exactly";

  XMeshContainer* c = body->meshes;
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c->name, "BodyMesh");
  // The only face uses material 1, yet there are two subsets: an unskinned mesh has one for each
  // material in its list, used or not.
  EXPECT_EQ(c->subsetCount, 2u);
  EXPECT_EQ(c->materialCount, 2u);
  EXPECT_FLOAT_EQ(c->materials[0].diffuse.g, 1.0f);
  // -1 marks a material without a texture; other ids index the entries of the texture list.
  EXPECT_EQ(c->textureIds[0], -1);
  ASSERT_GE(c->textureIds[1], 0);
  EXPECT_STREQ(list_.entries[c->textureIds[1]].name, "skin.tga");
  EXPECT_EQ(Mesh3DGetFVF(c->mesh), (uint32_t)(FVF_XYZ | FVF_NORMAL | FVF_TEX1));
  // A mesh without a material list draws nothing, with one grey material.
  XMeshContainer* armMesh = arm->meshes;
  ASSERT_NE(armMesh, nullptr);
  EXPECT_EQ(armMesh->subsetCount, 0u);
  ASSERT_EQ(armMesh->materialCount, 1u);
  EXPECT_FLOAT_EQ(armMesh->materials[0].diffuse.r, 0.5f);
  EXPECT_FLOAT_EQ(armMesh->materials[0].specular.b, 0.5f);

  ASSERT_NE(m->animations, nullptr);
  // The { Arm } reference is resolved to the frame itself, so playing can write to it directly.
  EXPECT_EQ(m->animations->target, arm);
  ASSERT_EQ(m->animations->keyCount, 3u);
  EXPECT_EQ(m->animations->keys[2].time, 60u);
  EXPECT_FLOAT_EQ(m->animations->keys[2].matrix._41, 3.0f);

  // Destroying the model gives the texture back.
  const int32_t id = c->textureIds[1];
  // The id was copied out first because c belongs to the model destroyed here. The entry stays in
  // the list, with a count of 1.
  FreeModel();
  EXPECT_EQ(list_.entries[id].count, 1);
}

// The text is parsed once and written out again in the three other forms, so a difference after
// loading comes from the form and not from the model.
TEST_F(XModelTest, TheSameModelLoadsAlikeInEveryForm) {
  XDataFile tree;
  const std::string text = Model();
  ASSERT_TRUE(ParseXData(text.data(), text.size(), &tree));
  for (XDataForm form : {kXDataBinary, kXDataTextZip, kXDataBinaryZip}) {
    SCOPED_TRACE(form);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteXData(&tree, form, form == kXDataBinaryZip, &bytes));
    // The string is built from a byte range because the binary forms may hold zero bytes; Load
    // takes the length from its size.
    ASSERT_EQ(Load(std::string(bytes.begin(), bytes.end())), 0);
    XModel* m = holder_.model;
    EXPECT_EQ(Names(m->root->firstChild->firstChild), "Arm Tail Leg ");
    XMeshContainer* c = m->root->firstChild->meshes;
    EXPECT_EQ(c->subsetCount, 2u);
    EXPECT_GE(c->textureIds[1], 0);
    EXPECT_EQ(Mesh3DGetNumFaces(c->mesh), 1u);
    ASSERT_EQ(m->animations->keyCount, 3u);
    EXPECT_EQ(m->animations->keys[1].time, 30u);
    EXPECT_FLOAT_EQ(m->animations->keys[1].matrix._41, 2.0f);
  }
}

TEST_F(XModelTest, AnimationFailuresStayInTheirSetAndMeshFailuresEndTheLoad) {
  // Frame A comes first in every case, so { A } has a frame to name and a failed animation still
  // leaves a model behind.
  const std::string head = "xof 0303txt 0032\nFrame A { }\n";
  const std::string key = "AnimationKey { 4; 1; 0; 16; " + Translation(1, 0, 0) + ";;; }";
  // A failed animation stays in the list with the keys it had so far, and the load still returns
  // 0. Key type 0 leaves one animation without keys and the valid one after it is never added; a
  // second target fails before its key block is reached, so it has none either; a second key block
  // fails after the first was stored, so that one counts as keyed.
  struct Case {
    const char* what;
    std::string body;
    int result;
    int animations;  // in the model's list, or -1 for no model
    int keyed;       // of them with keys
  } cases[] = {
      {"key type 0 stops the set", "AnimationSet S { Animation { { A } AnimationKey { 0; 1; 0; 4; 1.0;0.0;0.0;0.0;;; } }"
                                   " Animation { { A } " + key + " } }", 0, 1, 0},
      {"unknown target", "AnimationSet S { Animation { { B } " + key + " } }", 0, 1, 0},
      {"second target", "Frame B { } AnimationSet S { Animation { { A } { B } " + key + " } }", 0, 1, 0},
      {"second key block", "AnimationSet S { Animation { { A } " + key + " " + key + " } }", 0, 1, 1},
      {"two animations", "AnimationSet S { Animation { { A } " + key + " } Animation { { A } " + key + " } }", 0, 2, 2},
      {"face past the vertices", "Mesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3;0,1,3;; }", kXLoadFail,
       -1, 0},
      {"vertex count past the data", "Mesh { 99; 0.0;0.0;0.0;; 1; 3;0,0,0;; }", kXLoadFail, -1, 0},
      {"20000 nested frames", "", kXLoadFail, -1, 0},
  };
  // The last case is filled in here by its index, so a row added before it must move the 7 along.
  // Its text opens 20000 frames and closes none.
  cases[7].body.clear();
  for (int i = 0; i < 20000; ++i) cases[7].body += "Frame{";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Load(head + c.body), c.result);
    if (c.animations < 0) {
      // Load cleared the pointer beforehand, so this shows that a failed load hands out no
      // half-built model.
      EXPECT_EQ(holder_.model, nullptr);
      continue;
    }
    ASSERT_NE(holder_.model, nullptr);
    int n = 0, keyed = 0;
    // Animations are chained by nextAnimation, apart from the sibling links of the tree; the
    // comparison adds 1 for each one with keys.
    for (XFrame* a = holder_.model->animations; a; a = a->nextAnimation, ++n) keyed += a->keyCount > 0;
    EXPECT_EQ(n, c.animations);
    EXPECT_EQ(keyed, c.keyed);
  }
  // The last case left no model, so the loader can be called directly without Load's freeing step.
  // Null data gives 1, unlike empty data, which is a load failure.
  EXPECT_EQ(LoadXFileHierarchy(&holder_, 0, &list_, nullptr, 0), 1);
  EXPECT_EQ(LoadXFileHierarchy(&holder_, 0, &list_, "", 0), kXLoadFail);
  EXPECT_EQ(LoadXFileHierarchy(&holder_, 1, &list_, "NO\\SUCH.x", 0), kXLoadFail);
}

TEST_F(XModelTest, KeysPlayAtAThirdOfTheTimeWithoutBlending) {
  ASSERT_EQ(Load(Model()), 0);
  Matrix4 world;
  // The height of 100 is found in no frame or key, so in the combined matrix it can only come from
  // the world passed in.
  MatrixTranslation(&world, 0, 100, 0);
  XFrame* arm = FindXFrame(holder_.model->root, "Arm");
  // The keys lie at 0, 30 and 60 with x = 1, 2 and 3. The time is divided by three and wrapped at
  // the last key; the result is the last key passed, but the matrix shown is the one after it.
  // Time 90 gives 30, so key 1 is passed and key 2 shows x = 3; 180 gives 60, which wraps to 0 and
  // shows x = 2; 270 gives 90, which wraps to 30.
  struct Case {
    float time;
    float x;  // the key's translation
    int last;
  } cases[] = {{0, 2, 0}, {60, 2, 0}, {89, 2, 0}, {90, 3, 1}, {179, 3, 1}, {180, 2, 0}, {270, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(AnimateXModel(&holder_, &c.time, world), c.last);
    EXPECT_FLOAT_EQ(arm->local._41, c.x);
    // Body's matrix is the identity, so the key's x arrives unchanged; the arm's own offset of 10
    // has been replaced.
    EXPECT_FLOAT_EQ(arm->combined._41, c.x);
    EXPECT_FLOAT_EQ(arm->combined._42, 100.0f) << "the parent's world comes after the frame's own";
  }
  // Every key at time 0: the last key, and no division by nothing.
  holder_.model->animations->keys[1].time = holder_.model->animations->keys[2].time = 0;
  const float t = 45.0f;
  EXPECT_EQ(AnimateXModel(&holder_, &t, world), 1);
  EXPECT_FLOAT_EQ(arm->local._41, 3.0f);
  // A holder without a model is accepted and answers 0.
  LayerMeshHolder empty = {nullptr, nullptr};
  EXPECT_EQ(AnimateXModel(&empty, &t, world), 0);
}

TEST_F(XModelTest, SubsetsDrawUnderTheMaterialStateAndAlphaZeroHides) {
  ASSERT_EQ(Load(Model()), 0);
  Matrix4 world;
  MatrixIdentity(&world);
  const float t = 0;
  // Time 0 is enough here: the call is needed for the matrices it leaves in the frames.
  AnimateXModel(&holder_, &t, world);
  XMeshContainer* c = holder_.model->root->firstChild->meshes;
  struct Case {
    int32_t mode;
    float alpha;
    bool drawn;
  } cases[] = {{0, 1.0f, true}, {1, 1.0f, true}, {0, 0.0f, false}, {1, 0.5f, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode * 10 + k.alpha);
    SetModelMaterialMode(k.mode);
    SetModelAlpha(k.alpha);
    Begin();
    Device3DSetRenderState(gD3DDevice, RS_CULLMODE, CULL_CW);
    // Starting at 5 shows that the count is added to and not set: two subsets make 7.
    uint32_t counter = 5;
    EXPECT_EQ(DrawXMeshContainer(c, &counter), 0);
    EXPECT_EQ(counter, 7u) << "the counter grows even when nothing is drawn";
    End();
    Capture();
    // The screen centre lies inside the triangle; 0 is what it reads when nothing was drawn.
    EXPECT_EQ(Pixel(400, 300) != 0, k.drawn);
  }
  // The file gives this material an alpha of 1.0, so the 0.5 comes from the last case, which must
  // stay a mode 1 case.
  EXPECT_FLOAT_EQ(c->materials[1].diffuse.a, 0.5f) << "mode 1 leaves the alpha in the model's own materials";
  SetModelMaterialMode(0);
  SetModelAlpha(1.0f);
  EXPECT_FLOAT_EQ(gModelMaterial.diffuse.a, 1.0f);
  Begin();
  EXPECT_EQ(DrawXFrameTree(&holder_), 0);
  End();
}

// Three textured materials declared inside the frame and named by the mesh's list; the left face
// uses the second, the right face the third, the first none. Skinned, the subsets are the two
// materials used and each still draws with its own.
std::string ColouredPair(bool skinned) {
  std::string materials;
  // One name serves twice, for the mesh's { Red } style references and for the texture file. All
  // three materials are white, so the colour on the screen can only come from the texture.
  for (const char* name : {"Red", "Green", "Blue"})
    materials += std::string(" Material ") + name + " { 1.0;1.0;1.0;1.0;; 5.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;;"
                 " TextureFilename { \"" + name + ".tga\"; } }\n";
  // The skin ties all six vertices to Body at full weight with an identity offset, so the skinned
  // pair stands exactly where the plain one does.
  return "xof 0303txt 0032\nFrame Body {\n" + materials +
         " Mesh Pair { 6; -2.5;-1.0;0.0;, -2.5;1.0;0.0;, -0.5;-1.0;0.0;, 0.5;-1.0;0.0;, 0.5;1.0;0.0;, 2.5;-1.0;0.0;;\n"
         "  2; 3;0,1,2;, 3;3,4,5;;\n"
         "  MeshTextureCoords { 6; 0.0;0.0;, 0.0;1.0;, 1.0;0.0;, 0.0;0.0;, 0.0;1.0;, 1.0;0.0;; }\n"
         "  MeshMaterialList { 3; 2; 1, 2;; { Red } { Green } { Blue } }\n" +
         (skinned ? "  SkinWeights { \"Body\"; 6; 0,1,2,3,4,5; 1.0,1.0,1.0,1.0,1.0,1.0; " + Translation(0, 0, 0) +
                        ";; }\n"
                  : "") +
         " }\n}\n";
}

TEST_F(XModelTest, SubsetsDrawWithTheMaterialsTheyStandFor) {
  ASSERT_TRUE(qktest::WriteHostFile(dir_.file("Red.tga"), qktest::Picture(4, 4, 0xFF0000, 1)));
  ASSERT_TRUE(qktest::WriteHostFile(dir_.file("Green.tga"), qktest::Picture(4, 4, 0x00FF00, 1)));
  ASSERT_TRUE(qktest::WriteHostFile(dir_.file("Blue.tga"), qktest::Picture(4, 4, 0x0000FF, 1)));
  for (bool skinned : {false, true})
    for (XDataForm form : {kXDataText, kXDataBinary}) {
      SCOPED_TRACE(std::string(skinned ? "skinned " : "plain ") + (form == kXDataText ? "text" : "binary"));
      XDataFile tree;
      const std::string text = ColouredPair(skinned);
      ASSERT_TRUE(ParseXData(text.data(), text.size(), &tree));
      std::vector<uint8_t> bytes;
      ASSERT_TRUE(WriteXData(&tree, form, 0, &bytes));
      ASSERT_EQ(Load(std::string(bytes.begin(), bytes.end())), 0);
      XMeshContainer* c = holder_.model->root->firstChild->meshes;
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->materialCount, 3u);
      // Skinning drops the unused Red, so subset 0 then stands for material 1. Taking the subset
      // number as the material number would draw the left face red.
      EXPECT_EQ(c->subsetCount, skinned ? 2u : 3u);
      Matrix4 world;
      MatrixIdentity(&world);
      const float t = 0;
      AnimateXModel(&holder_, &t, world);
      SetModelMaterialMode(1);
      Begin();
      // These faces turn clockwise towards the camera, the other way from the fixture's triangle,
      // and clockwise culling would remove them.
      Device3DSetRenderState(gD3DDevice, RS_CULLMODE, CULL_NONE);
      EXPECT_EQ(DrawXFrameTree(&holder_), 0);
      End();
      Capture();
      SetModelMaterialMode(0);
      // Five units away, one model unit is about 145 pixels. (110, 372) is therefore near (-2.0,
      // -0.5) in the left face, and (545, 372) near (1.0, -0.5) in the right one.
      EXPECT_EQ(Pixel(110, 372), 0x00FF00u) << "the left face's material";
      EXPECT_EQ(Pixel(545, 372), 0x0000FFu) << "the right face's material";
    }
}

TEST_F(XModelTest, PickRayHitsTheTriangleUnderThePointAndMissesBesideIt) {
  ASSERT_EQ(Load(Model()), 0);
  Matrix4 identity;
  MatrixIdentity(&identity);
  XMeshContainer* c = holder_.model->root->firstChild->meshes;
  // The ray is left in globals that the pick functions read, so this call must come before them.
  // The middle of the 800 x 600 view looks straight along z from the eye.
  GetPickRay(gLsContext.view, 400, 300);
  EXPECT_NEAR(gPickRayOrigin[2], -5.0f, 1e-5);
  EXPECT_NEAR(PickFrameTree(holder_.model->root, identity), 5.0f, 1e-4);
  EXPECT_EQ(PickMesh(3, c->mesh, identity), -1.0f) << "the other corner order sees its back";
  Matrix4 moved;
  MatrixTranslation(&moved, 0, 0, 2);
  // The mesh is moved two units away from the eye, so the distance grows from 5 to 7.
  EXPECT_NEAR(PickMesh(2, c->mesh, moved), 7.0f, 1e-4);
  // This corner meets z = 0 near (-2.7, 2.0), left of the body's triangle, and the arm at x = 10
  // is out of view. A miss is -1, which no distance can be.
  GetPickRay(gLsContext.view, 10, 10);
  EXPECT_EQ(PickFrameTree(holder_.model->root, identity), -1.0f);
  // A ray along the face's plane misses too.
  const float a[3] = {0, 0, 0}, b[3] = {0, 1, 0}, d[3] = {0, 0, 1};
  gPickRayOrigin[0] = gPickRayOrigin[1] = gPickRayOrigin[2] = 0;
  // The triangle lies in the plane x = 0 and the ray runs along its edge from a to d.
  gPickRayDir[0] = 0, gPickRayDir[1] = 0, gPickRayDir[2] = 1;
  EXPECT_EQ(IntersectTriangle(a, b, d), -1.0f);
}

}  // namespace
}  // namespace xtest
