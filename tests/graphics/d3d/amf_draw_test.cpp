// AMF images drawn into textures: the animation's own sets, the battle's unit sets and the shared
// sprite table of layer meshes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "amf_fixture.h"
#include "base/game_folders.h"
#include "base/heap_block.h"
#include "d3d_fixture.h"
#include "graphics/d3d/amf_animation.h"
#include "graphics/d3d/sp_amf.h"
#include "graphics/d3d/texture_list.h"
#include "graphics/d3d/unit_amf.h"
#include "graphics/gdi/targa_clip.h"
#include "graphics/gdi/lpc_fixture.h"
#include "platform/message_box.h"
#include "support/test_support.h"

namespace {

using amftest::AmfBytes;
using amftest::Anim;

// Images 0..3: image i is a 2x1 row of palette colour 10 + i at alpha 255.
std::string Sheet() {
  std::vector<lpctest::Image> images;
  for (int i = 0; i < 4; ++i) images.push_back({i, 2, 1, {255, uint8_t(10 + i), 255, uint8_t(10 + i), 0, 0}});
  return lpctest::SheetBytes(4, 32, images);
}

// Frame 0 from tick 0 (image 0), frame 1 from tick 5 (image 1); run of 10; drawn at (3, 2).
std::string WalkAmf(const char* sheet, const char* texture) {
  Anim a;
  a.x = 3, a.y = 2;
  a.frames = {{0, 0}, {5, 1}};
  return AmfBytes(sheet, texture, 2, {a});
}

class AmfDrawTest : public D3dTest {
 protected:
  void SetUp() override {
    D3dTest::SetUp();
    ASSERT_TRUE(Device3DCreateTexture(gD3DDevice, 8, 8, 1, 0, FORMAT_A8R8G8B8, POOL_MANAGED, &texture_));
    Fill(0x11223344);
    SetClipRect(0, 0, 8, 8);
  }
  void TearDown() override {
    Texture3DRelease(texture_);
    SetClipEnable(0);
    D3dTest::TearDown();
  }
  void Fill(uint32_t argb) {
    LockedRect3D lr;
    ASSERT_TRUE(Texture3DLockRect(texture_, 0, &lr, nullptr, 0));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) std::memcpy(static_cast<uint8_t*>(lr.bits) + y * lr.pitch + 4 * x, &argb, 4);
    Texture3DUnlockRect(texture_, 0);
  }
  uint32_t Texel(int x, int y) {
    LockedRect3D lr;
    uint32_t v = 0;
    if (Texture3DLockRect(texture_, 0, &lr, nullptr, LOCK_READONLY)) {
      std::memcpy(&v, static_cast<uint8_t*>(lr.bits) + y * lr.pitch + 4 * x, 4);
      Texture3DUnlockRect(texture_, 0);
    }
    return v;
  }
  Texture3D* texture_ = nullptr;
  qktest::TempDir dir_;
};

TEST_F(AmfDrawTest, DrawAmfFrameClearsTheImageRectAndKeepsTheRest) {
  const std::string sheetBytes = Sheet();
  const uint8_t* sheet = reinterpret_cast<const uint8_t*>(sheetBytes.data());
  AmfSet set;
  const std::string amf = WalkAmf("S", "T");
  ASSERT_TRUE(ParseAmf(&set, reinterpret_cast<const uint8_t*>(amf.data()), (uint32_t)amf.size()));
  int32_t event = 99;
  // Tick 6, direction 1: frame 1, image 1 * 2 + 1 = 3 (colour 13).
  EXPECT_EQ(DrawAmfFrame(0, sheet, texture_, &set, 0, 6, 1, &event), 1);
  EXPECT_EQ(event, 0);
  EXPECT_EQ(Texel(3, 2), 0xFF0D0D0Du);
  EXPECT_EQ(Texel(4, 2), 0xFF0D0D0Du);
  EXPECT_EQ(Texel(5, 2), 0x11223344u);
  EXPECT_EQ(Texel(3, 3), 0x11223344u);
  // loopWhole runs the non-looping animation again: tick 12 is tick 2 (image 0, colour 10).
  EXPECT_EQ(DrawAmfFrame(1, sheet, texture_, &set, 0, 12, 0, &event), 1);
  EXPECT_EQ(Texel(3, 2), 0xFF0A0A0Au);
  // Without loopWhole the same tick ends the run but still shows the last frame (image 1 * 2).
  EXPECT_EQ(DrawAmfFrame(0, sheet, texture_, &set, 0, 12, 0, &event), 0);
  EXPECT_EQ(Texel(3, 2), 0xFF0C0C0Cu);
  // An image the sheet does not hold (frame 1, direction 2 clamped to 2: image 4).
  EXPECT_EQ(DrawAmfFrame(0, sheet, texture_, &set, 0, 6, 7, &event), 0);
  EXPECT_EQ(Texel(3, 2), 0xFF0C0C0Cu);
}

TEST_F(AmfDrawTest, UnitSetsLoadTheirSheetAndRedrawTheWholeTexture) {
  std::snprintf(gDataRootPath, sizeof gDataRootPath, "%s", dir_.path().c_str());
  ASSERT_TRUE(qktest::WriteHostFile(dir_.file("SubFrame/Unit/UNIT_01.amf"), WalkAmf("UNIT_01", "")));
  ASSERT_TRUE(qktest::WriteHostFile(dir_.file("SubFrame/Unit/UNIT_01.lpc"), Sheet()));
  UnitAmfSet unit;
  ASSERT_TRUE(LoadUnitAmf(&unit, "UNIT_01.amf"));
  ASSERT_NE(unit.sheet, nullptr);
  EXPECT_EQ(DrawUnitAmfFrame(&unit, texture_, 0, -1), 1);
  EXPECT_EQ(Texel(0, 0), 0x11223344u) << "image -1 keeps the texture";
  EXPECT_EQ(DrawUnitAmfFrame(&unit, texture_, 0, 2), 1);
  EXPECT_EQ(Texel(0, 0), 0u);
  EXPECT_EQ(Texel(3, 2), 0xFF0C0C0Cu);
  EXPECT_EQ(DrawUnitAmfFrame(&unit, nullptr, 0, 2), 0);
  EXPECT_EQ(DrawUnitAmfFrame(&unit, texture_, 5, 2), 0);
  EXPECT_FALSE(LoadUnitAmf(&unit, "UNIT_99.amf"));
  EXPECT_EQ(ReleaseUnitAmf(&unit), 1);
  EXPECT_EQ(unit.sheet, nullptr);
  EXPECT_EQ(ReleaseUnitAmf(nullptr), 0);
  gDataRootPath[0] = '\0';
}

class SpAmfTest : public AmfDrawTest {
 protected:
  void SetUp() override {
    AmfDrawTest::SetUp();
    std::snprintf(gLsContext.dataPath, sizeof gLsContext.dataPath, "%s\\", dir_.path().c_str());
    for (char* c = gLsContext.dataPath; *c; ++c)
      if (*c == '/') *c = '\\';  // a game path: the pack road splits it at backslashes
    ASSERT_TRUE(qktest::WriteHostFile(dir_.file("FX.lpc"), Sheet()));
    ASSERT_TRUE(qktest::WriteHostFile(dir_.file("A.amf"), WalkAmf("FX", "FXTEX")));
    ASSERT_TRUE(qktest::WriteHostFile(dir_.file("B.amf"), WalkAmf("FX", "FXTEX")));
    Texture3D* made = nullptr;
    textureId_ = LoadTextureID(&gTextureList, 8, 8, &made, FORMAT_A8R8G8B8, "FXTEX.tga");
    ASSERT_GE(textureId_, 0);
    MessageBoxRecorderBegin(0);
  }
  void TearDown() override {
    MessageBoxRecorderEnd();
    ReleaseSpAmfAll();
    ReleaseAllTextures(&gTextureList);
    gLsContext.dataPath[0] = '\0';
    AmfDrawTest::TearDown();
  }
  SpAmfLayer Layer(const char* amf) {
    SpAmfLayer layer = {};
    layer.used = 1;
    std::snprintf(layer.amfName, sizeof layer.amfName, "%s", amf);
    layer.amfAnim = 0;
    return layer;
  }
  int32_t textureId_ = -1;
};

TEST_F(SpAmfTest, LayersShareSetsAndSheetsAndRedrawTheirTexture) {
  SpAmfLayer a = Layer("A.amf"), b = Layer("B.amf"), again = Layer("A.amf");
  ASSERT_TRUE(LoadSpAmf(&a));
  ASSERT_TRUE(LoadSpAmf(&b));
  ASSERT_TRUE(LoadSpAmf(&again));
  EXPECT_EQ(a.amfSet, 0);
  EXPECT_EQ(b.amfSet, 1);
  EXPECT_EQ(again.amfSet, 0);
  EXPECT_EQ(a.amfSheet, 0);
  EXPECT_EQ(b.amfSheet, 0) << "both sets name the sheet FX";
  EXPECT_EQ(a.amfTexture, textureId_);
  for (const MessageBoxRecord& box : MessageBoxRecorded()) ADD_FAILURE() << box.title << ": " << box.text;

  Texture3D* texture = GetTexturePtr(&gTextureList, textureId_);
  LockedRect3D lr;
  ASSERT_TRUE(Texture3DLockRect(texture, 0, &lr, nullptr, 0));
  std::memset(lr.bits, 0x44, 8 * lr.pitch);
  Texture3DUnlockRect(texture, 0);
  EXPECT_EQ(DrawSpAmf(&a, 15), 1) << "tick 15 loops whole to 5: frame 1, image 2";
  ASSERT_TRUE(Texture3DLockRect(texture, 0, &lr, nullptr, LOCK_READONLY));
  uint32_t texel, outside;
  std::memcpy(&texel, static_cast<uint8_t*>(lr.bits) + 2 * lr.pitch + 12, 4);
  std::memcpy(&outside, static_cast<uint8_t*>(lr.bits) + 2 * lr.pitch + 20, 4);
  Texture3DUnlockRect(texture, 0);
  EXPECT_EQ(texel, 0xFF0C0C0Cu);
  EXPECT_EQ(outside, 0x44444444u);

  SpAmfLayer none = Layer("A.amf");
  none.amfAnim = kSpNone;
  EXPECT_EQ(LoadSpAmf(&none), 0);
  EXPECT_EQ(DrawSpAmf(&none, 0), 0);
  SpAmfLayer unused = Layer("A.amf");
  unused.used = 0;
  EXPECT_EQ(LoadSpAmf(&unused), 0);
}

TEST_F(SpAmfTest, LimitsAndAnUnregisteredTextureAreReported) {
  ASSERT_TRUE(qktest::WriteHostFile(dir_.file("NOTEX.amf"), WalkAmf("FX", "OTHER")));
  SpAmfLayer noTexture = Layer("NOTEX.amf");
  EXPECT_EQ(LoadSpAmf(&noTexture), 0);
  ASSERT_EQ(MessageBoxRecorded().size(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "LoadSpAmf");
  EXPECT_EQ(MessageBoxRecorded()[0].text, "テクスチャーが未登録");
  MessageBoxRecorderClear();

  // Names the table has never seen claim entries even when their file is missing; the 128th is
  // still taken, the 129th is over the limit.
  for (int i = 1; i < kSpAmfMax; ++i) {
    char name[24];
    std::snprintf(name, sizeof name, "M%03d.amf", i);
    SpAmfLayer missing = Layer(name);
    EXPECT_EQ(LoadSpAmf(&missing), 0);
    EXPECT_EQ(missing.amfSet, i);
  }
  EXPECT_TRUE(MessageBoxRecorded().empty());
  SpAmfLayer over = Layer("OVER.amf");
  EXPECT_EQ(LoadSpAmf(&over), 0);
  ASSERT_EQ(MessageBoxRecorded().size(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].text, "ぱたぱたアニメのリミットを超えてしまった。max = 128");
  SpAmfLayer known = Layer("M005.amf");
  EXPECT_EQ(LoadSpAmf(&known), 0) << "a claimed name is not loaded again";
  EXPECT_EQ(known.amfSet, 5);

  EXPECT_EQ(ClearSpAmfNames(), 0);
  EXPECT_EQ(gSpAmfNames[0][0], '\0');
}

// After the names are cleared, an entry claimed again for a file that does not read keeps nothing of
// the set it held before: a later request for that name finds an empty set, not the old animations.
TEST_F(SpAmfTest, AnEntryClaimedAgainForAMissingFileHoldsNoEarlierSet) {
  SpAmfLayer a = Layer("A.amf");
  ASSERT_TRUE(LoadSpAmf(&a));
  ClearSpAmfNames();
  SpAmfLayer gone = Layer("GONE.amf");
  EXPECT_EQ(LoadSpAmf(&gone), 0);
  EXPECT_EQ(gone.amfSet, 0);
  EXPECT_EQ(gSpAmfSet[0].animCount, 0);
  EXPECT_STREQ(gSpAmfSet[0].name, "");
  EXPECT_STREQ(gSpAmfSet[0].textureName, "");
  SpAmfLayer again = Layer("GONE.amf");
  EXPECT_EQ(LoadSpAmf(&again), 0);
  again.amfSheet = a.amfSheet;
  again.amfTexture = a.amfTexture;
  EXPECT_EQ(DrawSpAmf(&again, 0), 0);
  EXPECT_TRUE(MessageBoxRecorded().empty());
}

}  // namespace
