// The layer mesh renderer: meshes follow their keys and stay hidden before their first one, an end
// marker ends the draw, signals, lights, camera, fog and stencil masks set what they set, children
// of hidden layers hide, nested entries run on their own time, the per-layer states reset after
// the draw; picking finds the nearest layer and an entry's box stands where its box layer is.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/d3d/layer_mesh_draw.h"
#include "graphics/d3d/layer_mesh_object.h"
#include "graphics/d3d/x_model_draw.h"
#include "x_model_fixture.h"

namespace xtest {
namespace {

// Fields that aren't passed keep what NewLayerKey gives them, so a test states only what it is
// about.
LayerMeshKey Key(int32_t frame, float x = 0, float y = 0, float z = 0) {
  LayerMeshKey k;
  NewLayerKey(&k);
  k.frame = frame;
  k.position[0] = x, k.position[1] = y, k.position[2] = z;
  return k;
}

// Group 0 starts with two entries without layers and there is one loaded mesh in holder 0. Tests
// build an entry with Add, run it with Draw, then read pixels or device state back.
class LayerDrawTest : public XModelTest {
 protected:
  void SetUp() override {
    XModelTest::SetUp();
    LayerMeshHeader header;
    DefaultLayerMeshHeader(&header);
    header.entriesPerGroup = 2;
    // With no layers to start with, the first Add on an entry makes its layer 0, and the indices
    // in the tests count from there.
    header.layersPerEntry = 0;
    ASSERT_EQ(BuildLayerMeshModel(&model_, &header), 1);
    holders_.count = 1;
    holders_.items = new LayerMeshHolder[1]();
    holders_.items[0].list = &list_;
    const std::string x = Model();
    ASSERT_EQ(LoadXFileHierarchy(&holders_.items[0], 0, &list_, x.data(), x.size()), 0);
    MatrixIdentity(&identity_);
  }
  void TearDown() override {
    FreeLayerMeshList(&holders_);
    ClearLayerMeshModel(&model_);
    // Covers the light numbers the tests switch on or read; light state belongs to the device, not
    // to the model freed above.
    for (uint32_t i = 1; i <= 7; ++i) Device3DLightEnable(gD3DDevice, i, 0);
    XModelTest::TearDown();
  }
  // A used, visible layer of the kind in slot `slot` under `parent`, with the given keys.
  LayerMeshLayer* Add(int32_t entry, int32_t kind, std::vector<LayerMeshKey> keys, int32_t slot = 1,
                      int32_t parent = -1) {
    // Grows the entry by one: a larger entry is built, the old layers and tracks are carried over,
    // then the old one is freed and replaced. A layer pointer from an earlier Add on the same
    // entry is dead after this, while pointers into the other entry stay good.
    LayerMeshEntry* e = LayerMeshEntryAt(&model_, 0, entry);
    LayerMeshEntry grown = {};
    EXPECT_EQ(InitLayerMeshEntry(&grown, e->layerCount + 1), 1);
    for (int32_t i = 0; i < e->layerCount; ++i) {
      grown.layers[i] = e->layers[i];
      CopyLayerTrack(&grown.tracks[i], &e->tracks[i]);
    }
    FreeLayerMeshEntry(e);
    *e = grown;
    LayerMeshLayer* l = &e->layers[e->layerCount - 1];
    l->sprite.used = 1;
    l->visible = 1;
    l->kind = kind;
    l->slot = slot;
    l->parentSlot = parent;
    l->lighting = 0;
    // Kinds below kLayerSpriteOnly draw the mesh in holder 0; for the rest, -1 means no mesh.
    l->meshIndex = kind < kLayerSpriteOnly ? 0 : -1;
    LayerMeshTrack* t = &e->tracks[e->layerCount - 1];
    EXPECT_EQ(AllocLayerKeys(t, (int32_t)keys.size()), 1);
    for (size_t k = 0; k < keys.size(); ++k) t->keys[k] = keys[k];
    // Evaluation needs the keys in frame order, so a test may list them in any order.
    SortLayerTrack(t);
    return l;
  }
  // Draws one frame and captures it, so Pixel can be used right after. The result is the
  // renderer's: 1 while the entry is still running at this frame, 0 once it has ended.
  int Draw(int32_t frame, int32_t* signal = nullptr, int32_t entry = 0) {
    Begin();
    Device3DSetRenderState(gD3DDevice, RS_ZENABLE, ZB_TRUE);
    const int r = DrawLayerMeshEntry(1, signal, frame, LayerMeshEntryAt(&model_, 0, entry), &model_, &holders_, 0,
                                     1.0f, identity_, 1.0);
    End();
    Capture();
    return r;
  }
  uint32_t State(RenderState3D s) {
    uint32_t v = 0;
    Device3DGetRenderState(gD3DDevice, s, &v);
    return v;
  }
  LayerMeshModel model_ = {};
  LayerMeshHolders holders_ = {0, nullptr};
  Matrix4 identity_;
};

TEST_F(LayerDrawTest, MeshesFollowTheirKeysAndHideBeforeTheirFirstKey) {
  // The mesh appears at the centre at frame 20 and has moved 3 units right by frame 40.
  Add(0, kLayerXMesh, {Key(20), Key(40, 3.0f)});
  struct Case {
    int32_t frame;
    int running;
    bool centre, right;  // drawn at the screen centre, at the right of it
  } cases[] = {{10, 1, false, false}, {20, 1, true, false}, {40, 0, false, true}, {90, 0, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    EXPECT_EQ(Draw(c.frame), c.running);
    EXPECT_EQ(Pixel(395, 300) != 0, c.centre);
    EXPECT_EQ(Pixel(750, 300) != 0, c.right);
  }
  // Frame 20 gave 1 above; without holders the same call gives 0.
  LayerMeshHolders none = {0, nullptr};
  EXPECT_EQ(DrawLayerMeshEntry(1, nullptr, 20, LayerMeshEntryAt(&model_, 0, 0), &model_, &none, 0, 1.0f, identity_,
                               1.0),
            0);
}

TEST_F(LayerDrawTest, AnEndMarkerEndsTheDrawBeforeTheLayersAfterIt) {
  Add(0, kLayerEndMarker, {Key(5)});
  LayerMeshLayer* fog = Add(0, kLayerFog, {Key(0)}, 2);
  (void)fog;
  LayerMeshEntry* e = LayerMeshEntryAt(&model_, 0, 0);
  // A fog key carries its fog mode in alpha; 3 is FOG_LINEAR, so the fog layer switches fog on
  // whenever the draw reaches it.
  e->tracks[1].keys[0].alpha = 3;
  Device3DSetRenderState(gD3DDevice, RS_FOGENABLE, 0);
  // Frame 6 is past the marker's key at 5, so the draw stops at layer 0 and the fog layer never
  // touches RS_FOGENABLE.
  EXPECT_EQ(Draw(6), 0);
  EXPECT_EQ(State(RS_FOGENABLE), 0u);
  EXPECT_EQ(Draw(3), 1) << "the marker before its key counts as running";
  EXPECT_EQ(State(RS_FOGENABLE), 1u);
}

TEST_F(LayerDrawTest, SignalsLightsCameraFogAndStencilSetWhatTheySet) {
  LayerMeshKey signal = Key(10);
  // The signal is delivered as a whole number: 3.7 is cut to 3, not rounded to 4.
  signal.alpha = 3.7f;
  Add(0, kLayerSignal, {signal});
  // One light more than the draw switches on: lights are numbered from 1 in layer order, and the
  // seventh must stay off. The x position is i, so light 3 can be recognised by x = 2.
  for (int i = 0; i < 7; ++i) {
    LayerMeshKey light = Key(0, (float)i, 2, 3);
    // A light key reuses general fields: alpha is the range, colourA the diffuse colour, and scale
    // the three attenuation factors, so scale[1] arrives as attenuation1.
    light.alpha = 25.0f;
    light.colourA[0] = 0.5f;
    light.scale[0] = 0.0f, light.scale[1] = 0.25f, light.scale[2] = 0.0f;
    Add(0, kLayerPointLight, {light}, 2 + i);
  }
  LayerMeshKey camera = Key(0, 0, 0, -7);
  // For a camera, alpha is the field of view in degrees and texOffset[0] the far plane; 60 degrees
  // are turned into about 1.047 radians for the expected projection below.
  camera.alpha = 60.0f;
  camera.texOffset[0] = 200.0f;
  Add(0, kLayerCamera, {camera}, 10);
  LayerMeshKey fog = Key(0);
  fog.alpha = 3.0f;
  fog.colourA[0] = 1.0f, fog.colourA[1] = 0.5f, fog.colourA[2] = 0.0f;
  // For fog, scale holds start, end and density in that order.
  fog.scale[0] = 5.0f, fog.scale[1] = 50.0f, fog.scale[2] = 0.5f;
  Add(0, kLayerFog, {fog}, 11);
  // The stencil layer is added last, so the depth and stencil states it sets are still there to
  // read when the draw returns.
  Add(0, kLayerStencil, {Key(0)}, 12)->meshIndex = -1;

  // Neither 3 nor 0, so both reads below show that the draw wrote the value. The signal holds for
  // its key's frame alone: frame 10 gives 3, frame 11 gives 0.
  int32_t value = -5;
  Draw(10, &value);
  EXPECT_EQ(value, 3);
  Draw(11, &value);
  EXPECT_EQ(value, 0);
  for (uint32_t n = 1; n <= 7; ++n) {
    int on = 0;
    Device3DGetLightEnable(gD3DDevice, n, &on);
    EXPECT_EQ(on, n <= 6 ? 1 : 0) << "light " << n;
  }
  Light3D l;
  Device3DGetLight(gD3DDevice, 3, &l);
  EXPECT_EQ(l.type, (uint32_t)LIGHT_POINT);
  EXPECT_FLOAT_EQ(l.position.x, 2.0f);
  EXPECT_FLOAT_EQ(l.range, 25.0f);
  EXPECT_FLOAT_EQ(l.attenuation1, 0.25f);
  EXPECT_FLOAT_EQ(l.diffuse.r, 0.5f);
  // The camera layer: the view is where it stands, and the projection has its field and far plane.
  Matrix4 view, projection, want;
  Device3DGetTransform(gD3DDevice, TS_VIEW, &view);
  Device3DGetTransform(gD3DDevice, TS_PROJECTION, &projection);
  // The view is the inverse of the camera's placement, so z = -7 becomes a translation of +7. The
  // copy behind gLsContext.view has to match, since picking takes its ray from there.
  EXPECT_FLOAT_EQ(view._43, 7.0f);
  EXPECT_FLOAT_EQ(gLsContext.view->_43, 7.0f);
  MatrixPerspectiveFovLH(&want, 60.0f * 0.017453292f, 800.0f / 600.0f, 0.1f, 200.0f);
  EXPECT_FLOAT_EQ(projection._11, want._11);
  EXPECT_FLOAT_EQ(projection._33, want._33);
  EXPECT_EQ(State(RS_FOGENABLE), 1u);
  // The colour parts are cut, not rounded: 0.5 x 255 = 127.5 gives 0x7F.
  EXPECT_EQ(State(RS_FOGCOLOR), 0xFFFF7F00u);
  EXPECT_EQ(StateFloat3D(State(RS_FOGSTART)), 5.0f);
  EXPECT_EQ(StateFloat3D(State(RS_FOGEND)), 50.0f);
  EXPECT_EQ(StateFloat3D(State(RS_FOGDENSITY)), 0.5f);
  EXPECT_EQ(State(RS_FOGVERTEXMODE), (uint32_t)FOG_LINEAR);
  EXPECT_EQ(State(RS_FOGTABLEMODE), (uint32_t)FOG_NONE);
  EXPECT_EQ(State(RS_RANGEFOGENABLE), 1u);
  EXPECT_EQ(State(RS_ZFUNC), (uint32_t)CMP_NEVER);
  EXPECT_EQ(State(RS_STENCILENABLE), 1u);
  EXPECT_EQ(State(RS_STENCILREF), 2u);
  EXPECT_EQ(State(RS_STENCILPASS), (uint32_t)STENCILOP_REPLACE);

  // The cut-in's draw keeps the depth function and the stencil states as they were.
  Device3DSetRenderState(gD3DDevice, RS_ZFUNC, CMP_LESSEQUAL);
  Device3DSetRenderState(gD3DDevice, RS_STENCILENABLE, 0);
  Device3DSetRenderState(gD3DDevice, RS_STENCILREF, 0);
  // The same stencil layer runs here at frame 0. The plain draw left CMP_NEVER, stencil on and
  // reference 2, so finding the three values set just above shows they were put back.
  DrawLayerMeshKeepStates(1, &value, 0, 0, 0, &model_, &holders_, identity_, 1.0);
  EXPECT_EQ(State(RS_ZFUNC), (uint32_t)CMP_LESSEQUAL);
  EXPECT_EQ(State(RS_STENCILENABLE), 0u);
  EXPECT_EQ(State(RS_STENCILREF), 0u);
}

TEST_F(LayerDrawTest, ChildrenOfHiddenLayersHideAndNestedEntriesRunOnTheirOwnTime) {
  LayerMeshKey hidden = Key(0);
  hidden.visible = 0;
  Add(0, kLayerBoundingBox, {hidden}, 1);
  Add(0, kLayerPointLight, {Key(0)}, 2, 1);  // child of the hidden slot
  LayerMeshLayer* nest = Add(0, kLayerNested, {Key(10)}, 3);
  // The nested entry's clock starts at the nesting layer's first key: outer frame 15 is inner
  // frame 5, where the signal's key is, and outer frame 14 is inner frame 4, which has no signal.
  nest->subGroup = 0;
  nest->subEntry = 1;
  LayerMeshKey signal = Key(5);
  signal.alpha = 9.0f;
  Add(1, kLayerSignal, {signal});
  // Switched on beforehand, so the off read below has to come from the draw.
  Device3DLightEnable(gD3DDevice, 1, 1);
  int32_t value = -1;
  Draw(15, &value);
  EXPECT_EQ(value, 9) << "the nested entry is at its frame 5";
  int on = 1;
  Device3DGetLightEnable(gD3DDevice, 1, &on);
  EXPECT_EQ(on, 0) << "a light under a hidden layer is switched off";
  Draw(14, &value);
  EXPECT_EQ(value, 0);
  // An entry that nests itself is not drawn again within itself.
  nest->subEntry = 0;
  EXPECT_EQ(Draw(15, &value), 0);
}

// An entry is never drawn within itself, directly or through an entry it nests: a file that does so
// would otherwise draw it again at every depth, as many times over as it has nesting layers.
TEST_F(LayerDrawTest, AnEntryNestedInItselfIsNotDrawnAgain) {
  // Entry 0's mesh stands at the centre. The nesting layer added in the loop is moved 3 to the
  // right, so a second copy would show at (750, 300).
  Add(0, kLayerXMesh, {Key(0)});
  LayerMeshLayer* back = Add(1, kLayerNested, {Key(0)}, 1);  // entry 1 nests entry 0
  back->subGroup = 0;
  back->subEntry = 0;
  // 0 makes entry 0 nest itself directly; 1 makes it nest entry 1, which nests entry 0 again.
  for (int32_t through : {0, 1}) {
    SCOPED_TRACE(through);
    // Layers pile up in entry 0 over the two passes: layer 1 is the first pass's nesting layer,
    // and subGroup -1 keeps it from nesting, so the second pass tests only the way through entry
    // 1.
    if (through == 1) LayerMeshEntryAt(&model_, 0, 0)->layers[1].subGroup = -1;  // the first case's layer off
    LayerMeshLayer* nest = Add(0, kLayerNested, {Key(0, 3.0f)}, 2);
    nest->subGroup = 0;
    nest->subEntry = through;
    Draw(0);
    EXPECT_NE(Pixel(395, 300), 0u) << "the entry itself";
    EXPECT_EQ(Pixel(750, 300), 0u) << "a copy of it one nesting step to the right";
  }
}

// A nesting layer's first key as far back as a key frame goes puts the nested entry at the last
// frame there is, without the difference running over.
TEST_F(LayerDrawTest, AFirstKeyFarBackHoldsTheNestedEntryAtTheLastFrame) {
  // 15 - INT32_MIN would be 2147483663, 16 more than an int32_t can hold. The nested frame is held
  // at INT32_MAX instead, which is where the signal's key sits.
  LayerMeshLayer* nest = Add(0, kLayerNested, {Key(INT32_MIN)}, 1);
  nest->subGroup = 0;
  nest->subEntry = 1;
  LayerMeshKey signal = Key(INT32_MAX);
  signal.alpha = 4.0f;
  Add(1, kLayerSignal, {signal});
  int32_t value = -1;
  Draw(15, &value);
  EXPECT_EQ(value, 4);
}

TEST_F(LayerDrawTest, LayerStatesApplyPerLayerAndResetAfterTheDraw) {
  // 7 and 11 are the TOP_ values of the same number and go through as they are with normal alpha
  // blending. 12 to 15 don't stand for the texture operations of those numbers; they pick a blend
  // pair, with 13 adding to the picture.
  struct Case {
    int16_t colourOp;
    uint32_t src, dst, op;
  } cases[] = {{7, BLEND_SRCALPHA, BLEND_INVSRCALPHA, TOP_ADD},
               {11, BLEND_SRCALPHA, BLEND_INVSRCALPHA, TOP_ADDSMOOTH},
               {12, BLEND_SRCALPHA, BLEND_INVSRCALPHA, TOP_MODULATE},
               {13, BLEND_SRCALPHA, BLEND_ONE, TOP_MODULATE},
               {14, BLEND_ZERO, BLEND_INVSRCCOLOR, TOP_MODULATE},
               {15, BLEND_ONE, BLEND_ZERO, TOP_DISABLE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colourOp);
    // Opaque blending and a disabled stage to begin with, so what is read for 7 to 14 was set by
    // ApplyLayerStates.
    Device3DSetRenderState(gD3DDevice, RS_SRCBLEND, BLEND_ONE);
    Device3DSetRenderState(gD3DDevice, RS_DESTBLEND, BLEND_ZERO);
    Device3DSetTextureStageState(gD3DDevice, 0, TSS_COLOROP, TOP_DISABLE);
    LayerMeshLayer layer;
    DefaultLayerMeshLayer(&layer);
    layer.colourOp = c.colourOp;
    // Shade mode 3 takes texture coordinates from the camera-space normal, read back as
    // TCI_CAMERASPACENORMAL.
    layer.shadeMode = 3;
    layer.cullMode = CULL_NONE;
    layer.zWrite = 0;
    layer.filter = TEXF_POINT;
    ApplyLayerStates(&layer);
    uint32_t op = 0, index = 0, filter = 0;
    Device3DGetTextureStageState(gD3DDevice, 0, TSS_COLOROP, &op);
    Device3DGetTextureStageState(gD3DDevice, 0, TSS_TEXCOORDINDEX, &index);
    Device3DGetTextureStageState(gD3DDevice, 0, TSS_MAGFILTER, &filter);
    EXPECT_EQ(State(RS_SRCBLEND), c.src);
    EXPECT_EQ(State(RS_DESTBLEND), c.dst);
    EXPECT_EQ(op, c.op);
    EXPECT_EQ(index, (uint32_t)TCI_CAMERASPACENORMAL);
    EXPECT_EQ(State(RS_CULLMODE), (uint32_t)CULL_NONE);
    EXPECT_EQ(State(RS_ZWRITEENABLE), 0u);
    EXPECT_EQ(filter, (uint32_t)TEXF_POINT);
    // The reset gives the same defaults whichever case ran before it, so one layer's states don't
    // reach what is drawn next.
    ResetLayerStates();
    Device3DGetTextureStageState(gD3DDevice, 0, TSS_COLOROP, &op);
    Device3DGetTextureStageState(gD3DDevice, 0, TSS_TEXCOORDINDEX, &index);
    Device3DGetTextureStageState(gD3DDevice, 0, TSS_MINFILTER, &filter);
    EXPECT_EQ(op, (uint32_t)TOP_MODULATE);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(filter, (uint32_t)TEXF_LINEAR);
    EXPECT_EQ(State(RS_CULLMODE), (uint32_t)CULL_CW);
    EXPECT_EQ(State(RS_ZWRITEENABLE), 1u);
    EXPECT_EQ(State(RS_DESTBLEND), (uint32_t)BLEND_INVSRCALPHA);
  }
}

TEST_F(LayerDrawTest, PickingFindsTheNearestLayerAndTheBoxStandsOnItsLayer) {
  Add(0, kLayerXMesh, {Key(0)}, 1);
  Add(0, kLayerXMesh + 3, {Key(0, 0, 0, -2)}, 2);  // the same mesh, nearer the camera
  LayerMeshKey box = Key(0, 1, 2, 3);
  box.scale[0] = box.scale[1] = box.scale[2] = 2.0f;
  Add(0, kLayerBoundingBox, {box}, 3);
  LayerMeshEntry* e = LayerMeshEntryAt(&model_, 0, 0);
  // PickLayerMesh takes no ray: it uses the one the last GetPickRay left, so this call has to come
  // first and again for each new screen point. (400, 300) is the screen centre, where both meshes
  // lie.
  GetPickRay(gLsContext.view, 400, 300);
  // The result is the layer's index in the entry, not its slot: the nearer mesh has slot 2 but
  // index 1.
  EXPECT_EQ(PickLayerMesh(e, &holders_, 0), 1);
  e->layers[1].visible = 0;
  EXPECT_EQ(PickLayerMesh(e, &holders_, 0), 0) << "a hidden layer is not picked";
  GetPickRay(gLsContext.view, 5, 5);
  EXPECT_EQ(PickLayerMesh(e, &holders_, 0), -1);

  float corners[24];
  // Scale is the full side length, so a box of 2 around (1, 2, 3) reaches 1 each way: x 0 to 2, y
  // 1 to 3, z 2 to 4. Corner 0 is (0, 3, 2) and corner 7 is (2, 1, 4). The result is the box
  // layer's index.
  EXPECT_EQ(GetEntryBox(e, identity_, corners), 2);
  EXPECT_FLOAT_EQ(corners[0], 0.0f);
  EXPECT_FLOAT_EQ(corners[1], 3.0f);
  EXPECT_FLOAT_EQ(corners[2], 2.0f);
  EXPECT_FLOAT_EQ(corners[21], 2.0f);
  EXPECT_FLOAT_EQ(corners[22], 1.0f);
  EXPECT_FLOAT_EQ(corners[23], 4.0f);
  // Entry 1 has no layers, hence no box layer, and -1 says so.
  EXPECT_EQ(GetEntryBox(LayerMeshEntryAt(&model_, 0, 1), identity_, corners), -1);
  Matrix4 world;
  EXPECT_EQ(GetLayerWorldMatrix(identity_, e, &world, 1, 0), 1);
  EXPECT_FLOAT_EQ(world._43, -2.0f);
  e->layers[1].sprite.used = 0;
  EXPECT_EQ(GetLayerWorldMatrix(identity_, e, &world, 1, 0), 0);
}

}  // namespace
}  // namespace xtest
