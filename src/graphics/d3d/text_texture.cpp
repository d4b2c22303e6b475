// Text textures: the string's pixels go straight into the locked texture level.
#include "graphics/d3d/text_texture.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/gdi/glyph_text.h"
#include "platform/sjis.h"

namespace {

// Keeps a string as a picture in a 16-bit texture, so that showing it again costs one sprite.
// TextTextureSetText stores and measures the string, gets a font and a large enough texture, then
// fills the locked box and lets DrawGlyphs set the texels; TextTextureDraw shows that box. The
// stored string vouches for the picture, so a failure after storing it must forget it. Colours are
// packed to 1-5-5-5 bits, any nonzero alpha counting as opaque: 0xFFFF8040 becomes 0xFE08.
uint16_t PackColour(uint32_t argb) {
  return (uint16_t)(((argb >> 24) ? 0x8000 : 0) | ((argb >> 9) & 0x7C00) | ((argb >> 6) & 0x3E0) | ((argb >> 3) & 0x1F));
}

// Overwrites the text and font pointers without freeing them, so TextTextureRelease has to free
// both first.
void SetDefaults(TextTexture* t) {
  t->text = nullptr;
  t->textCapacity = 0;
  t->width = t->height = 0;
  t->background = 0;
  t->font = nullptr;
  std::memset(&t->logFont, 0, sizeof t->logFont);
  t->logFont.height = 16;
  t->logFont.weight = 400;
  t->logFont.charSet = 128;
  t->logFont.quality = 1;
  std::strcpy(t->logFont.faceName, "ＭＳ ゴシック");
  t->fontMadeFrom = t->logFont;
  t->outline = 1;
}

// When realloc fails, the old string and its buffer stay valid and owned.
bool StoreText(TextTexture* t, const char* text) {
  const size_t need = std::strlen(text) + 1;
  if (need > t->textCapacity) {
    char* grown = static_cast<char*>(std::realloc(t->text, need));
    if (!grown) return false;
    t->text = grown;
    t->textCapacity = (uint32_t)need;
  }
  std::memcpy(t->text, text, need);
  return true;
}

void ForgetText(TextTexture* t) {
  std::free(t->text);
  t->text = nullptr;
  t->textCapacity = 0;
}

// The locked box: texels outside it are never written.
struct Box {
  uint8_t* bits;
  int32_t pitch, width, height;
  uint16_t* At(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
    return reinterpret_cast<uint16_t*>(bits + (size_t)y * pitch) + x;
  }
};

// Draws the glyphs of the text from (x, y) (the top of the cell); 0 when a glyph cannot be had.
int DrawGlyphs(GlyphFont* font, const Box& box, const char* text, int32_t x, int32_t y, uint16_t colour, bool outline) {
  GlyphTextMetrics tm;
  GlyphFontGetMetrics(font, &tm);
  std::vector<uint8_t> bits;
  const char* end = text + std::strlen(text);
  for (const char* p = text; p < end;) {
    int length = 1;
    const uint32_t code = SjisNextChar(p, end, &length);
    p += length;
    GlyphMetrics gm;
    // Both spaces (0x8140 is the full-width one in Shift-JIS) only move the pen by their cell
    // width.
    if (code == 32 || code == 0x8140) {
      if (GlyphGetOutline(font, code, kGlyphBitmap, &gm, 0, nullptr) == kGlyphError) return 0;
      x += gm.cellIncX;
      continue;
    }
    // The first call gives the metrics and the byte count, the second fills the buffer.
    const int32_t size = GlyphGetOutline(font, code, kGlyphBitmap, &gm, 0, nullptr);
    if (size == kGlyphError) return 0;
    bits.assign(size > 0 ? (size_t)size : 1, 0);
    if (size > 0 && GlyphGetOutline(font, code, kGlyphBitmap, &gm, (uint32_t)size, bits.data()) == kGlyphError)
      return 0;
    // originY counts upwards from the baseline: y = 1, ascent 14 and originY 12 put the top row at
    // 3.
    const int32_t left = x + gm.originX, top = y + tm.ascent - gm.originY;
    // Bitmap rows are padded to four bytes, the leftmost pixel in the high bit: w = 33 takes 8
    // bytes a row.
    const int32_t w = (int32_t)gm.blackBoxX, h = (int32_t)gm.blackBoxY, pitch = (w + 31) / 32 * 4;
    if (size > 0) {
      for (int32_t row = 0; row < h; ++row)
        for (int32_t col = 0; col < w; ++col)
          if (bits[(size_t)row * pitch + col / 8] & (0x80 >> (col % 8)))
            if (uint16_t* texel = box.At(left + col, top + row)) *texel = colour;
      if (outline)
        for (int32_t row = 0; row < h; ++row)
          for (int32_t col = 0; col < w; ++col) {
            const uint16_t* texel = box.At(left + col, top + row);
            if (!texel || *texel != colour) continue;
            // Only texels that are still 0 turn opaque black (0x8000), so glyph pixels are kept,
            // and a background that packs to anything but 0 gets no outline.
            for (int dy = -1; dy <= 1; ++dy)
              for (int dx = -1; dx <= 1; ++dx)
                if (uint16_t* n = box.At(left + col + dx, top + row + dy); n && *n == 0) *n = 0x8000;
          }
    }
    x += gm.cellIncX;
  }
  return 1;
}

}  // namespace

TextTexture::TextTexture() { SetDefaults(this); }

TextTexture::~TextTexture() { TextTextureRelease(this); }

void TextTextureRelease(TextTexture* t) {
  TextureObjectRelease(&t->texture);
  ForgetText(t);
  TextTextureDeleteFont(t);
  SetDefaults(t);
}

void TextTextureDeleteFont(TextTexture* t) {
  GlyphFontDelete(t->font);
  t->font = nullptr;
}

int TextTextureSetText(TextTexture* t, const char* text, int32_t padX, int32_t padY, uint32_t glyphColour) {
  if (!text) return 0;
  // Changed padding, background, outline or font have no effect either while the string stays the
  // same.
  if (t->text && std::strcmp(t->text, text) == 0) return 1;
  if (!StoreText(t, text)) return 0;
  if (!t->font) {
    t->font = GlyphFontCreate(&t->logFont);
    // Kept together with the font: a logFont changed later must not affect measuring until the
    // font is made anew.
    t->fontMadeFrom = t->logFont;
  }
  GlyphSize extent;
  if (!t->font || !MeasureGlyphText(&t->fontMadeFrom, text, &extent)) {
    ForgetText(t);
    return 0;
  }
  // Two texels leave a one-texel margin for the outline, plus one more without padding: cx = 80
  // gives 83 for padX = 0 and 86 for padX = 4. 64-bit sums cannot overflow on a huge padding.
  const int64_t boxW = (int64_t)extent.cx + padX + 2 + (padX == 0);
  const int64_t boxH = (int64_t)extent.cy + padY + 2 + (padY == 0);
  if (boxW < 1 || boxH < 1 || boxW > 4096 || boxH > 4096) {  // a negative padding or no room for the box
    ForgetText(t);
    return 0;
  }
  const uint32_t width = (uint32_t)boxW, height = (uint32_t)boxH;
  t->width = width;
  t->height = height;
  // A texture that is large enough is reused, so it may exceed the box; width and height tell
  // which part to draw.
  if (!t->texture.texture || t->texture.textureWidth < width || t->texture.textureHeight < height) {
    TextureObjectRelease(&t->texture);
    if (!TextureObjectCreate(&t->texture, width, height, FORMAT_A1R5G5B5)) {
      ForgetText(t);
      return 0;
    }
  }
  const Rect3D rect = {0, 0, (int32_t)width, (int32_t)height};
  LockedRect3D locked;
  if (!Texture3DLockRect(t->texture.texture, 0, &locked, &rect, 0)) {
    ForgetText(t);
    return 0;
  }
  const Box box = {static_cast<uint8_t*>(locked.bits), locked.pitch, (int32_t)width, (int32_t)height};
  const uint16_t background = PackColour(t->background);
  // A reused texture still holds the previous string, so the whole box is painted first.
  for (int32_t y = 0; y < box.height; ++y)
    for (int32_t x = 0; x < box.width; ++x) *box.At(x, y) = background;
  const int drawn = DrawGlyphs(t->font, box, text, padX / 2 + 1, padY / 2 + 1, PackColour(glyphColour), t->outline != 0);
  // Unlocked before the result is looked at, so that a failed glyph does not leave the texture
  // locked.
  Texture3DUnlockRect(t->texture.texture, 0);
  if (!drawn) {
    ForgetText(t);
    return 0;
  }
  return 1;
}

int TextTextureDraw(TextTexture* t, float x, float y, uint32_t colour) {
  if (!t->texture.texture) return 0;
  return TextureObjectDraw(&t->texture, x, y, (float)t->width, (float)t->height, colour);
}

// White glyphs take their colour from the vertices, so a new colour needs no redraw of the text.
int TextTextureDrawText(TextTexture* t, float x, float y, uint32_t colour, const char* text) {
  if (!TextTextureSetText(t, text, 0, 0, 0xFFFFFFFF)) return 0;
  return TextTextureDraw(t, x, y, colour);
}
