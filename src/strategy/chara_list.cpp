/*
 * Builds, draws and hit-tests the paged list of characters. DrawCharaList loads the sheet and
 * collects person numbers into gCharaList, and the page, scroll and hit functions then work from
 * that array. Sortie states are not stored with it: drawing and clicking read them again from the
 * script's F words, so a change of state shows without a rebuild, while adding or dropping a row
 * needs DrawCharaList. Row height and rows per page tie what is drawn to what is clicked.
 * ReleaseCharaList ends the cycle by emptying both the pictures and the list.
 */
#include "strategy/chara_list.h"

#include <cstdio>

#include "graphics/gdi/bitmap_font.h"
#include "graphics/gdi/targa_blit.h"
#include "scenario/script_scene.h"
#include "strategy/dcn_layout.h"
#include "strategy/person.h"
#include "strategy/sortie_list.h"
#include "strategy/strategy_flags.h"
#include "strategy/strategy_pictures.h"
#include "strategy/subframe_save_block.h"
#include "strategy/subframe_tables.h"
#include "base/input.h"

// Starts out with no persons, so paging and hit tests before the first build find an empty list.
CharaList gCharaList = {{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 0};

namespace {

FrameSheet gListSheet;

constexpr int32_t kEmptyRowY = 224;
constexpr int32_t kMarkY = 344;
constexpr int32_t kTrustMarkX = 8, kTrustMarkSide = 16;
constexpr int32_t kBonusMarkX = 168, kBonusMarkW = 32, kBonusMarkH = 16;
constexpr int32_t kStateMarkW = 40, kStateMarkH = 24;
constexpr int32_t kPlateX = 256, kPlateW = 96, kSecondPlateX = 248, kSecondPlateW = 120, kPlateH = 16;

int32_t StateOf(int32_t person) { return gScriptScene.F[kFSortie + person]; }

// The state mark's column on the sheet: state 1, states 2 and 3, states 4 and 5.
int32_t StateMarkX(int32_t state) {
  if (state == kSortieAvailable) return 40;
  if (state == kSortieIn || state == kSortieFixed) return 80;
  return 121;
}

void Blit(TargaSurface* dst, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h, int type) {
  BlitTargaSurface(&gListSheet.picture, dst, x, y, sx, sy, w, h, type, 1.0);
}

// The entry of the row under the mouse in the list area at (x, y), or -1 outside.
int32_t RowEntry(int32_t x, int32_t y, int32_t page) {
  const int32_t mx = gSubFrameInput.x, my = gSubFrameInput.y;
  // Entry numbers run over the whole list: row 2 of page 1 is entry 7. The result can lie past the
  // last person, so the caller has to compare it with the count.
  if (mx < x || mx > x + kCharaRowW || my < y || my > y + kCharaListAreaH) return -1;
  const int32_t row = (my - y) / kCharaRowH;
  // The area's bottom edge counts as inside, and there (my - y) is 560, which divides to row 5,
  // one past the last.
  if (row >= kCharaListRows) return -1;
  return page * kCharaListRows + row;
}

}  // namespace

// The person number indexes the script's F words directly, so it must already be a valid one.
int PersonHasBonus(int32_t person) {
  return TableWord(kTableLvPtData, (uint32_t)person, kLvPtEnabled, 0) != 0 &&
         gScriptScene.F[kFBonusFlag + person] != 0;
}

int32_t DrawCharaList(int32_t mode) {
  // The sheet is loaded before the list is touched: on failure the previous list stays as it was.
  if (!LoadFrameSheet(&gListSheet, "CharaList.tga", "DrawCharaList")) return -1;
  gCharaList.count = 0;
  for (int32_t& p : gCharaList.persons) p = -1;
  for (int32_t p = 0; p < kSortiePersons; ++p) {
    const int32_t state = StateOf(p);
    if (state == kSortieAbsent) continue;
    // Done before the mode filter, so the figures of persons already in the sortie are brought up
    // to date even when mode 0 leaves them out.
    CalcPersonParam(p);
    if (mode == 0 && (state == kSortieIn || state == kSortieFixed)) continue;
    gCharaList.persons[gCharaList.count++] = p;
  }
  return CharaListLastPage();
}

// Subtracting 1 first keeps a full page from opening an empty one: 5 persons end on page 0, 6 on
// page 1.
int32_t CharaListLastPage() { return gCharaList.count > 0 ? (gCharaList.count - 1) / kCharaListRows : 0; }

void DrawCharaListPage(TargaSurface* dst, int32_t, int32_t y, int32_t hovered, int32_t page) {
  const int32_t last = CharaListLastPage();
  if (page > last) page = last;
  // CharaListLastPage is at least 0, so after both limits the page is valid even for an empty
  // list.
  if (page < 0) page = 0;
  for (int32_t r = 0; r < kCharaListRows; ++r) {
    const int32_t entry = page * kCharaListRows + r;
    const int32_t person = entry < gCharaList.count ? gCharaList.persons[entry] : -1;
    const int32_t rowY = y + kCharaRowH * r;
    if (person < 0) {
      // Rows past the end are still drawn, as empty ones, so that a short last page covers what a
      // fuller page left there.
      DrawCharaListRow(-1, 0, dst, 0, rowY, -1);
    } else {
      // Here hovered is a person number, not a row. It becomes the 0 or 1 that DrawCharaListRow
      // expects, where -1 stands for an empty row.
      DrawCharaListRow(person == hovered, StateOf(person), dst, 0, rowY, person);
    }
  }
}

// Lays the parts over the row background, so the background blit comes first. Both name plates are
// picked by the face number, at 16 pixels per face on the sheet.
void DrawCharaListRow(int32_t hovered, int32_t state, TargaSurface* dst, int32_t x, int32_t y, int32_t person) {
  if (state == 0 || hovered == -1 || person < 0 || person >= kPersonCount) {
    Blit(dst, x, y, 0, kEmptyRowY, kCharaRowW, kCharaRowH, kBlitNoAlpha);
    return;
  }
  Blit(dst, x, y, 0, hovered ? kCharaRowH : 0, kCharaRowW, kCharaRowH, kBlitAlpha);
  const int32_t face = PersonFace(person);
  DrawFace(hovered, face, state == 4 ? 1 : 0, dst, x + 4, y + 2);
  Blit(dst, x + 136, y + 5, kPlateX, face * kPlateH + 8, kPlateW, kPlateH, kBlitAlpha);
  Blit(dst, x + 120, y + 21, kSecondPlateX, face * kPlateH + 216, kSecondPlateW, kPlateH, kBlitAlpha);
  const Person& ps = gPersons[person];
  // The order must match the parameter numbers 0..3 passed to GetPersonParam below, or a current
  // value would be printed beside the wrong base.
  const int32_t bases[4] = {ps.hpBase, ps.apBase, ps.spBase, ps.stat[kStatDex].base};
  GlyphRenderer& text = gSubFrameText;
  text.SetColor(0, 0, 0);
  text.SetFontSize(10);
  for (int32_t k = 0; k < 4; ++k) {
    text.DrawTextF(dst, x + 176, y + 39 + 12 * k, "%3d / %3d", GetPersonParam(k, person), bases[k]);
  }
  // One mark for each full 10 points of trust, 10 pixels apart: trust 37 gives three marks.
  for (int32_t i = 0; i < gScriptScene.F[kFTrust + person] / 10; ++i) {
    Blit(dst, x + 129 + 10 * i, y + 88, kTrustMarkX, kMarkY, kTrustMarkSide, kTrustMarkSide, kBlitAlpha);
  }
  Blit(dst, x + 4, y + 4, StateMarkX(state), kMarkY, kStateMarkW, kStateMarkH, kBlitAlpha);
  if (PersonHasBonus(person)) DrawBonusMark(dst, x + 6, y + 30);
}

// Loads the sheet itself, so a screen can draw the mark without having built the list.
void DrawBonusMark(TargaSurface* dst, int32_t x, int32_t y) {
  if (!LoadFrameSheet(&gListSheet, "CharaList.tga", "DrawCharaList")) return;
  Blit(dst, x, y, kBonusMarkX, kMarkY, kBonusMarkW, kBonusMarkH, kBlitAlpha);
}

int CharaListScroll(int32_t x, int32_t y, int32_t* page) {
  const int32_t mx = gSubFrameInput.x, my = gSubFrameInput.y;
  // Same edges as RowEntry, so the wheel works exactly where rows can be pointed at.
  if (mx < x || mx > x + kCharaRowW || my < y || my > y + kCharaListAreaH) return -1;
  if (gSubFrameInput.wheelDelta == 0) return 0;
  // Wheel toward the user: the next page.
  int32_t next = *page + (gSubFrameInput.wheelDelta < 0 ? 1 : -1);
  const int32_t last = CharaListLastPage();
  if (next > last) next = last;
  if (next < 0) next = 0;
  *page = next;
  // Also returned when the page was already the first or last one and *page keeps its value.
  return 1;
}

// Applies RowEntry's row to the list and then checks the state as it is now, since it may have
// changed after the list was built. The page is read but not changed.
int32_t CharaListHit(int32_t mode, int32_t* page, int32_t x, int32_t y) {
  const int32_t entry = RowEntry(x, y, *page);
  if (entry < 0 || entry >= gCharaList.count) return -1;
  const int32_t person = gCharaList.persons[entry];
  const int32_t state = StateOf(person);
  if (mode == 0) return state >= kSortieAvailable && state <= kSortieFixed ? person : -1;
  return state != kSortieAbsent ? person : -1;
}

void ReleaseCharaList() {
  ReleaseFace();
  ReleaseFrameSheet(&gListSheet);
  // With the count at 0, CharaListHit returns no person until the next build.
  gCharaList.count = 0;
  for (int32_t& p : gCharaList.persons) p = -1;
}

// Pages count from 0 inside and from 1 on screen: page 0 with last page 2 is written as 1 and 3.
// The old text is cleared first because the digits are drawn over it.
void DrawListPageText(DcnLayout* layout, int32_t page, int32_t lastPage) {
  constexpr int32_t kPageGroup = 3, kPageFont = 1;
  DcnClearText(layout, kPageGroup, 0);
  int32_t sx = 0, sy = 0;
  if (TargaSurface* image = DcnGetTextImage(layout, kPageGroup, 0, &sx, &sy)) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", page + 1);
    DrawFFString(kPageFont, image, sx + 8, sy + 4, text);
    std::snprintf(text, sizeof text, "%d", lastPage + 1);
    DrawFFString(kPageFont, image, sx + 40, sy + 4, text);
  }
  DcnSetRedraw(1);
}
