// Copies into textures: TargaSurface pixels per texture format, plain and keyed; LPC images decoded
// and clipped; rectangle fills; and the refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "d3d_fixture.h"
#include "graphics/d3d/ls_texture.h"
#include "graphics/gdi/lpc_fixture.h"
#include "graphics/gdi/targa_clip.h"
#include "graphics/gdi/targa_test_util.h"

using targatest::Boxes;
using targatest::MakeWith;

namespace {

class TextureCopyTest : public D3dTest {
 protected:
  void TearDown() override {
    for (Texture3D* t : textures_) Texture3DRelease(t);
    SetClipEnable(0);
    D3dTest::TearDown();
  }
  // A w x h texture of the format with every byte 0xEE.
  Texture3D* Texture(uint32_t format, uint32_t w = 4, uint32_t h = 2) {
    Texture3D* t = nullptr;
    EXPECT_TRUE(Device3DCreateTexture(gD3DDevice, w, h, 1, 0, format, POOL_MANAGED, &t));
    textures_.push_back(t);
    EXPECT_TRUE(LockTextureLevel0(t));
    for (uint32_t y = 0; y < h; ++y) memset(gLsLockedLevel.bits + y * gLsLockedLevel.pitch, 0xEE, w * Bytes(format));
    UnlockTextureLevel0();
    return t;
  }
  static uint32_t Bytes(uint32_t format) {
    return format == FORMAT_R8G8B8 ? 3 : format == FORMAT_A8R8G8B8 || format == FORMAT_X8R8G8B8 ? 4 : 2;
  }
  // Texel (x, y) read back as a little-endian number of its bytes.
  static uint32_t Texel(Texture3D* t, int x, int y) {
    EXPECT_TRUE(LockTextureLevel0(t));
    const uint32_t n = Bytes(gLsLockedLevel.format);
    const uint8_t* p = gLsLockedLevel.bits + y * gLsLockedLevel.pitch + x * n;
    uint32_t v = 0;
    for (uint32_t i = 0; i < n; ++i) v |= (uint32_t)p[i] << (8 * i);
    UnlockTextureLevel0();
    return v;
  }
  std::vector<Texture3D*> textures_;
};

TEST_F(TextureCopyTest, SurfacePixelsBecomeTexelsOfEachFormat) {
  // Two source pixels: (blue 10, green 20, red 30, alpha 0) and (40, 80, 200, 255), copied to (1, 1);
  // the texels around them keep 0xEE.
  const uint32_t pixels[2] = {0x001E140A, 0xFFC85028};
  struct Case {
    const char* what;
    uint32_t format;
    int bpp, keyed;
    uint32_t first, second;
  } cases[] = {
      {"R8G8B8 from 24", FORMAT_R8G8B8, 24, 0, 0x1E140A, 0xC85028},
      {"R8G8B8 from 32", FORMAT_R8G8B8, 32, 0, 0x1E140A, 0xC85028},
      {"R8G8B8 keyed from 32", FORMAT_R8G8B8, 32, 1, 0xEEEEEE, 0xC85028},
      {"R8G8B8 keyed from 24", FORMAT_R8G8B8, 24, 1, 0x1E140A, 0xC85028},
      {"A8R8G8B8 from 24", FORMAT_A8R8G8B8, 24, 0, 0xFF1E140A, 0xFFC85028},
      {"A8R8G8B8 from 32", FORMAT_A8R8G8B8, 32, 0, 0x001E140A, 0xFFC85028},
      {"A8R8G8B8 keyed from 32", FORMAT_A8R8G8B8, 32, 1, 0xEEEEEEEE, 0xFFC85028},
      {"X8R8G8B8 keyed from 24", FORMAT_X8R8G8B8, 24, 1, 0xFF1E140A, 0xFFC85028},
      {"R5G6B5 from 32", FORMAT_R5G6B5, 32, 0, 0x18A1, 0xCA85},
      {"R5G6B5 keyed from 32", FORMAT_R5G6B5, 32, 1, 0xEEEE, 0xCA85},
      {"R5G6B5 keyed from 24", FORMAT_R5G6B5, 24, 1, 0x18A1, 0xCA85},
      {"A1R5G5B5 from 24", FORMAT_A1R5G5B5, 24, 0, 0x8C41, 0xE545},
      {"A1R5G5B5 keyed from 32", FORMAT_A1R5G5B5, 32, 1, 0xEEEE, 0xE545},
      {"X1R5G5B5 from 32", FORMAT_X1R5G5B5, 32, 0, 0x8C41, 0xE545},
  };
  for (const Case& c : cases) {
    TargaSurface src;
    MakeWith(src, 2, 1, c.bpp, [&](int x, int) { return pixels[x]; });
    Texture3D* t = Texture(c.format);
    EXPECT_TRUE(BlitTargaToTexture(&src, t, 1, 1, 0, 0, 2, 1, c.keyed)) << c.what;
    const uint32_t untouched = c.format == FORMAT_R8G8B8 ? 0xEEEEEE : Bytes(c.format) == 4 ? 0xEEEEEEEE : 0xEEEE;
    EXPECT_EQ(Texel(t, 1, 1), c.first) << c.what;
    EXPECT_EQ(Texel(t, 2, 1), c.second) << c.what;
    EXPECT_EQ(Texel(t, 0, 1), untouched) << c.what;
    EXPECT_EQ(Texel(t, 3, 1), untouched) << c.what;
    EXPECT_EQ(Texel(t, 1, 0), untouched) << c.what;
  }
}

TEST_F(TextureCopyTest, SurfaceRowsGoTopDownAndAreClipped) {
  // Source pixel (x, y) = x + 16 y + 1, opaque.
  TargaSurface src;
  MakeWith(src, 3, 2, 32, [](int x, int y) { return 0xFF000000u | (uint32_t)(x + 16 * y + 1); });
  Texture3D* t = Texture(FORMAT_A8R8G8B8, 4, 4);
  ASSERT_TRUE(BlitTargaToTexture(&src, t, 0, 0, 0, 0, 3, 2, 0));
  EXPECT_EQ(Texel(t, 0, 0), 0xFF000001u);
  EXPECT_EQ(Texel(t, 2, 1), 0xFF000013u);

  // Reaching outside with clipping off: skipped whole; with it on: the part inside.
  Texture3D* u = Texture(FORMAT_A8R8G8B8, 4, 4);
  EXPECT_TRUE(BlitTargaToTexture(&src, u, 2, 3, 0, 0, 3, 2, 0));
  EXPECT_EQ(Texel(u, 2, 3), 0xEEEEEEEEu);
  SetClipRect(0, 0, 4, 4);
  SetClipEnable(1);
  EXPECT_TRUE(BlitTargaToTexture(&src, u, 2, 3, 0, 0, 3, 2, 0));
  EXPECT_EQ(Texel(u, 2, 3), 0xFF000001u);
  EXPECT_EQ(Texel(u, 3, 3), 0xFF000002u);
  EXPECT_EQ(Texel(u, 1, 3), 0xEEEEEEEEu);
  EXPECT_EQ(Texel(u, 2, 2), 0xEEEEEEEEu);
}

TEST_F(TextureCopyTest, BadSurfaceCopiesAreRefused) {
  TargaSurface src, grey, empty;
  MakeWith(src, 2, 2, 32, [](int, int) { return 0xFFFFFFFFu; });
  ASSERT_TRUE(CreateTargaSurface(&grey, 0, 0, 2, 2, 8));
  Texture3D* t = Texture(FORMAT_A8R8G8B8);
  Boxes boxes;
  EXPECT_FALSE(BlitTargaToTexture(&src, t, 0, 0, 1, 0, 2, 1, 0));  // source rectangle leaves the surface
  EXPECT_EQ(boxes.last(), "BlitTargaToTexture|GetSf out of range ");
  EXPECT_FALSE(BlitTargaToTexture(&src, t, 0, 0, 0, -1, 1, 1, 0));
  EXPECT_FALSE(BlitTargaToTexture(&grey, t, 0, 0, 0, 0, 1, 1, 0));
  EXPECT_FALSE(BlitTargaToTexture(&empty, t, 0, 0, 0, 0, 1, 1, 0));
  EXPECT_EQ(gLsLockedLevel.texture, nullptr);  // never left locked
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Texel(t, x, 0), 0xEEEEEEEEu);
}

// Image 1: 4 x 3, rows "a b . c", ". d", "e"; image 0 has no record.
std::string TestSheet(uint32_t bpp = 32) {
  return lpctest::SheetBytes(2, bpp, {{1, 4, 3, {200, 10, 100, 11, 0, 1, 255, 12, 0, 0,  //
                                                 0, 1, 50, 13, 0, 0,                      //
                                                 255, 14, 0, 0}}});
}

class LpcTextureTest : public TextureCopyTest {
 protected:
  void SetUp() override {
    TextureCopyTest::SetUp();
    sheet_ = TestSheet();
  }
  const uint8_t* sheet() const { return reinterpret_cast<const uint8_t*>(sheet_.data()); }
  std::string sheet_;
};

TEST_F(LpcTextureTest, ImagesDecodeWithTheirAlphaIntoTexels) {
  Texture3D* t = Texture(FORMAT_A8R8G8B8, 6, 4);
  ASSERT_TRUE(DrawLpcToTexture(sheet(), t, 1, 1, 1));
  EXPECT_EQ(Texel(t, 1, 1), 0xC80A0A0Au);  // colour 10 with alpha 200
  EXPECT_EQ(Texel(t, 2, 1), 0x640B0B0Bu);
  EXPECT_EQ(Texel(t, 3, 1), 0xEEEEEEEEu);  // skipped: left as it was
  EXPECT_EQ(Texel(t, 4, 1), 0xFF0C0C0Cu);
  EXPECT_EQ(Texel(t, 2, 2), 0x320D0D0Du);
  EXPECT_EQ(Texel(t, 1, 3), 0xFF0E0E0Eu);
  EXPECT_EQ(Texel(t, 0, 1), 0xEEEEEEEEu);

  Texture3D* rgb = Texture(FORMAT_R8G8B8, 6, 4);
  ASSERT_TRUE(ClearDrawLpcToTexture(sheet(), rgb, 0, 0, 1));
  EXPECT_EQ(Texel(rgb, 0, 0), 0x0A0A0Au);
  EXPECT_EQ(Texel(rgb, 2, 0), 0u);  // cleared
  EXPECT_EQ(Texel(rgb, 5, 3), 0u);
  EXPECT_EQ(gClipRect.right, 6);
  EXPECT_EQ(gClipRect.bottom, 4);
}

// One image after another into one texture, as the battle draws its unit sprites: each clearing copy
// leaves nothing of what was there before, whoever wrote it and however large it was.
TEST_F(LpcTextureTest, ClearingCopiesLeaveNoRemainsOfEarlierPictures) {
  // Image 2 is a single pixel of colour 20.
  sheet_ = lpctest::SheetBytes(3, 32, {{1, 4, 3, {200, 10, 100, 11, 0, 1, 255, 12, 0, 0, 0, 1, 50, 13, 0, 0, 255, 14, 0, 0}},
                                       {2, 1, 1, {255, 20, 0, 0}}});
  Texture3D* t = Texture(FORMAT_A8R8G8B8, 8, 8);
  Texture3D* other = Texture(FORMAT_A8R8G8B8, 8, 8);
  // Read without writing: a read through Texel would count as a write of the texture.
  auto read = [](Texture3D* texture, int x, int y) {
    LockedRect3D locked;
    EXPECT_TRUE(Texture3DLockRect(texture, 0, &locked, nullptr, LOCK_READONLY));
    const uint32_t v = LoadU32LE(static_cast<const uint8_t*>(locked.bits) + y * locked.pitch + 4 * x);
    Texture3DUnlockRect(texture, 0);
    return v;
  };
  auto nonZero = [&](Texture3D* texture) {
    int n = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) n += read(texture, x, y) != 0;
    return n;
  };
  auto big = [&] { return ClearDrawLpcToTexture(sheet(), t, 3, 3, 1); };  // five pixels
  struct Case {
    const char* what;
    std::function<void()> before;  // what happens between the large image and the small one
    int32_t x, y;                  // where the small image goes
    int pixels;                    // non-zero texels afterwards
  } cases[] = {
      {"small after large", [] {}, 0, 0, 1},
      {"small inside the large one's place", [] {}, 4, 4, 1},
      {"cut away whole", [] {}, 100, 100, 0},
      {"another texture drawn between", [&] { ClearDrawLpcToTexture(sheet(), other, 0, 0, 1); }, 0, 0, 1},
      {"another copy into the texture", [&] { FillTextureRect(t, 0, 7, 8, 8, 1, 2, 3, 4); }, 0, 0, 1},
      {"a write through a lock",
       [&] {
         LockedRect3D locked;
         ASSERT_TRUE(Texture3DLockRect(t, 0, &locked, nullptr, 0));
         static_cast<uint8_t*>(locked.bits)[7 * locked.pitch] = 9;
         Texture3DUnlockRect(t, 0);
       },
       0, 0, 1},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(big()) << c.what;
    ASSERT_EQ(nonZero(t), 5) << c.what;
    c.before();
    ASSERT_TRUE(ClearDrawLpcToTexture(sheet(), t, c.x, c.y, 2)) << c.what;
    EXPECT_EQ(nonZero(t), c.pixels) << c.what;
    if (c.pixels) { EXPECT_EQ(read(t, c.x, c.y), 0xFF141414u) << c.what; }
  }
  // The texture as the first copy found it: every texel 0xEE.
  Texture3D* fresh = Texture(FORMAT_A8R8G8B8, 8, 8);
  ASSERT_TRUE(ClearDrawLpcToTexture(sheet(), fresh, 0, 0, 2));
  EXPECT_EQ(nonZero(fresh), 1);
}

TEST_F(LpcTextureTest, ClippedImagesSkipRowsAndColumns) {
  // Placed at (-1, -1) with clipping on: the image's rows 1 and 2 and columns 1 to 3 are drawn.
  Texture3D* t = Texture(FORMAT_X8R8G8B8, 4, 4);
  SetClipRect(0, 0, 4, 4);
  SetClipEnable(1);
  ASSERT_TRUE(DrawLpcToTexture(sheet(), t, -1, -1, 1));
  EXPECT_EQ(Texel(t, 0, 0), 0x320D0D0Du);  // image (1, 1)
  EXPECT_EQ(Texel(t, 0, 1), 0xEEEEEEEEu);  // image row 2 holds only column 0, which is cut
  EXPECT_EQ(Texel(t, 1, 0), 0xEEEEEEEEu);
  EXPECT_EQ(Texel(t, 0, 2), 0xEEEEEEEEu);  // nothing below the image
}

TEST_F(LpcTextureTest, BadSheetsIndicesAndFormatsAreRefused) {
  Texture3D* t = Texture(FORMAT_A8R8G8B8, 4, 4);
  const std::string sheet24 = TestSheet(24);
  // A code stream that runs to the end of the sheet without an end code.
  const std::string cut = lpctest::SheetBytes(1, 32, {{0, 4, 4, {255, 1, 255, 2}}});
  struct Case {
    const char* what;
    const std::string* bytes;
    int32_t index;
    int result;
  } cases[] = {
      {"no image at index", &sheet_, 0, 0},
      {"index at the count", &sheet_, 2, 0},
      {"index past the table", &sheet_, 384, 0},
      {"24-bit images", &sheet24, 1, 0},
      {"stream ends early", &cut, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DrawLpcToTexture(reinterpret_cast<const uint8_t*>(c.bytes->data()), t, 0, 0, c.index), c.result)
        << c.what;
  EXPECT_EQ(Texel(t, 1, 0), 0xFF020202u);
  EXPECT_EQ(Texel(t, 0, 1), 0xEEEEEEEEu);
  EXPECT_FALSE(DrawLpcToTexture(nullptr, t, 0, 0, 1));
  EXPECT_FALSE(DrawLpcToTexture(sheet(), Texture(FORMAT_R5G6B5, 4, 4), 0, 0, 1));
  EXPECT_EQ(gLsLockedLevel.texture, nullptr);
}

TEST_F(TextureCopyTest, FillWritesEachFormatAndClips) {
  struct Case {
    uint32_t format;
    uint32_t texel;
  } cases[] = {
      {FORMAT_R8G8B8, 0x102030},  {FORMAT_A8R8G8B8, 0x40102030}, {FORMAT_X8R8G8B8, 0x40102030},
      {FORMAT_R5G6B5, 0x1106},    {FORMAT_X1R5G5B5, 0x8886},     {FORMAT_A1R5G5B5, 0x8886},
  };
  for (const Case& c : cases) {
    Texture3D* t = Texture(c.format, 4, 2);
    SetClipRect(0, 0, 3, 2);
    SetClipEnable(1);
    EXPECT_TRUE(FillTextureRect(t, 1, 0, 5, 1, 0x10, 0x20, 0x30, 0x40)) << c.format;
    SetClipEnable(0);
    EXPECT_EQ(Texel(t, 1, 0), c.texel) << c.format;
    EXPECT_EQ(Texel(t, 2, 0), c.texel) << c.format;
    const uint32_t untouched = c.format == FORMAT_R8G8B8 ? 0xEEEEEE : Bytes(c.format) == 4 ? 0xEEEEEEEE : 0xEEEE;
    EXPECT_EQ(Texel(t, 3, 0), untouched) << c.format;
    EXPECT_EQ(Texel(t, 0, 0), untouched) << c.format;
    EXPECT_EQ(Texel(t, 1, 1), untouched) << c.format;
  }
  Texture3D* t = Texture(FORMAT_A8R8G8B8, 4, 2);
  EXPECT_FALSE(FillTextureRect(t, 1, 0, 5, 1, 1, 2, 3, 4));  // reaches outside, clipping off
  EXPECT_FALSE(FillTextureRect(t, 2, 0, 2, 1, 1, 2, 3, 4));  // empty
  EXPECT_FALSE(FillTextureRect(nullptr, 0, 0, 1, 1, 1, 2, 3, 4));
  EXPECT_EQ(Texel(t, 2, 0), 0xEEEEEEEEu);
}

}  // namespace
