// Bitmap font sheets: every printable half-width character (ASCII and half-width katakana) drawn by
// the glyph renderer into its cell of a 32-bit sheet, white by the glyph's coverage, and, for the
// outlined styles, a dark edge around it so that figures stay readable on any background.
#include "font_sheet.h"

#include <cstring>

#include "graphics/gdi/bitmap_font.h"
#include "graphics/gdi/glyph_renderer.h"
#include "tool_files.h"

namespace {

const char kTool[] = "qk-image";

struct SheetStyle {
  int32_t fontHeight, fontWidth;
  uint32_t bold;
  bool outline;
};
// Slot 0 the plain figures, 1 wide bold ones, 2 the plain figures without an edge, 3 large ones.
const SheetStyle kStyles[4] = {{14, 7, 0, true}, {16, 12, 1, true}, {14, 7, 0, false}, {22, 11, 1, true}};

bool Printable(int c) { return (c >= 0x21 && c <= 0x7E) || (c >= 0xA1 && c <= 0xDF); }

// Coverage to white; then, for outlined styles, a dark edge on the empty pixels next to ink.
void Finish(TargaSurface* cell, bool outline) {
  const int32_t w = TargaWidth(cell), h = TargaHeight(cell);
  for (uint8_t* p = cell->pixels; p < cell->end; p += 4)
    if (p[3]) p[0] = p[1] = p[2] = 255;
  if (!outline) return;
  TargaSurface edge;
  CreateTargaSurface(&edge, 0, 0, w, h, 32);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      if (TargaPixel(cell, x, y)[3]) continue;
      bool nearInk = false;
      for (int32_t ny = y - 1; ny <= y + 1 && !nearInk; ++ny)
        for (int32_t nx = x - 1; nx <= x + 1; ++nx)
          if (nx >= 0 && ny >= 0 && nx < w && ny < h && TargaPixel(cell, nx, ny)[3] >= 96) nearInk = true;
      if (nearInk) TargaPixel(&edge, x, y)[3] = 160;
    }
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if (TargaPixel(&edge, x, y)[3]) memcpy(TargaPixel(cell, x, y), TargaPixel(&edge, x, y), 4);
}

}  // namespace

int MakeFontSheet(int slot, const std::string& out) {
  if (slot < 0 || slot > 3) return ToolFail(kTool, "the font sheet slot must be 0 to 3");
  const FFFontInfo& info = gFFFontInfo[slot];
  const SheetStyle& style = kStyles[slot];
  TargaSurface sheet;
  if (!CreateTargaSurface(&sheet, 0, 0, 16 * info.cellWidth, 14 * info.cellHeight, 32))
    return ToolFail(kTool, "cannot make the sheet");
  GlyphRenderer renderer;
  renderer.font.height = style.fontHeight;
  renderer.font.width = style.fontWidth;
  renderer.SetBold(style.bold);
  renderer.SetNoGlyphGap(1);
  GlyphFont* font = GlyphFontCreate(&renderer.font);
  if (!font) return ToolFail(kTool, "no Japanese fixed-pitch font is installed");
  renderer.TakeMetrics(font);
  const int32_t top = (info.cellHeight - style.fontHeight) / 2;
  const int32_t left = (info.cellWidth - style.fontWidth - (int32_t)style.bold) / 2;
  int result = 0;
  for (int c = 32; c < 256 && !result; ++c) {
    if (!Printable(c)) continue;
    // Each glyph is drawn into a cell of its own, so that nothing spills into its neighbours.
    TargaSurface cell;
    CreateTargaSurface(&cell, 0, 0, info.cellWidth, info.cellHeight, 32);
    const uint16_t code = (uint16_t)c;
    renderer.DrawGlyphLine(font, &cell, left, top + renderer.ascent, &code, 1);
    Finish(&cell, style.outline);
    const int32_t sx = (c - 32) % 16 * info.cellWidth, sy = (c - 32) / 16 * info.cellHeight;
    for (int32_t y = 0; y < info.cellHeight; ++y)
      memcpy(TargaPixel(&sheet, sx, sy + y), TargaPixel(&cell, 0, y), (size_t)info.cellWidth * 4);
  }
  GlyphFontDelete(font);
  // The block is the file image: the header and the pixels, without the spare bytes behind them.
  const std::string image((const char*)sheet.block, sheet.blockSize - kTargaSpareBytes);
  return WriteToolFile(out, image) ? 0 : ToolFail(kTool, "cannot write " + out);
}
