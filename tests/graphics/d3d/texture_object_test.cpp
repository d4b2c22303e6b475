// Texture objects and sprites: images placed in power-of-two textures draw at the right pixels,
// colour keys turn transparent, fills pack the colour per format, and a bad image is reported.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "d3d_fixture.h"
#include "graphics/d3d/texture_object.h"
#include "platform/message_box.h"

namespace {

// Red and green identify the place: for a 100x40 picture they reach 198 and 195, so neither
// overflows its byte. Pattern(50, 10) is red 100, green 50, blue 60.
uint32_t Pattern(int x, int y) { return (x * 2) << 16 | (y * 5) << 8 | ((x + y) & 255); }

// A 24-bit picture as a BMP file image, the way the game writes its surfaces.
struct BmpImage {
  // Filled by SaveDibSurface and owned here; the destructor frees it, so the image must outlive
  // the MemoryLoad call that reads it.
  void* data = nullptr;
  uint32_t size = 0;
  ~BmpImage() { free(data); }
};

// Returns nothing because ASSERT_TRUE needs a void function; on failure the image stays empty.
// Rows are addressed from the top, whatever order the surface stores them in.
void MakeBmp(BmpImage* out, int w, int h, uint32_t (*pixel)(int, int)) {
  DibSurface s;
  ASSERT_TRUE(s.CreateDibSurface(w, h, 24));
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const uint32_t c = pixel(x, y);
      uint8_t* p = s.ScreenRow(y) + 3 * x;
      // 24-bit surfaces hold blue, green, red, in that byte order.
      p[0] = c & 255, p[1] = (c >> 8) & 255, p[2] = (c >> 16) & 255;
    }
  ASSERT_TRUE(s.SaveDibSurface(&out->data, &out->size, 0));
}

TEST_F(D3dTest, SpriteOfA100x40ImageInA128x64TextureDrawsAtTheRightPixels) {
  BmpImage bmp;
  MakeBmp(&bmp, 100, 40, Pattern);
  TextureObject sprite;
  const void* data = bmp.data;
  ASSERT_TRUE(MemoryLoad(&sprite, &data, &bmp.size, "SYSTEM\\TEST.bmp", 0, FORMAT_A8R8G8B8));
  EXPECT_EQ(sprite.width, 100u);
  EXPECT_EQ(sprite.height, 40u);
  EXPECT_EQ(sprite.textureWidth, 128u);
  EXPECT_EQ(sprite.textureHeight, 64u);
  EXPECT_STREQ(sprite.name, "SYSTEM\\TEST.bmp");
  Begin(0xFF0000FF);
  ASSERT_TRUE(TextureObjectDraw(&sprite, 10, 20, 100, 40, 0xFFFFFFFF));
  // Takes 20x20 texels from (50, 10), so screen pixel (319, 319) shows texel (69, 29) and column
  // 320 is already background.
  ASSERT_TRUE(TextureObjectDrawPart(&sprite, 300, 300, 50, 10, 20, 20, 0xFFFFFFFF));
  // Right and bottom are exclusive: columns 90 to 99 and rows 30 to 39 give a 10x10 piece, whose
  // last pixel lands on (509, 109).
  const Rect3D source = {90, 30, 100, 40};
  ASSERT_TRUE(TextureObjectDrawRect(&sprite, 500, 100, &source, 0xFFFFFFFF));
  ASSERT_TRUE(TextureObjectDrawStretch(&sprite, 600, 100, 20, 20, 0, 0, 10, 10, 0xFFFFFFFF));
  End();
  Capture();
  int wrong = 0;
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 100; x++) wrong += Pixel(10 + x, 20 + y) != Pattern(x, y);
  EXPECT_EQ(wrong, 0);
  // The first column past the image, 10 + 100. The texture has 28 more columns and 24 more rows
  // than the image, and none of them may show.
  EXPECT_EQ(Pixel(110, 20), 0x0000FFu);
  EXPECT_EQ(Pixel(10, 60), 0x0000FFu);
  EXPECT_EQ(Pixel(9, 20), 0x0000FFu);
  EXPECT_EQ(Pixel(300, 300), Pattern(50, 10));
  EXPECT_EQ(Pixel(319, 319), Pattern(69, 29));
  EXPECT_EQ(Pixel(320, 319), 0x0000FFu);
  EXPECT_EQ(Pixel(500, 100), Pattern(90, 30));
  EXPECT_EQ(Pixel(509, 109), Pattern(99, 39));
  EXPECT_EQ(Pixel(601, 101), Pattern(0, 0));  // doubled: two screen pixels a texel
  EXPECT_EQ(Pixel(619, 119), Pattern(9, 9));
}

TEST_F(D3dTest, ColourKeyedTextureIsTransparentWhereTheKeyWasAndColourAlphaFades) {
  BmpImage bmp;
  MakeBmp(&bmp, 8, 8, [](int x, int y) -> uint32_t { return x < 4 ? 0xFF00FF : 0x00FF00; });
  TextureObject keyed;
  const void* data = bmp.data;
  // The key is given with alpha FF, the picture's magenta as an opaque colour. Columns 0 to 3
  // match it, 4 to 7 are green.
  ASSERT_TRUE(MemoryLoad(&keyed, &data, &bmp.size, "KEYED", 0xFFFF00FF, FORMAT_A8R8G8B8));
  Begin(0xFF404040);
  // Needed for both draws: without blending, the keyed texels and the half-faded green would
  // overwrite the grey instead of mixing with it.
  AlphaBlend();
  ASSERT_TRUE(TextureObjectDraw(&keyed, 0, 0, 8, 8, 0xFFFFFFFF));
  ASSERT_TRUE(TextureObjectDraw(&keyed, 20, 0, 8, 8, 0x80FFFFFF));
  End();
  Capture();
  EXPECT_EQ(Pixel(1, 1), 0x404040u);  // the key's place shows what lay below
  EXPECT_EQ(Pixel(6, 6), 0x00FF00u);
  EXPECT_EQ(Pixel(21, 1), 0x404040u);
  const uint32_t half = Pixel(26, 6);
  // Alpha 0x80 is 128 of 255. Green comes to about 128 + 64 * 127 / 255 = 160 and red, which only
  // the grey supplies, to about 32; the tolerance of 2 covers rounding.
  EXPECT_NEAR(int(half >> 8 & 255), 0x40 + (0xFF - 0x40) / 2, 2);  // half the way from grey to green
  EXPECT_NEAR(int(half >> 16), 0x20, 2);
}

TEST_F(D3dTest, FillPacksTheColourForEachFormatAndLeavesOthers) {
  // For R5G6B5 the colour FF, 80, 40 becomes 31 << 11 | 32 << 5 | 8 = 0xFC08. With five green bits
  // and the top bit set it is 0x8000 | 31 << 10 | 16 << 5 | 8 = 0xFE08, for the X format too.
  // R8G8B8 expects 0: the fill reports success but writes nothing.
  struct Case {
    uint32_t format;
    uint32_t bytes;
    uint32_t expected;  // the texel word written for 0x80FF8040
  } cases[] = {
      {FORMAT_A8R8G8B8, 4, 0x80FF8040}, {FORMAT_X8R8G8B8, 4, 0x80FF8040}, {FORMAT_R5G6B5, 2, 0xFC08},
      {FORMAT_X1R5G5B5, 2, 0xFE08},     {FORMAT_A1R5G5B5, 2, 0xFE08},     {FORMAT_R8G8B8, 3, 0},
  };
  for (const Case& c : cases) {
    TextureObject t;
    ASSERT_TRUE(TextureObjectCreate(&t, 4, 4, c.format)) << c.format;
    EXPECT_EQ(t.width, 4u);
    // Covers texels 1 and 2 each way, since 3 is excluded; (0, 0) and (3, 2) must keep the zeros
    // of a new texture.
    const Rect3D inner = {1, 1, 3, 3};
    EXPECT_TRUE(TextureObjectFill(&t, &inner, 0x80FF8040)) << c.format;
    LockedRect3D lr;
    ASSERT_TRUE(Texture3DLockRect(t.texture, 0, &lr, nullptr, LOCK_READONLY));
    // Copies only the format's own byte count into a zeroed word, so 2-, 3- and 4-byte texels all
    // compare as one number.
    auto texel = [&](int x, int y) {
      uint32_t v = 0;
      memcpy(&v, static_cast<uint8_t*>(lr.bits) + y * lr.pitch + x * c.bytes, c.bytes);
      return v;
    };
    EXPECT_EQ(texel(1, 1), c.expected) << c.format;
    EXPECT_EQ(texel(2, 2), c.expected) << c.format;
    EXPECT_EQ(texel(0, 0), 0u) << c.format;
    EXPECT_EQ(texel(3, 2), 0u) << c.format;
    Texture3DUnlockRect(t.texture, 0);
  }
}

TEST_F(D3dTest, AnUnreadableImageIsReportedAndLeavesTheObjectEmpty) {
  TextureObject t;
  // The object holds a texture beforehand, so the checks below prove that a failed load drops the
  // old one rather than keeping it.
  ASSERT_TRUE(TextureObjectCreate(&t, 16, 16, FORMAT_A8R8G8B8));
  const char junk[] = "junk";
  const void* data = junk;
  const uint32_t size = sizeof junk;
  MessageBoxRecorderBegin(0);
  EXPECT_FALSE(MemoryLoad(&t, &data, &size, "BROKEN", 0, FORMAT_A8R8G8B8));
  const std::vector<MessageBoxRecord> boxes = MessageBoxRecorded();
  MessageBoxRecorderEnd();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "■MemoryLoad");
  EXPECT_EQ(boxes[0].text, "そのデータは、読み込めません。\nMemoeyName = BROKEN");
  EXPECT_EQ(t.texture, nullptr);
  EXPECT_EQ(t.textureWidth, 0u);
  Begin();
  // Drawing an empty object returns false even inside a scene, so a caller may go on after a
  // failed load.
  EXPECT_FALSE(TextureObjectDraw(&t, 0, 0, 16, 16, 0xFFFFFFFF));
  End();
}

}  // namespace
