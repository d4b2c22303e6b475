// TextTexture: a string drawn with one-bit glyphs into a 16-bit texture, with an optional black
// outline, redrawn only when the string changes.
#pragma once
#include <cstdint>

#include "graphics/d3d/texture_object.h"
#include "platform/glyphs.h"

struct TextTexture {
  TextureObject texture;
  char* text;             // the string drawn last (owned)
  uint32_t textCapacity;
  uint32_t width, height;  // the text box including padding
  uint32_t background;     // ARGB
  GlyphFont* font;         // cached; null until the next text needs it
  LogFont logFont;         // height 16, weight 400, Shift-JIS, "ＭＳ ゴシック"
  uint32_t outline;        // 1: glyphs get a one-pixel black outline
  LogFont fontMadeFrom;    // the request `font` was made from: the text is measured in that font

  TextTexture();   // the defaults
  ~TextTexture();  // TextTextureRelease
  TextTexture(const TextTexture&) = delete;
  TextTexture& operator=(const TextTexture&) = delete;
};

// Releases the texture, the text and the font, then restores the defaults.
void TextTextureRelease(TextTexture* t);
// Drops the cached font so that the next new text uses a changed logFont.
void TextTextureDeleteFont(TextTexture* t);
// Draws the text into the texture (A1R5G5B5, grown to the box when too small) over the background,
// the glyphs at (padX / 2 + 1, padY / 2 + 1) in the glyph colour. The same string as last time
// does nothing, whatever the colour. A failure forgets the string and returns 0.
int TextTextureSetText(TextTexture* t, const char* text, int32_t padX, int32_t padY, uint32_t glyphColour);
// Draws the box as a sprite at (x, y), modulated by the colour; 0 without a texture.
int TextTextureDraw(TextTexture* t, float x, float y, uint32_t colour);
// TextTextureSetText (text, no padding, white), then TextTextureDraw.
int TextTextureDrawText(TextTexture* t, float x, float y, uint32_t colour, const char* text);
