/*
 * Builds layer mesh files byte by byte in memory and checks how they are parsed, then checks how
 * key tracks are evaluated and where a generated quad's corners lie. Gad joins a layer count, one
 * layer, its track and the keys from Key into a file image, which the parser tests, some after
 * damaging a count, hand to ParseLayerMeshGad with a fresh OneEntryModel. The track tests skip the
 * file: Track builds a sorted track directly, and its keys must be released with FreeLayerKeys.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/d3d/layer_key_track.h"
#include "graphics/d3d/layer_mesh_file.h"
#include "graphics/d3d/layer_quad_text.h"

namespace {

// Lowest byte first, whatever the host's order: 0x7FFFFFFF is stored as FF FF FF 7F.
void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = char(v >> (8 * i));
}
void PutF(std::string& s, size_t at, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  Put32(s, at, v);
}

std::string Key(int32_t frame, float x) {
  // A key takes 116 bytes, with the frame at 0 and x at 64; bytes not set stay zero.
  std::string k(116, '\0');
  Put32(k, 0, (uint32_t)frame);
  PutF(k, 64, x);
  k[112] = 1;
  return k;
}

// One entry of one layer named "box" with the given keys.
std::string Gad(int32_t keyCount, const std::string& keys) {
  std::string f(4, '\0');
  Put32(f, 0, 1);
  std::string layer(388, '\0');
  layer[0] = 1;
  std::memcpy(&layer[44], "box", 3);
  // All 32 bytes of the name are filled, so the parser has to cut it to 31 characters to fit a
  // terminator.
  std::memset(&layer[76], 'T', 32);  // unterminated name
  Put32(layer, 128, 0);              // filter 0 -> 2
  std::string track(28, '\0');
  Put32(track, 12, (uint32_t)keyCount);
  Put32(track, 20, 0xFFFFFFFF);
  return f + layer + track + keys;
}

// A model of one entry of two default layers; it does not own itself, so freeing it leaves the
// structure to its holder.
struct OneEntryModel {
  LayerMeshModel model{};
  OneEntryModel() {
    LayerMeshHeader header;
    DefaultLayerMeshHeader(&header);
    header.layersPerEntry = 2;
    EXPECT_EQ(BuildLayerMeshModel(&model, &header), 1);
  }
  ~OneEntryModel() { FreeLayerMeshModel(&model); }
};

TEST(LayerMeshFile, ReadsEntrySortedWithNamesCut) {
  OneEntryModel one;
  LayerMeshModel* model = &one.model;
  // Out of order on purpose. Frame -1 marks an unused key: it sorts behind the used ones, and the
  // end frame is 20, the last used key.
  std::string f = Gad(3, Key(20, 2.0f) + Key(-1, 9.0f) + Key(5, 1.0f));
  ASSERT_EQ(ParseLayerMeshGad(model, (const uint8_t*)f.data(), (uint32_t)f.size()), 1);
  LayerMeshEntry* e = LayerMeshEntryAt(model, 0, 0);
  // The file's single layer replaces the two default ones.
  ASSERT_EQ(e->layerCount, 1);
  EXPECT_STREQ(e->layers[0].meshName, "box");
  EXPECT_EQ(std::strlen(e->layers[0].textureName), 31u);
  EXPECT_EQ(e->layers[0].filter, 2);
  EXPECT_EQ(e->tracks[0].keys[0].frame, 5);
  EXPECT_EQ(e->tracks[0].keys[1].frame, 20);
  EXPECT_EQ(e->tracks[0].keys[2].frame, -1);
  EXPECT_EQ(e->tracks[0].endFrame, 20);
}

TEST(LayerMeshFile, NoKeysGivesOneUnusedKey) {
  OneEntryModel one;
  LayerMeshModel* model = &one.model;
  std::string f = Gad(0, "");
  ASSERT_EQ(ParseLayerMeshGad(model, (const uint8_t*)f.data(), (uint32_t)f.size()), 1);
  LayerMeshTrack* t = &LayerMeshEntryAt(model, 0, 0)->tracks[0];
  // A track is never left without keys: a count of 0 gives one key marked unused by frame -1.
  EXPECT_EQ(t->keyCount, 1);
  EXPECT_EQ(t->keys[0].frame, -1);
}

TEST(LayerMeshFile, RefusesCountsPastTheEndAndKeepsModel) {
  const std::string good = Gad(2, Key(0, 0) + Key(10, 1));
  std::string manyLayers = good;
  Put32(manyLayers, 0, 0x7FFFFFFF);
  std::string manyKeys = good;
  // 4 + 388 + 12 is the track's key count: it follows the layer count and the layer. It now says 3
  // where two keys follow.
  Put32(manyKeys, 4 + 388 + 12, 3);
  std::string negative = good;
  Put32(negative, 4 + 388 + 12, 0xFFFFFFFF);
  // Two layers whose count fits the file, but the first one's keys leave no room for the second.
  std::string keysUseTheRoom = Gad(4, Key(0, 0) + Key(1, 0) + Key(2, 0) + Key(3, 0));
  Put32(keysUseTheRoom, 0, 2);
  for (const std::string& f :
       {manyLayers, manyKeys, negative, keysUseTheRoom, good.substr(0, good.size() - 1), std::string()}) {
    OneEntryModel one;
    EXPECT_EQ(ParseLayerMeshGad(&one.model, (const uint8_t*)f.data(), (uint32_t)f.size()), 0);
    EXPECT_EQ(LayerMeshEntryAt(&one.model, 0, 0)->layerCount, 2);  // defaults kept
  }
  uint8_t header[44] = {};
  // Bytes 32 to 35 read as 0x7FFFFFFF and the two values after them as 1; a count that large is
  // refused.
  header[32] = 0xFF, header[33] = 0xFF, header[34] = 0xFF, header[35] = 0x7F;
  header[36] = 1, header[40] = 1;
  LayerMeshHeader h;
  EXPECT_EQ(ParseLayerMeshHeader(&h, header, 44), 0);
}

LayerMeshTrack Track(std::initializer_list<std::pair<int32_t, float>> keys, int32_t loopStart) {
  LayerMeshTrack t{};
  AllocLayerKeys(&t, (int32_t)keys.size());
  int i = 0;
  for (auto [frame, x] : keys) {
    NewLayerKey(&t.keys[i]);
    // Only the first key listed is visible, so the evaluated visibility tells which key it was
    // taken from.
    t.keys[i].frame = frame, t.keys[i].position[0] = x, t.keys[i].visible = (uint8_t)(i == 0);
    ++i;
  }
  t.loopStart = loopStart;
  SortLayerTrack(&t);
  return t;
}

TEST(LayerKeyTrack, LoopEvaluation) {
  // The loop runs from frame 10 to the last key at 20. Frame 23 is 3 past the end and becomes 13,
  // where x is 10 + 0.3 x 20 = 16.
  LayerMeshTrack t = Track({{0, 0.0f}, {10, 10.0f}, {20, 30.0f}}, 10);
  struct Case { int32_t frame; int result; int32_t frameAfter; float x; uint8_t visible; };
  const Case cases[] = {
      {0, 0, 0, 0.0f, 1},    // first key whole
      {5, 0, 5, 5.0f, 1},    // between
      {10, 0, 10, 10.0f, 1}, // on a later key: its values, earlier visibility
      {15, 0, 15, 20.0f, 0},
      {23, 0, 13, 16.0f, 0}, // wraps to loopStart + 3
  };
  for (const Case& c : cases) {
    LayerMeshKey out;
    // A copy, because the evaluation writes the wrapped or held frame back through the pointer.
    int32_t f = c.frame;
    EXPECT_EQ(EvaluateLayerTrackLoop(&f, 0, 0, &out, &t, 0), c.result) << c.frame;
    EXPECT_EQ(f, c.frameAfter) << c.frame;
    EXPECT_FLOAT_EQ(out.position[0], c.x) << c.frame;
    EXPECT_EQ(out.visible, c.visible) << c.frame;
  }
  // A loop start of -1 means no loop: frame 25 is held at the last key, 10, and the result 1 says
  // the track has ended.
  LayerMeshTrack once = Track({{0, 0.0f}, {10, 10.0f}}, -1);
  LayerMeshKey out;
  int32_t f = 25;
  EXPECT_EQ(EvaluateLayerTrackLoop(&f, 0, 0, &out, &once, 0), 1);
  EXPECT_EQ(f, 10);
  f = 7;  // step mode: no key here, then a key once
  EXPECT_EQ(EvaluateLayerTrackLoop(&f, 0, 1, &out, &once, 0), 0);
  f = 0;
  EXPECT_EQ(EvaluateLayerTrackLoop(&f, 0, 1, &out, &once, 0), 1);
  // The frame moves on past the key, so the next step doesn't report it again.
  EXPECT_EQ(f, 1);
  FreeLayerKeys(&t);
  FreeLayerKeys(&once);
}

TEST(LayerKeyTrack, SingleKeyZeroLengthAndRotation) {
  LayerMeshTrack one = Track({{10, 4.0f}}, -1);
  one.keys[0].lit = 1;
  LayerMeshKey out;
  int32_t f = 5;
  // Frame 5 is before the only key: -2 is returned, and the output is hidden and unlit although
  // the key itself is lit.
  EXPECT_EQ(EvaluateLayerTrackLoop(&f, 0, 0, &out, &one, 0), -2);
  EXPECT_EQ(out.visible, 0);
  EXPECT_EQ(out.lit, 0);
  f = 5;
  // The same frame before the same key gives 1 here, not the -2 of the looping version.
  EXPECT_EQ(EvaluateLayerTrack(0, 0, &out, &one, &f), 1);
  LayerMeshTrack flat = Track({{0, 1.0f}, {0, 2.0f}}, 0);  // no length: no division by 0
  f = 40;
  EXPECT_EQ(EvaluateLayerTrackLoop(&f, 1, 0, &out, &flat, 0), 1);
  LayerMeshKey a, b;
  NewLayerKey(&a), NewLayerKey(&b);
  // Rotation takes the short way round: 10 counts as 370, so halfway from 350 is 360, not 180.
  a.frame = 0, b.frame = 10, a.rotation[1] = 350, b.rotation[1] = 10;
  InterpolateLayerKey(&out, &a, &b, 5.0f);
  EXPECT_FLOAT_EQ(out.rotation[1], 360.0f);
  FreeLayerKeys(&one);
  FreeLayerKeys(&flat);
}

TEST(LayerQuad, CornersPerPlane) {
  LayerMeshLayer layer;
  DefaultLayerMeshLayer(&layer);
  // A quad 4 wide and 2 high reaches 2 and 1 from the centre (1, 2, 3). On plane 0 the x stays at
  // 1, y goes from 1 to 3 and z from 5 to 1. Corners 0 and 2 are opposite, so the two fix the
  // whole quad.
  layer.centre[0] = 1, layer.centre[1] = 2, layer.centre[2] = 3;
  layer.width = 4, layer.height = 2;
  struct Case { float plane; float c0[3]; float c2[3]; float n[3]; };
  const Case cases[] = {{0, {1, 1, 5}, {1, 3, 1}, {1, 0, 0}},
                        {1.7f, {3, 2, 2}, {-1, 2, 4}, {0, 1, 0}},
                        {2, {3, 3, 3}, {-1, 1, 3}, {0, 0, 1}},
                        {9, {1, 1, 5}, {1, 3, 1}, {1, 0, 0}}};
  for (const Case& c : cases) {
    layer.plane = c.plane;
    float corners[4][3], n[3];
    QuadCorners(&layer, corners, n);
    for (int i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(corners[0][i], c.c0[i]) << c.plane;
      EXPECT_FLOAT_EQ(corners[2][i], c.c2[i]) << c.plane;
      EXPECT_FLOAT_EQ(n[i], c.n[i]) << c.plane;
    }
  }
  char text[kQuadXTextSize];
  EXPECT_GT(WriteQuadXText(&layer, text), 0u);
}

}  // namespace
