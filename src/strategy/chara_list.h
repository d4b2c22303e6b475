// The character list: the party members at the left of the organisation and status screens, five
// rows of 248x112 a page, each with the face, name plates, the four figures, the trust marks, the
// sortie state mark and the bonus mark.
#pragma once
#include <cstdint>

#include "graphics/gdi/targa_surface.h"

struct DcnLayout;

constexpr int32_t kCharaListMax = 15;
constexpr int32_t kCharaListRows = 5;
constexpr int32_t kCharaRowW = 248, kCharaRowH = 112;
constexpr int32_t kCharaListAreaH = 560;

struct CharaList {
  int32_t persons[kCharaListMax];  // -1 = none
  int32_t count;
};
extern CharaList gCharaList;

// Builds the list from the sortie states of persons 0..14: mode 0 those not in the sortie, any
// other mode everyone present. Returns the last page, or -1 after a box when the sheet is missing.
int32_t DrawCharaList(int32_t mode);
// The last page of the list as built: (count - 1) / 5, at least 0.
int32_t CharaListLastPage();
// Five rows at (0, y + 112 r) of the page (kept within the pages), the row of `hovered` highlighted.
void DrawCharaListPage(TargaSurface* dst, int32_t mode, int32_t y, int32_t hovered, int32_t page);
void DrawCharaListRow(int32_t hovered, int32_t state, TargaSurface* dst, int32_t x, int32_t y, int32_t person);
// The list area (x, y, 248x560), edges included: 1 when the wheel turned *page there (kept within
// the pages), 0 in the area, -1 outside.
int CharaListScroll(int32_t x, int32_t y, int32_t* page);
// The person of the row under the mouse, or -1: mode 0 only persons in state 1..3, any other mode
// anyone present.
int32_t CharaListHit(int32_t mode, int32_t* page, int32_t x, int32_t y);
// The small marks of the list sheet: the bonus mark drawn where a person's bonus is on.
void DrawBonusMark(TargaSurface* dst, int32_t x, int32_t y);
// The person's bonus is on: LvPtData word 0 and F[60 + person] both non-zero.
int PersonHasBonus(int32_t person);
// The page number and the page count (page + 1, last + 1) into text item (3, 0) of a screen
// layout, in bitmap font 1.
void DrawListPageText(DcnLayout* layout, int32_t page, int32_t lastPage);
// Frees the face sheet, the list sheet and the list.
void ReleaseCharaList();
