/*
 * Draws strings into 16-bit textures and reads the texels back, to fix the size of the text box,
 * the colours of glyph and outline, the cut at the box edge and what is cached between calls. The
 * fixture's one text object keeps its string, font and texture from call to call, so the order of
 * calls within a test matters: a repeated string is not drawn again, and a changed font height
 * waits until the cached font is deleted. Marker values written straight into the texture show
 * which texels a later call touched.
 */
#include "graphics/d3d/text_texture.h"

#include <gtest/gtest.h>

#include <cstring>

#include "d3d_fixture.h"
#include "graphics/gdi/glyph_text.h"

namespace {

class TextTextureTest : public D3dTest {
 protected:
  // Locks the texture for each texel, so a test must release its own lock first. A failed lock
  // yields 0xDEAD, which equals none of the values the tests look for. The pitch is in bytes,
  // hence 2 * x for 16-bit texels.
  uint16_t Texel(int x, int y) {
    LockedRect3D lr;
    uint16_t v = 0xDEAD;
    if (Texture3DLockRect(text_.texture.texture, 0, &lr, nullptr, LOCK_READONLY)) {
      std::memcpy(&v, static_cast<uint8_t*>(lr.bits) + y * lr.pitch + 2 * x, 2);
      Texture3DUnlockRect(text_.texture.texture, 0);
    }
    return v;
  }
  // Scans the text box only; the texture may be larger, and texels beyond the box are not counted.
  int Count(uint16_t value) {
    int n = 0;
    for (uint32_t y = 0; y < text_.height; ++y)
      for (uint32_t x = 0; x < text_.width; ++x) n += Texel((int)x, (int)y) == value;
    return n;
  }
  GlyphSize Extent(const char* text) {
    GlyphSize size = {};
    EXPECT_TRUE(MeasureGlyphText(&text_.logFont, text, &size));
    return size;
  }
  TextTexture text_;
};

TEST_F(TextTextureTest, BoxGlyphsAndOutline) {
  const GlyphSize a = Extent("A");
  ASSERT_TRUE(TextTextureSetText(&text_, "A", 0, 0, 0xFFFF0000));
  EXPECT_EQ(text_.width, (uint32_t)a.cx + 3);
  EXPECT_EQ(text_.height, (uint32_t)a.cy + 3);
  EXPECT_GE(text_.texture.textureWidth, text_.width);
  // One alpha bit, then five bits each of red, green and blue: 0x8000 for alpha plus 31 << 10 for
  // red gives 0xFC00. The outline's 0x8000 is alpha alone, opaque black.
  const int glyph = Count(0xFC00);  // opaque red
  const int outline = Count(0x8000);
  EXPECT_GT(glyph, 5);
  EXPECT_GT(outline, glyph / 2);
  EXPECT_EQ(glyph + outline + Count(0), (int)(text_.width * text_.height)) << "only glyph, outline and background";
  // Every outline texel touches a glyph texel.
  for (int y = 0; y < (int)text_.height; ++y)
    for (int x = 0; x < (int)text_.width; ++x) {
      if (Texel(x, y) != 0x8000) continue;
      // Looks through the 3x3 block about the texel, so a diagonal neighbour counts too. The range
      // tests come first and keep Texel inside the box.
      bool touches = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          touches = touches || (x + dx >= 0 && y + dy >= 0 && x + dx < (int)text_.width &&
                                y + dy < (int)text_.height && Texel(x + dx, y + dy) == 0xFC00);
      EXPECT_TRUE(touches) << x << "," << y;
    }
  // Without the outline, an opaque background shows round the glyph.
  TextTexture plain;
  plain.outline = 0;
  plain.background = 0xFF0000FF;
  ASSERT_TRUE(TextTextureSetText(&plain, "A", 4, 2, 0xFFFFFFFF));
  // The paddings 4 and 2 each grow by two texels, giving 6 and 4; the outlined box above had three
  // with no padding.
  EXPECT_EQ(plain.width, (uint32_t)a.cx + 6);
  EXPECT_EQ(plain.height, (uint32_t)a.cy + 4);
}

TEST_F(TextTextureTest, SameStringIsNotRedrawnAndANewFontTakesEffect) {
  ASSERT_TRUE(TextTextureSetText(&text_, "AB", 0, 0, 0xFFFFFFFF));
  const uint32_t width = text_.width, height = text_.height;
  Rect3D all = {0, 0, (int32_t)width, (int32_t)height};
  LockedRect3D lr;
  ASSERT_TRUE(Texture3DLockRect(text_.texture.texture, 0, &lr, &all, 0));
  // One row's worth of bytes is enough, as only texel (0, 0) is read back: two bytes of 0x55 make
  // 0x5555.
  std::memset(lr.bits, 0x55, lr.pitch);
  Texture3DUnlockRect(text_.texture.texture, 0);
  ASSERT_TRUE(TextTextureSetText(&text_, "AB", 0, 0, 0xFF00FF00));
  EXPECT_EQ(Texel(0, 0), 0x5555) << "same string, other colour: untouched";

  // "ABC" is a new string and so is drawn, but still at the old height: a changed logFont has no
  // effect while the cached font lives.
  text_.logFont.height = 32;
  ASSERT_TRUE(TextTextureSetText(&text_, "ABC", 0, 0, 0xFFFFFFFF));
  EXPECT_EQ(text_.height, height) << "the cached font still serves";
  TextTextureDeleteFont(&text_);
  ASSERT_TRUE(TextTextureSetText(&text_, "AB", 0, 0, 0xFFFFFFFF));
  EXPECT_GT(text_.height, height + 10);
  EXPECT_GT(text_.width, width);
  EXPECT_EQ(Texel(0, 0), 0) << "redrawn";
}

TEST_F(TextTextureTest, GlyphsOutsideTheBoxAreNotWritten) {
  // A negative padding makes the box smaller than the glyphs; they are cut at the box, and the
  // texels the texture has beyond it stay as they were.
  ASSERT_TRUE(TextTextureSetText(&text_, "WWWW", 0, 0, 0xFFFFFFFF));
  LockedRect3D lr;
  ASSERT_TRUE(Texture3DLockRect(text_.texture.texture, 0, &lr, nullptr, 0));
  for (uint32_t y = 0; y < text_.texture.textureHeight; ++y) std::memset(static_cast<uint8_t*>(lr.bits) + y * lr.pitch, 0x33, lr.pitch);
  Texture3DUnlockRect(text_.texture.texture, 0);
  // Taken before the next call overwrites the size. The scan below covers this old box, and the
  // marker 0x3333 can survive there only if the smaller text reuses the same texture.
  const uint32_t bigW = text_.width, bigH = text_.height;
  ASSERT_TRUE(TextTextureSetText(&text_, "W", -6, -6, 0xFFFFFFFF));
  ASSERT_LT(text_.width, bigW);
  for (uint32_t y = 0; y < bigH; ++y)
    for (uint32_t x = 0; x < bigW; ++x)
      if (x >= text_.width || y >= text_.height) { ASSERT_EQ(Texel((int)x, (int)y), 0x3333) << x << "," << y; }
  // A padding of -1000 leaves no width for two glyphs, so the call fails. With the string
  // forgotten, asking for "WW" again cannot be mistaken for a repeat.
  EXPECT_EQ(TextTextureSetText(&text_, "WW", -1000, 0, 0xFFFFFFFF), 0);
  EXPECT_EQ(text_.text, nullptr) << "a failure forgets the string";
}

TEST_F(TextTextureTest, DrawShowsTheBoxOnScreen) {
  EXPECT_EQ(TextTextureDraw(&text_, 0, 0, 0xFFFFFFFF), 0);
  // Set before the text is drawn, since the background is written into the texture. It makes the
  // box's corners visible: columns 10 to 10 + width - 1 are green, and those on either side keep
  // the clear colour.
  text_.background = 0xFF00FF00;
  Begin();
  ASSERT_TRUE(TextTextureDrawText(&text_, 10, 20, 0xFFFFFFFF, "A"));
  End();
  Capture();
  EXPECT_EQ(Pixel(10, 20), 0x00FF00u);
  EXPECT_EQ(Pixel(10 + text_.width - 1, 20 + text_.height - 1), 0x00FF00u);
  EXPECT_EQ(Pixel(10 + text_.width, 20), 0u);
  EXPECT_EQ(Pixel(9, 20), 0u);
}

}  // namespace
