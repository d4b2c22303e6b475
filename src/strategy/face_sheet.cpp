// The face sheet and the item icons: cells cut from two sheets loaded on first use.
#include <cstdio>

#include "base/error_message.h"
#include "base/game_folders.h"
#include "graphics/gdi/targa_blit.h"
#include "strategy/strategy_pictures.h"
#include "strategy/subframe_tables.h"

GlyphRenderer gSubFrameText;

namespace {

FrameSheet gFaceSheet;
FrameSheet gItemSheet;

// The colour a face of someone who cannot be chosen is dimmed by.
constexpr int32_t kDimRed = -20, kDimGreen = -40, kDimBlue = -40;

}  // namespace

int LoadFrameSheet(FrameSheet* sheet, const char* name, const char* title) {
  if (sheet->picture.pixels) return 1;
  // A failed load is not repeated, so drawing each frame does not bring up the error box again and
  // again.
  if (sheet->tried) return 0;
  sheet->tried = 1;
  char path[kGamePathSize + 64];
  std::snprintf(path, sizeof path, "%s\\SubFrame\\Frame\\%s", gDataRootPath, name);
  if (LoadTargaImage(0, &sheet->picture, path)) return 1;
  return ErrorMessage(title, "%s Read Error", name);
}

void ReleaseFrameSheet(FrameSheet* sheet) {
  ReleaseTargaSurface(&sheet->picture);
  // Clearing the mark lets the next draw load the sheet anew, also after a failure.
  sheet->tried = 0;
}

// Blue for a value above the base, dark red below it, black when equal.
void SetCompareColour(GlyphRenderer* text, int32_t base, int32_t value) {
  if (value > base) {
    text->SetColor(0, 0, 255);
  } else if (value < base) {
    text->SetColor(128, 0, 0);
  } else {
    text->SetColor(0, 0, 0);
  }
}

const char* ElementName(int32_t element) {
  static const char* const kNames[] = {"無", "土", "風", "火", "水", "雷", "全", "宝", "人"};
  // An element outside the nine names gives an empty string, not null, so the result can go
  // straight to text drawing.
  return element >= 0 && element < 9 ? kNames[element] : "";
}

int32_t PersonFace(int32_t person) { return TableWord(kTablePersonBase, (uint32_t)person, kPbFace, 0); }

int LoadFace() { return LoadFrameSheet(&gFaceSheet, "BFace.tga", "LoadFace"); }

void DrawFace(int32_t highlight, int32_t face, int32_t mode, TargaSurface* dst, int32_t x, int32_t y) {
  // The load has to come first, since the number of faces is worked out from the sheet's width; a
  // partial cell at the right edge is not counted.
  if (!LoadFace() || face < 0 || face >= TargaWidth(&gFaceSheet.picture) / kFaceCellW) return;
  const int32_t sx = face * kFaceCellW;
  // The row constant is used directly as a pixel offset, not multiplied by the cell height.
  const int32_t row = highlight ? kFaceHighlightRow : 0;
  switch (mode) {
    case 0:
      BlitTargaSurface(&gFaceSheet.picture, dst, x, y, sx, row, kFaceCellW, kFaceCellH, kBlitAlpha, 1.0);
      break;
    case 1:
      if (highlight) {
        BlitTargaSurface(&gFaceSheet.picture, dst, x, y, sx, row, kFaceCellW, kFaceCellH, kBlitAlpha, 1.0);
      } else {
        // Mode 1 without highlight shows the face greyed and tinted by the dim colour; with
        // highlight it looks the same as mode 0.
        BlitGrayScale(&gFaceSheet.picture, dst, x, y, sx, 0, kFaceCellW, kFaceCellH, kDimRed, kDimGreen, kDimBlue, nullptr,
                      1.0);
      }
      break;
    case 3:
      // The highlight argument has no effect in this mode.
      BlitAlphaLv(&gFaceSheet.picture, dst, x, y, sx, 0, kFaceCellW, kFaceCellH, 1.0);
      break;
    case 4:
      // Here highlight is a row number, not a flag: 2 reads from 2 * kFaceCellH. The cell is
      // copied without alpha, so it covers what was beneath.
      BlitTargaSurface(&gFaceSheet.picture, dst, x, y, sx, highlight * kFaceCellH, kFaceCellW, kFaceCellH, kBlitNoAlpha,
                       1.0);
      break;
    // Any other mode, 2 included, draws the plain face from the top row and ignores highlight.
    default:
      BlitTargaSurface(&gFaceSheet.picture, dst, x, y, sx, 0, kFaceCellW, kFaceCellH, kBlitAlpha, 1.0);
      break;
  }
}

void ReleaseFace() { ReleaseFrameSheet(&gFaceSheet); }

int LoadItemCg() { return LoadFrameSheet(&gItemSheet, "Item.tga", "LoadItemCg"); }

void DrawItemIcon(int32_t, int32_t icon, TargaSurface* dst, int32_t x, int32_t y) {
  if (!LoadItemCg() || icon < 0) return;
  // Icons are numbered row by row: if a row held 10, icon 23 would be column 3 of row 2.
  const int32_t sx = (icon % kItemIconsPerRow) * kItemIconSide, sy = (icon / kItemIconsPerRow) * kItemIconSide;
  // The remainder keeps the column within a row, so the height is what tells whether the icon
  // exists.
  if (sy + kItemIconSide > TargaHeight(&gItemSheet.picture)) return;
  BlitTargaSurface(&gItemSheet.picture, dst, x, y, sx, sy, kItemIconSide, kItemIconSide, kBlitAlpha, 1.0);
}

// The next DrawItemIcon after this loads the sheet again.
void ReleaseItemCg() { ReleaseFrameSheet(&gItemSheet); }
