// One line of glyph text, ruby, and measuring.
#include "graphics/gdi/glyph_text.h"

#include <cstdlib>
#include <cstring>

#include "platform/sjis.h"

namespace {

// Draws and measures single lines of Shift-JIS text. DrawGlyphText turns each glyph's coverage
// into the alpha of a 32-bit scratch image in one flat colour and blits that onto the target,
// first as shadow if wanted, then as text. DrawRubyText lends it the caller's style at half size,
// and MeasureGlyphText adds up the same advances without fetching bitmaps. Colours come in with
// red in the low byte and are swapped to blue-low pixels, so 0x0000FF becomes 0xFF0000.
uint32_t ColorRefToPixel(uint32_t ref) {
  return ((ref & 0xFF) << 16) | (ref & 0xFF00) | ((ref >> 16) & 0xFF);
}

// Gives every pixel of the scratch box the colour, keeping its alpha.
void Recolour(DibSurface* scratch, uint32_t w, uint32_t h, uint32_t pixel) {
  scratch->MarkDibWritten();
  for (uint32_t y = 0; y < h; ++y) {
    uint8_t* p = scratch->ScreenRow((int32_t)y);
    for (uint32_t x = 0; x < w; ++x, p += 4) {
      p[0] = (uint8_t)pixel;
      p[1] = (uint8_t)(pixel >> 8);
      p[2] = (uint8_t)(pixel >> 16);
    }
  }
}

}  // namespace

int DrawGlyphText(TextStyle* style, DibSurface* target, int32_t x, int32_t y, const char* text) {
  if (!style || !target || target->IsEmpty() || !text || !*text) return 0;
  GlyphFont* font = GlyphFontCreate(&style->font);
  if (!font) return 0;
  GlyphTextMetrics tm;
  GlyphFontGetMetrics(font, &tm);
  const uint32_t textPixel = ColorRefToPixel(style->colour);
  // The scratch image is first built in the shadow colour when there is a shadow, and recoloured
  // after the shadow blit, so coverage is expanded only once per glyph.
  const uint32_t cellPixel = ColorRefToPixel(style->shadowOn ? style->shadowColour : style->colour);
  const int32_t h = style->font.height, w = style->font.width;

  DibSurface scratch;
  // Half as much again as the largest cell leaves room for glyphs that overhang it: a 16 x 16 cell
  // gets 24 x 24. A glyph that still does not fit ends the line with 0.
  int32_t scratchW = tm.maxCharWidth * 3 / 2, scratchH = tm.height * 3 / 2;
  uint32_t bufferSize = (uint32_t)(scratchW > 0 ? scratchW : 0) * (uint32_t)(scratchH > 0 ? scratchH : 0);
  uint8_t* buffer = bufferSize ? (uint8_t*)malloc(bufferSize) : nullptr;
  int result = buffer && scratch.CreateDibSurface(scratchW, scratchH, 32);

  const char* end = text + strlen(text);
  for (const char* p = text; result && p < end;) {
    int length = 1;
    uint32_t code = SjisNextChar(p, end, &length);
    p += length;
    GlyphMetrics gm;
    int32_t size = GlyphGetOutline(font, code, kGlyphGray8, &gm, 0, nullptr);
    if (size == kGlyphError) { result = 0; break; }
    // A glyph without a bitmap, such as a blank, only moves the pen.
    if (size == 0) {
      x += gm.cellIncX;
      continue;
    }
    if ((uint32_t)size > bufferSize || gm.blackBoxX > (uint32_t)scratchW || gm.blackBoxY > (uint32_t)scratchH ||
        GlyphGetOutline(font, code, kGlyphGray8, &gm, bufferSize, buffer) == kGlyphError) {
      result = 0;
      break;
    }
    // Pixels of level 0 are not written below, so the previous glyph must be wiped first.
    scratch.ClearDibSurface(0);
    uint32_t pitch = (gm.blackBoxX + 3) & ~3u;
    for (uint32_t gy = 0; gy < gm.blackBoxY; ++gy) {
      uint8_t* row = scratch.ScreenRow((int32_t)gy);
      const uint8_t* levels = buffer + gy * pitch;
      for (uint32_t gx = 0; gx < gm.blackBoxX; ++gx) {
        uint32_t v = levels[gx] > 64 ? 64 : levels[gx];
        if (!v) continue;
        // Levels run from 0 to 64 and are stretched to alpha: 32 gives 127, 64 gives 255. The
        // colour's top byte is empty, so the alpha can simply be joined on.
        uint32_t value = cellPixel | (((v * 255) >> 6) << 24);
        memcpy(row + 4 * gx, &value, 4);
      }
    }
    scratch.MarkDibWritten();
    // Right and bottom are inclusive: a glyph 10 wide spans 0 to 9.
    DibRect box = {0, 0, (int32_t)gm.blackBoxX - 1, (int32_t)gm.blackBoxY - 1};
    int32_t gx = x + gm.originX, gy = y + tm.ascent - gm.originY;
    if (style->shadowOn) {
      // The shadow offset grows with the font: 16 x 8 gives 1, 48 high by 24 wide gives 3, and
      // smaller fonts are held at 1.
      int32_t s = ((h >> 1) + w) >> 4;
      if (s < 1) s = 1;
      target->BlitDibSurfaceKey(&scratch, gx + s, gy + s, box);
      Recolour(&scratch, gm.blackBoxX, gm.blackBoxY, textPixel);
    }
    target->BlitDibSurfaceKey(&scratch, gx, gy, box);
    x += gm.cellIncX;
  }
  free(buffer);
  GlyphFontDelete(font);
  return result;
}

int DrawRubyText(TextStyle* style, DibSurface* target, int32_t x, int32_t y, const char* ruby) {
  if (!style || !ruby) return 0;
  const int32_t w = style->font.width, h = style->font.height;
  const int32_t n = (int32_t)strlen(ruby);
  // The style is the caller's own, so its size must be put back after drawing, whatever the
  // result.
  style->font.width = w >> 1;
  style->font.height = h >> 1;
  // Each ruby byte counts as half a character width. At w = 12 the cell is 24 wide: 2 bytes start
  // 6 to the right, 6 bytes start 6 to the left of x.
  int result = DrawGlyphText(style, target, x + (2 * w - n * (w >> 1)) / 2, y - (h >> 1), ruby);
  style->font.width = w;
  style->font.height = h;
  return result;
}

int MeasureGlyphText(const LogFont* font, const char* text, GlyphSize* out) {
  if (!font || !text || !out) return 0;
  GlyphFont* f = GlyphFontCreate(font);
  if (!f) return 0;
  GlyphTextMetrics tm;
  GlyphFontGetMetrics(f, &tm);
  int32_t cx = 0;
  int result = 1;
  const char* end = text + strlen(text);
  for (const char* p = text; p < end;) {
    int length = 1;
    uint32_t code = SjisNextChar(p, end, &length);
    p += length;
    GlyphMetrics gm;
    if (GlyphGetOutline(f, code, kGlyphGray8, &gm, 0, nullptr) == kGlyphError) {
      result = 0;
      break;
    }
    cx += gm.cellIncX;
  }
  GlyphFontDelete(f);
  // The size is written even after a failed glyph, with the width summed up to that point.
  out->cx = cx;
  out->cy = tm.height;
  return result;
}
