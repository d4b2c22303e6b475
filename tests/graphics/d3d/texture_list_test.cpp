// The texture list: loading by name shares one entry, counts release at zero, the list grows by
// 32, ".bmp" names load the ".tga" file, and bad names and files are reported.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "d3d_fixture.h"
#include "graphics/d3d/texture_list.h"
#include "platform/message_box.h"
#include "support/test_support.h"

namespace {

// A 32-bit TGA as the game's image tools write it: rows bottom-up.
std::string Tga32(int side, uint32_t top, uint32_t rest) {
  // An 18-byte header and four bytes a pixel. The zero fill matters: it leaves no image ID or
  // colour map, and the high bytes of width and height stay 0, so the side must fit in one byte.
  std::string f(18 + side * side * 4, '\0');
  // Type 2 is uncompressed true colour.
  f[2] = 2;
  f[12] = f[14] = char(side);
  f[16] = 32;
  // Eight alpha bits. The origin bit, 0x20, stays clear, which is what makes the rows run
  // bottom-up.
  f[17] = 8;
  for (int row = 0; row < side; row++)  // file row 0 is the bottom screen row
    for (int x = 0; x < side; x++) {
      const uint32_t c = row == side - 1 ? top : rest;
      // Copied bytewise because offset 18 is not aligned for a 32-bit write; in little-endian
      // order the colour lands as blue, green, red, alpha, as the format wants.
      memcpy(&f[18 + (row * side + x) * 4], &c, 4);
    }
  return f;
}

class TextureListTest : public D3dTest {
 protected:
  // The path must end in a slash, because file names are appended to it directly. Both files are
  // written anew for each test, into a directory of its own.
  void SetUp() override {
    D3dTest::SetUp();
    ASSERT_TRUE(qktest::WriteHostFile(dir_.file("FACE.tga"), Tga32(4, 0xFFFF0000, 0xFF0000FF)));
    ASSERT_TRUE(qktest::WriteHostFile(dir_.file("ICON.tga"), Tga32(2, 0xFF00FF00, 0xFF00FF00)));
    snprintf(gLsContext.dataPath, sizeof gLsContext.dataPath, "%s/", dir_.path().c_str());
  }
  void TearDown() override {
    // The path is a global and the directory belongs to this fixture, so it is emptied lest a
    // later test look there.
    gLsContext.dataPath[0] = 0;
    D3dTest::TearDown();
  }
  qktest::TempDir dir_;
  TextureList list_;
};

TEST_F(TextureListTest, OneNameSharesOneEntryAndTheLastReleaseFreesIt) {
  const int32_t id = LoadTextureID(&list_, "FACE.tga");
  ASSERT_GE(id, 0);
  EXPECT_EQ(list_.entries[id].count, 2);  // loaded by name: counted twice
  // A count above 1 is what makes an entry shared; an entry at 1 gives null here, as the "WORK"
  // test shows.
  EXPECT_NE(GetTexturePtrIfShared(&list_, "FACE.tga"), nullptr);
  EXPECT_EQ(LoadTextureID(&list_, "FACE.tga"), id);
  EXPECT_EQ(list_.entries[id].count, 3);
  EXPECT_NE(LoadTextureID(&list_, "ICON.tga"), id);
  // The count goes 3, 2, 1 and the texture is still there; the third release brings it to 0, frees
  // the texture and clears the name, so a search no longer finds it.
  ReleaseTextureID(&list_, id);
  ReleaseTextureID(&list_, id);
  EXPECT_NE(GetTexturePtr(&list_, id), nullptr);
  ReleaseTextureID(&list_, id);
  EXPECT_EQ(GetTexturePtr(&list_, id), nullptr);
  EXPECT_EQ(list_.entries[id].count, 0);
  EXPECT_EQ(list_.entries[id].name[0], 0);
  EXPECT_EQ(FindTextureID(&list_, "FACE.tga"), -1);
  ReleaseTextureID(&list_, -1);  // outside the list: ignored
  // The capacity is one past the last valid index.
  ReleaseTextureID(&list_, list_.capacity);
  EXPECT_EQ(GetFreeTextureID(&list_), id);  // the freed entry is used again
}

TEST_F(TextureListTest, EmptyTexturesStartAtOneAndAreSharedOnlyWhenAskedAgain) {
  Texture3D* t = nullptr;
  const int32_t id = LoadTextureID(&list_, 64, 32, &t, FORMAT_A8R8G8B8, "WORK");
  ASSERT_GE(id, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(list_.entries[id].count, 1);
  EXPECT_EQ(GetTexturePtrIfShared(&list_, "WORK"), nullptr);
  Texture3D* again = nullptr;
  // The same name returns the same texture and raises the count from 1 to 2, which makes the entry
  // shared.
  EXPECT_EQ(LoadTextureID(&list_, 64, 32, &again, FORMAT_A8R8G8B8, "WORK"), id);
  EXPECT_EQ(again, t);
  EXPECT_EQ(GetTexturePtrIfShared(&list_, "WORK"), t);
  ReleaseTextureName(&list_, "WORK");  // whatever the count
  EXPECT_EQ(GetTexturePtr(&list_, id), nullptr);
  // The count is still 2 here, so the null pointer, not the count, tells that the texture has
  // gone.
  EXPECT_EQ(list_.entries[id].count, 2);
}

TEST_F(TextureListTest, AFullListGrowsBy32) {
  for (int i = 0; i < 32; i++) {
    Texture3D* t = nullptr;
    // Each name is new, so each call takes the next entry, 0 to 31. A repeated name would share an
    // entry and the list would not fill.
    ASSERT_EQ(LoadTextureID(&list_, 4, 4, &t, FORMAT_A8R8G8B8, ("T" + std::to_string(i)).c_str()), i);
  }
  EXPECT_EQ(list_.capacity, 32);
  EXPECT_EQ(GetTexturePtr(&list_, 32), nullptr);  // index equal to the capacity
  // The 33rd texture finds no free entry: the capacity goes from 32 to 64 and the texture gets
  // index 32, the first of the new ones.
  EXPECT_EQ(LoadTextureID(&list_, "ICON.tga"), 32);
  EXPECT_EQ(list_.capacity, 64);
  EXPECT_NE(GetTexturePtr(&list_, 31), nullptr);  // the old entries came along
  EXPECT_EQ(GetTexturePtr(&list_, 64), nullptr);
}

TEST_F(TextureListTest, BmpNamesLoadTheTgaFileTopRowFirst) {
  // No FACE.bmp exists in the directory, so success shows that the extension was swapped for the
  // file only.
  const int32_t id = LoadTextureID(&list_, "FACE.bmp");
  ASSERT_GE(id, 0);
  EXPECT_STREQ(list_.entries[id].name, "FACE.bmp");  // kept as asked for
  Texture3D* t = GetTexturePtr(&list_, id);
  SurfaceDesc3D desc;
  ASSERT_TRUE(Texture3DGetLevelDesc(t, 0, &desc));
  EXPECT_EQ(desc.width, 4u);
  LockedRect3D lr;
  ASSERT_TRUE(Texture3DLockRect(t, 0, &lr, nullptr, LOCK_READONLY));
  uint32_t first, last;
  memcpy(&first, lr.bits, 4);
  memcpy(&last, static_cast<uint8_t*>(lr.bits) + 3 * lr.pitch, 4);
  Texture3DUnlockRect(t, 0);
  // The red row is the last in the file and comes out first in the texture, so loading turned the
  // rows over. The blue one is read at 3 * pitch, the fourth and last row.
  EXPECT_EQ(first, 0xFFFF0000u);
  EXPECT_EQ(last, 0xFF0000FFu);
}

TEST_F(TextureListTest, MissingFilesAndOverlongNamesAreReportedAndRefused) {
  MessageBoxRecorderBegin(0);
  EXPECT_EQ(LoadTextureID(&list_, "NONE.tga"), -1);
  std::vector<MessageBoxRecord> boxes = MessageBoxRecorded();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().title, "テクスチャ読み込みエラー");
  EXPECT_EQ(boxes.back().text, std::string(gLsContext.dataPath) + "NONE.tgaの読み込みを失敗しました");
  MessageBoxRecorderClear();
  EXPECT_EQ(LoadTextureID(&list_, std::string(64, 'A').c_str()), -1);
  EXPECT_EQ(MessageBoxRecorded().size(), 1u);
  MessageBoxRecorderClear();
  // Two boxes come from this one call, the first from the file loader; the overlong name above is
  // refused with a single box.
  EXPECT_EQ(LoadTextureID(&list_, "NOEXTENSION"), -1);
  boxes = MessageBoxRecorded();
  MessageBoxRecorderEnd();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "LsCreateTextureFromFile");
  EXPECT_EQ(LoadTextureID(&list_, ""), -1);
  // Entry 0 is still free after four refused loads, so a failure gives back whatever entry it may
  // have claimed.
  EXPECT_EQ(GetFreeTextureID(&list_), 0);  // nothing was taken
}

}  // namespace
