// The glyph renderer: its settings, the text walk with wrapping, and the pixel writers.
#include "graphics/gdi/glyph_renderer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/error_message.h"
#include "graphics/gdi/targa_blit_walk.h"
#include "platform/sjis.h"

namespace {

// Draws Shift-JIS text into Targa surfaces. DrawText walks the bytes, gathers character codes into
// a run and hands the run to DrawGlyphLine at each line break, markup code and end of text.
// DrawGlyphLine fetches each glyph's coverage bitmap, PutGlyph cuts it to the surface, and
// PlotPixel blends the single pixels. The font record, metrics, pen and colour are members shared
// by all these steps, so a changed font takes effect only after GlyphFontCreate and TakeMetrics
// have run again.
const char kDefaultFace[] = "ＭＳ ゴシック";

// Font sizes by size number: each row serves the numbers up to `last`. The 9x family's fonts of a
// few sizes came out differently, so it has a column of its own.
struct FontSizeRow {
  int32_t last;
  int32_t height9x, width9x;
  int32_t height, width;
};
// Rows must ascend by `last`, since the first row that reaches the number wins: 12 falls to the
// row ending at 13, giving 14 x 7. The final `last` must not be below kFontSizeMax, or the search
// would run past the table.
const FontSizeRow kFontSizes[] = {
    {8, 8, 4, 8, 4},       {9, 10, 5, 10, 5},     {10, 12, 6, 12, 6},    {11, 13, 7, 12, 6},
    {13, 14, 7, 14, 7},    {15, 16, 8, 16, 8},    {17, 18, 9, 18, 9},    {19, 20, 10, 20, 10},
    {20, 22, 11, 22, 11},  {22, 22, 11, 22, 12},  {24, 24, 12, 24, 12},  {26, 26, 13, 26, 13},
    {28, 28, 16, 28, 16},  {30, 30, 15, 30, 15},  {32, 32, 16, 32, 15},  {34, 34, 17, 34, 17},
    {36, 36, 18, 36, 18},  {38, 38, 19, 38, 19},  {42, 40, 20, 40, 20},  {48, 48, 24, 48, 24},
    {50, 72, 16, 32, 16},
};

}  // namespace

GlyphRenderer::GlyphRenderer()
    : platformId(kPlatformOther),
      glyphFormat(kGlyphGray8),
      charWidth(0),
      ascent(0),
      linePitch(0),
      extraLineSpace(1),
      applying(0),
      lineMax(kDefaultLineMax),
      figureMax(kDefaultFigureMax),
      bold(0),
      textColor{255, 255, 255, 255},
      penX(0),
      penY(0),
      noGlyphGap(0),
      defaultFace(kDefaultFace),
      insertText{},
      insert{},
      font{},
      insertDepth(0),
      insertBudget(0) {
  // These pointers lead into the object itself, so a byte-wise copy would still draw the strings
  // of the old renderer; this is why copying is deleted.
  for (int i = 0; i < kInsertStringCount; ++i) insert[i] = insertText[i];
  // Needs defaultFace to be set already, as it copies that name into the font record.
  InitLogFont();
}

void GlyphRenderer::InitLogFont() {
  memset(&font, 0, sizeof font);
  font.height = 16;
  font.width = 8;
  font.weight = 400;
  font.charSet = 128;
  font.quality = 1;
  font.pitchAndFamily = 0x20;
  SetFace(defaultFace);
}

void GlyphRenderer::SetColor(uint32_t r, uint32_t g, uint32_t b) {
  textColor[0] = r;
  textColor[1] = g;
  textColor[2] = b;
  textColor[3] = 255;
}

void GlyphRenderer::SetNoGlyphGap(uint32_t flag) { noGlyphGap = flag; }

void GlyphRenderer::SetGlyphFormat(uint32_t format) {
  // Refusing other values keeps glyphFormat to the four formats PutGlyph can read.
  if (format == kGlyphBitmap || format == kGlyphGray2 || format == kGlyphGray4 || format == kGlyphGray8)
    glyphFormat = format;
}

void GlyphRenderer::SetBold(uint32_t flag) { bold = flag; }

void GlyphRenderer::SetTextLimits(int32_t figure, int32_t line) {
  // A value at or below its floor leaves the old limit standing, so one limit can be changed alone
  // by passing 0 for the other.
  if (line > 4) lineMax = line;
  if (figure > 1) figureMax = figure;
}

void GlyphRenderer::SetLineSpace(int32_t n) { extraLineSpace = n; }

void GlyphRenderer::SetFace(const char* name) {
  if (!name) name = "";
  size_t n = strlen(name);
  // Cuts the name so that the terminating zero still fits into the record.
  if (n >= sizeof font.faceName) n = sizeof font.faceName - 1;
  memcpy(font.faceName, name, n);
  font.faceName[n] = 0;
}

void GlyphRenderer::SetFontSize(int32_t n) {
  if (n < 0) n = 0;
  if (n > kFontSizeMax) n = kFontSizeMax;
  // The clamp above guarantees that this search ends, because the last row serves 50.
  const FontSizeRow* row = kFontSizes;
  while (row->last < n) ++row;
  const bool win9x = platformId == kPlatformWin9x;
  font.height = win9x ? row->height9x : row->height;
  font.width = win9x ? row->width9x : row->width;
}

void GlyphRenderer::TakeMetrics(GlyphFont* glyphFont) {
  GlyphTextMetrics tm{};
  GlyphFontGetMetrics(glyphFont, &tm);
  // With height 16, no external leading and the initial extra space of 1, lines are 17 pixels
  // apart.
  linePitch = extraLineSpace + tm.externalLeading + tm.height;
  charWidth = tm.aveCharWidth;
  ascent = tm.ascent;
}

int32_t GlyphRenderer::DrawText(TargaSurface* surface, int32_t x, int32_t y, const char* text) {
  if (!text) return 0;
  const size_t length = strlen(text);
  if (length > (size_t)kGlyphTextMaxBytes) {
    MessageBoxF("Glyph ERR", "文字数が5120以上です");
    return 0;
  }
  // Only the outermost call refills the allowance. A nested call must leave it alone, so that all
  // insertions of one text draw on the same amount.
  if (insertDepth == 0) insertBudget = kGlyphTextMaxBytes;
  penX = x;
  penY = y;
  const int32_t lineStart = x;
  GlyphFont* glyphFont = GlyphFontCreate(&font);
  if (!glyphFont) return 0;
  // Each code uses up at least one byte of the text, so a run can never outgrow this buffer.
  std::vector<uint16_t> codes(length + 8);
  TakeMetrics(glyphFont);
  // Callers give the top of the line, but glyphs are placed from the baseline.
  penY += ascent;

  int32_t total = 0, count = 0, cells = 0;
  // Draws the pending run but leaves the pen at its start; whoever calls it moves the pen.
  auto flush = [&] {
    if (count) total += DrawGlyphLine(glyphFont, surface, penX, penY, codes.data(), count);
    count = 0;
  };
  auto newLine = [&] {
    flush();
    penX = lineStart;
    penY += linePitch;
    cells = 0;
  };
  const char* p = text;
  for (;;) {
    const unsigned char c = (unsigned char)*p;
    if (c == 0) {
      flush();
      penX += charWidth * cells;
      break;
    }
    // Double-byte characters are consumed whole further down, so a trail byte equal to a backslash
    // or "@" (95 5C, for example) is never taken for a line break or markup.
    if (c == '\n' || (c == '\\' && p[1] == 'n')) {
      newLine();
      p += c == '\n' ? 1 : 2;
      continue;
    }
    if (c == '@') {
      // The pending run has to be drawn and the pen moved before the markup is applied, while the
      // font, colour and character width it was written under still hold.
      flush();
      penX += charWidth * cells;
      cells = 0;
      p = ApplyMarkup(surface, p, &total);
      GlyphFontDelete(glyphFont);
      // Markup may have changed the font record or the line space, so font and metrics are renewed
      // after each code. penY is not recomputed, which keeps a new size on the same baseline.
      glyphFont = GlyphFontCreate(&font);
      if (!glyphFont) break;
      TakeMetrics(glyphFont);
      continue;
    }
    // A lead byte at the very end has no trail to take: it stands alone.
    uint16_t code = c;
    int32_t width = 1;
    if (SjisIsLeadByte(c) && p[1]) {
      code = (uint16_t)(c << 8 | (unsigned char)p[1]);
      width = 2;
    }
    p += width;
    // A character that would pass the line length starts the next line, so no line holds more than
    // lineMax cells: at 80, a run of 41 full-width characters wraps after the 40th.
    if (cells > 0 && cells + width > lineMax) newLine();
    codes[count++] = code;
    cells += width;
  }
  GlyphFontDelete(glyphFont);
  return total;
}

int GlyphRenderer::DrawTextF(TargaSurface* surface, int32_t x, int32_t y, const char* format, ...) {
  char text[1025];
  va_list args;
  va_start(args, format);
  // Longer output is cut at 1024 bytes, well below the length DrawText refuses.
  vsnprintf(text, sizeof text, format ? format : "", args);
  va_end(args);
  DrawText(surface, x, y, text);
  return 1;
}

int32_t GlyphRenderer::DrawGlyphLine(GlyphFont* glyphFont, TargaSurface* surface, int32_t x, int32_t baselineY,
                                     const uint16_t* codes, int32_t count) {
  const int32_t gap = noGlyphGap ? 0 : 1;
  int32_t advance = 0;
  std::vector<uint8_t> bits;
  for (int32_t i = 0; i < count; ++i) {
    const uint16_t code = codes[i];
    int32_t step;
    // Blanks take their step without asking the font for an outline.
    if (code == ' ') {
      step = charWidth;
    } else if (code == 0x8140) {  // the full-width blank
      step = 2 * charWidth;
    } else {
      GlyphMetrics gm{};
      // A call without a buffer yields only the metrics and the byte count; the bitmap is fetched
      // by a second call once its size is known.
      int32_t size = GlyphGetOutline(glyphFont, code, glyphFormat, &gm, 0, nullptr);
      if (size == kGlyphError) return 0;
      // A glyph wholly off the surface still takes its step, but its bitmap is not fetched.
      const int64_t left = (int64_t)x + gm.originX, top = (int64_t)baselineY - gm.originY;
      // Bold reaches one column further right: an 8 pixel box at left -8 is invisible, but its
      // bold copy touches column 0. Without a surface nothing is fetched and the run is only
      // measured.
      if (!surface || left >= TargaWidth(surface) || top >= TargaHeight(surface) ||
          left + gm.blackBoxX + (bold ? 1 : 0) <= 0 || top + gm.blackBoxY <= 0)
        size = 0;
      if (size > 0) {
        bits.resize((size_t)size);
        if (GlyphGetOutline(glyphFont, code, glyphFormat, &gm, (uint32_t)size, bits.data()) == kGlyphError) return 0;
      }
      step = charWidth;
      // A two-byte code takes a double step only if its ink reaches the character width: at width
      // 8, ink ending at 7 steps 8, ink ending at 8 steps 16.
      if (code > 0xFF && charWidth <= (int32_t)gm.blackBoxX + gm.originX) step = 2 * charWidth;
      if (size > 0) PutGlyph(surface, x + gm.originX, baselineY - gm.originY, gm.blackBoxX, gm.blackBoxY, glyphFormat, bits.data());
    }
    step += gap;
    x += step;
    advance += step;
  }
  return advance;
}

void GlyphRenderer::PutGlyph(TargaSurface* surface, int32_t x, int32_t y, uint32_t w, uint32_t h, uint32_t format,
                             const uint8_t* bits) {
  if (!bits) return;
  const bool mono = format == kGlyphBitmap;
  if (!mono && format != kGlyphGray2 && format != kGlyphGray4 && format != kGlyphGray8) return;
  if (!surface || !surface->pixels || (TargaBpp(surface) != 24 && TargaBpp(surface) != 32)) return;
  // Rows are padded to 4 bytes. A glyph 9 pixels wide takes 4 bytes a row at one bit per pixel and
  // 12 at one byte per pixel.
  const uint32_t pitch = mono ? (w + 31) / 32 * 4 : (w + 3) & ~3u;
  // Only the part of the glyph over the surface (a bold pixel lands one to the right of its own).
  const int64_t right = (int64_t)TargaWidth(surface) - x, bottom = (int64_t)TargaHeight(surface) - y;
  // At x = -3 a plain glyph starts at its column 3, a bold one at column 2, whose copy lands on
  // surface column 0. PlotPixel drops whatever still falls outside.
  const uint32_t x0 = (uint32_t)std::clamp<int64_t>(-(int64_t)x - (bold ? 1 : 0), 0, w);
  const uint32_t x1 = (uint32_t)std::clamp<int64_t>(right, 0, w);
  const uint32_t y0 = (uint32_t)std::clamp<int64_t>(-(int64_t)y, 0, h);
  const uint32_t y1 = (uint32_t)std::clamp<int64_t>(bottom, 0, h);
  for (uint32_t gy = y0; gy < y1; ++gy) {
    const uint8_t* row = bits + gy * pitch;
    for (uint32_t gx = x0; gx < x1; ++gx) {
      uint32_t a;
      if (mono) {
        // The leftmost pixel is the highest bit of its byte.
        a = (row[gx >> 3] & (0x80 >> (gx & 7))) ? 255 : 0;
      } else {
        const uint32_t v = row[gx];
        // Turns a coverage level into an alpha. For kGlyphGray8, level 1 gives 12, level 61 gives
        // 252, and from 62 on the cap of 255 applies.
        a = v == 0 ? 0 : format == kGlyphGray8 ? v * 4 + 8 : v * 24;
        if (a > 255) a = 255;
      }
      if (!a) continue;
      // PlotPixel takes its alpha from here, so this must be set before each plot; afterwards the
      // member holds the last pixel's coverage, not 255.
      textColor[3] = a;
      PlotPixel(surface, x + (int32_t)gx, y + (int32_t)gy);
      if (bold) PlotPixel(surface, x + (int32_t)gx + 1, y + (int32_t)gy);
    }
  }
}

void GlyphRenderer::PlotPixel(TargaSurface* surface, int32_t x, int32_t y) {
  const uint32_t a = textColor[3] > 255 ? 255 : textColor[3];
  if (a == 0 || !surface || !surface->pixels) return;
  const int32_t bpp = TargaBpp(surface);
  if (bpp != 24 && bpp != 32) return;
  if (x < 0 || y < 0 || x >= TargaWidth(surface) || y >= TargaHeight(surface)) return;
  uint8_t* p = TargaPixel(surface, x, y);
  const uint8_t colour[3] = {(uint8_t)textColor[2], (uint8_t)textColor[1], (uint8_t)textColor[0]};  // b, g, r
  if (a == 255)
    memcpy(p, colour, 3);
  else
    TargaMix3(p, colour, a);
  // Alpha never sinks: a target alpha of 100 stays 100 under coverage 40 and becomes 200 under
  // coverage 200.
  if (bpp == 32) p[3] = a == 255 ? 255 : (p[3] > a ? p[3] : (uint8_t)a);
}
