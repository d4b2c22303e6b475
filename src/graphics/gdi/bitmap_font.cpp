// The bitmap fonts: their sheets, the text walk over the cells, and the colour blit.
#include "graphics/gdi/bitmap_font.h"

#include <cstdio>
#include <cstring>

#include "base/error_message.h"
#include "base/game_folders.h"
#include "graphics/gdi/targa_blit.h"
#include "graphics/gdi/targa_blit_walk.h"
#include "graphics/gdi/targa_clip.h"

FFFontInfo gFFFontInfo[kFFSlotCount] = {
    {8, 16, 7, 14, "FONT00.tga"},
    {16, 16, 14, 16, "FONT01.tga"},
    {8, 16, 7, 14, "FONT02.tga"},
    {12, 24, 12, 24, "FONT03.tga"},
};
TargaSurface gFFSurface[kFFSlotCount];

namespace {

// Walks the text over the slot's cells; each cell is drawn plainly, or in colour when one is given.
void DrawFFCells(int32_t slot, TargaSurface* target, int32_t x, int32_t y, const char* text,
                 const RgbaColor* colour) {
  if (slot < 0 || slot >= kFFSlotCount || !text) return;
  const FFFontInfo& info = gFFFontInfo[slot];
  const TargaSurface* sheet = &gFFSurface[slot];
  // An empty slot, or a sheet whose load failed (and was reported), draws nothing.
  const bool drawable = info.cellWidth > 0 && sheet->pixels && target && target->pixels;
  const int32_t startX = x;
  for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
    const unsigned c = *p;
    if (c == '\n') {
      x = startX;
      y += info.lineHeight;
      continue;
    }
    const int32_t a = (c == 'i' || c == 'l') ? 1 : 0;
    const int32_t k = ((c >= 0xA7 && c <= 0xAF) || c == 0xA5 || c == 0xDE || c == 0xDF) ? 1 : 0;
    // Control characters have no cell: the sheet starts at the blank.
    if (drawable && c >= 32) {
      const int32_t sx = (int32_t)((c - 32) % 16) * info.cellWidth;
      const int32_t sy = (int32_t)((c - 32) / 16) * info.cellHeight;
      if (colour)
        BlitFFColor(sheet, target, x - a - k, y, sx, sy, info.cellWidth, info.cellHeight, colour->r, colour->g,
                    colour->b);
      else
        BlitAlphaLv(sheet, target, x - a - k, y, sx, sy, info.cellWidth, info.cellHeight, 1.0);
    }
    x += c == '.' ? info.advance / 2 : info.advance - 2 * a - k;
  }
}

}  // namespace

void InitFFSurface() {
  for (int32_t i = 0; i < kFFSlotCount; ++i) {
    if (gFFFontInfo[i].cellWidth == 0) continue;
    char path[kGamePathSize + 300];
    snprintf(path, sizeof path, "%s\\SubFrame\\Frame\\%s", gDataRootPath, gFFFontInfo[i].file);
    if (!LoadTargaImage(0, &gFFSurface[i], path)) ErrorMessage("InitFFSurface ", "CG Font Read Err [%s]", path);
  }
}

void ReleaseFFSurface() {
  for (TargaSurface& sheet : gFFSurface) ReleaseTargaSurface(&sheet);
}

void DrawFFString(int32_t slot, TargaSurface* target, int32_t x, int32_t y, const char* text) {
  DrawFFCells(slot, target, x, y, text, nullptr);
}

void DrawFFNumber(int32_t slot, TargaSurface* target, int32_t x, int32_t y, int32_t width, int32_t value) {
  char text[24];
  int blanks = 0;
  if (width >= 2 && width <= 8) {
    int64_t power = 10;
    for (int32_t i = 1; i < width; ++i, power *= 10)
      if (value < power) ++blanks;
  }
  memset(text, ' ', (size_t)blanks);
  snprintf(text + blanks, sizeof text - (size_t)blanks, "%d", value);
  DrawFFString(slot, target, x, y, text);
}

void DrawFFStringColor(int32_t slot, TargaSurface* target, int32_t x, int32_t y, const char* text,
                       RgbaColor colour) {
  DrawFFCells(slot, target, x, y, text, &colour);
}

int BlitFFColor(const TargaSurface* sheet, TargaSurface* target, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                int32_t w, int32_t h, int32_t r, int32_t g, int32_t b) {
  if (!sheet || !target || !sheet->pixels || !target->pixels) return 0;
  // The sheet's alpha says where the glyphs are; a sheet without one cannot be drawn in colour.
  if (TargaBpp(sheet) != 32) return 0;
  const int32_t targetW = TargaWidth(target), targetH = TargaHeight(target);
  // Without clipping the cell is still kept inside the target.
  const ClipRect whole = {0, 0, targetW, targetH};
  const int visible = GetClipEnable() ? ClipBlitRect(targetW, targetH, &dx, &dy, &sx, &sy, &w, &h)
                                      : ClipBlitRectTo(whole, targetW, targetH, &dx, &dy, &sx, &sy, &w, &h);
  if (!visible) return 1;
  TargaBlitWalk walk;
  if (!TargaBlitPrepare("BlitNoAlpha", sheet, target, dx, dy, sx, sy, w, h, &walk)) return 0;
  const uint8_t colour[3] = {(uint8_t)b, (uint8_t)g, (uint8_t)r};
  const bool targetAlpha = walk.dstStep == 4;
  TargaBlitEach(walk, [&](const uint8_t* s, uint8_t* d) {
    const uint32_t a = s[3];
    if (!a) return;
    if (s[0] + s[1] + s[2] > 764)
      TargaMix3(d, colour, a);
    else
      d[0] = d[1] = d[2] = 0;
    if (targetAlpha && d[3] < a) d[3] = (uint8_t)a;
  });
  return 1;
}
