// The outfit list of the status screen: the items that fit the chosen hard point, nine rows of a
// page drawn in the working area of "OutfitList.tga", and the on-line help about an item.
#include <cstdio>

#include "base/error_message.h"
#include "graphics/gdi/targa_blit.h"
#include "strategy/dcn_layout.h"
#include "strategy/online_help.h"
#include "strategy/person.h"
#include "strategy/shop_trade.h"
#include "strategy/status_mode.h"
#include "strategy/strategy_pictures.h"
#include "strategy/subframe_save_block.h"
#include "strategy/subframe_tables.h"
#include "base/input.h"

// Filled by LoadOutfitList and read by the hit test and the drawing, which therefore agree on
// which entry stands in which row.
OutfitList gOutfitList;

namespace {

// One picture serves as source and canvas: rows are composed in its left 248 pixels from frames
// stored at x 256 and beyond.
FrameSheet gOutfitSheet;

// Indexed by hard point. Points 2 and 3 offer the same items, and so do 8, 9 and 10.
constexpr int32_t kCategoryOf[kOutfitHardPoints] = {0, 1, 2, 2, 3, 4, 5, 6, 7, 7, 7};
constexpr int32_t kSharedA = 2, kSharedB = 3;  // two hard points of one category
constexpr int32_t kWorkW = 248, kWorkH = 592;
constexpr int32_t kHitX = 4, kHitY = 34, kHitW = 240, kHitH = 504;
constexpr int32_t kRowTop = 44;
constexpr int32_t kFrameX = 256, kFrameW = 240;
constexpr int32_t kListedFrameY = 0, kHoveredFrameY = 56, kEmptyFrameY = 112, kDisabledFrameY = 168;
constexpr int32_t kIconFrameX = 376, kIconFrameSide = 56;
constexpr int32_t kIconFrameY = 240, kIconFrameHoveredY = 296, kIconFrameDisabledY = 408;
// A byte offset into the row, whereas kWbElement below is a column number for TableWord.
constexpr uint32_t kWbTypeTextByte = 44;
constexpr uint32_t kWbElement = 22;
constexpr uint32_t kInfoTextBytes = 128;

// The text starts at the row's first byte and is returned in place, not copied. An item without a
// row gives an empty string, so callers can print the result unchecked.
const char* ItemName(int32_t item) {
  const int32_t* row = TableRow(kTableWeaponBase, (uint32_t)item);
  return row ? reinterpret_cast<const char*>(row) : "";
}

const char* ItemTypeText(int32_t item) {
  const int32_t* row = TableRow(kTableWeaponBase, (uint32_t)item);
  return row ? reinterpret_cast<const char*>(row) + kWbTypeTextByte : "";
}

// Copies without alpha, so whatever the working area held from the last drawing is fully replaced.
void Blit(TargaSurface* dst, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h) {
  BlitTargaSurface(&gOutfitSheet.picture, dst, x, y, sx, sy, w, h, kBlitNoAlpha, 1.0);
}

}  // namespace

// Builds no list; it only maps a hard point to its item category. A number out of range reports an
// error and answers 0.
int32_t CreateOutfitList(int32_t hardPoint) {
  if (hardPoint < 0 || hardPoint >= kOutfitHardPoints) {
    ErrorMessage("CreateOutfitList", "そんな番号のハードポイントは無い %d", hardPoint);
    return 0;
  }
  return kCategoryOf[hardPoint];
}

// Returns the index of the last page, not the number of pages: nine items give 0 and ten give 1.
// An empty list and a failed load give 0 as well.
int32_t LoadOutfitList(int32_t person, int32_t hardPoint) {
  if (person < 0 || person >= kPersonCount) return 0;
  int32_t remembered[2] = {-1, -1};
  // For the paired hard points, the items worn in both are noted, so each is listed but disabled
  // whichever of the two is being filled.
  if (hardPoint == kSharedA || hardPoint == kSharedB) {
    remembered[0] = gPersons[person].hardPoint[kSharedA];
    remembered[1] = gPersons[person].hardPoint[kSharedB];
  }
  const int32_t category = CreateOutfitList(hardPoint);
  if (!LoadFrameSheet(&gOutfitSheet, "OutfitList.tga", "CreateOutfitList")) return 0;
  gOutfitList.count = 0;
  // Bounded by the table and by kItemCount, so neither the table nor the entries array is overrun.
  const uint32_t items = TableCount(kTableWeaponBase) < (uint32_t)kItemCount ? TableCount(kTableWeaponBase) : kItemCount;
  for (uint32_t i = 0; i < items; ++i) {
    // An item is listed only if the party has at least one, its matrix word for this person is not
    // zero, and its category fits the hard point.
    if (gSubFrameSave.possession[i] <= 0) continue;
    if (TableWord(kTableWeaponMatrix, i, (uint32_t)person, 0) == 0) continue;
    if (TableWord(kTableWeaponBase, i, kWbOutfitCategory, -1) != category) continue;
    const int32_t item = (int32_t)i;
    gOutfitList.entries[gOutfitList.count++] = {item, item == remembered[0] || item == remembered[1]};
  }
  // Marks the unused tail as empty so that no items from an earlier, longer list remain there.
  for (int32_t e = gOutfitList.count; e < kItemCount; ++e) gOutfitList.entries[e] = {-1, 0};
  return gOutfitList.count > 0 ? (gOutfitList.count - 1) / kOutfitRows : 0;
}

int32_t OutfitListHit(int32_t x, int32_t y, int32_t page) {
  if (x < kHitX || x > kHitX + kHitW || y < kHitY || y > kHitY + kHitH) return -1;
  // The row within the page plus nine for each page before it: the third row of page 1 is entry
  // 11.
  const int32_t entry = (y - kHitY) / kOutfitRowH + page * kOutfitRows;
  // Disabled entries answer -1 like empty space, so they can be neither hovered nor chosen.
  if (entry < 0 || entry >= gOutfitList.count || gOutfitList.entries[entry].disabled) return -1;
  return gOutfitList.entries[entry].item;
}

void DrawOutfitList(TargaSurface* dst, int32_t page) {
  const int32_t h = gStatus.hardPoint;
  TargaSurface* work = &gOutfitSheet.picture;
  if (h < 0 || h >= kOutfitHardPoints || !work->pixels) return;
  // Restores the heading strip first, because the title is blended over it and the previous one
  // would show through.
  Blit(work, 0, 0, 256, 536, 248, 40);
  // Titles lie 32 pixels apart from y 240, so hard point 3 is at 336; points 8 to 10 share the one
  // at 496.
  BlitTargaSurface(work, work, 80, 4, 256, h >= 8 ? 496 : 240 + 32 * h, 104, 32, kBlitAlpha, 1.0);
  GlyphRenderer& text = gSubFrameText;
  text.SetColor(0, 0, 0);
  text.SetGlyphFormat(1);
  text.SetBold(1);
  for (int32_t r = 0; r < kOutfitRows; ++r) {
    const int32_t y = kRowTop + kOutfitRowH * r;
    const int32_t entry = page * kOutfitRows + r;
    if (entry >= gOutfitList.count) {
      Blit(work, 4, y - 1, kFrameX, kEmptyFrameY, kFrameW, kOutfitRowH);
      continue;
    }
    const OutfitEntry& e = gOutfitList.entries[entry];
    const int hovered = e.item == gStatus.outfitHover;
    // Disabled is tested before hovered, so a disabled item keeps its own frame in any case.
    const int32_t frameY = e.disabled ? kDisabledFrameY : hovered ? kHoveredFrameY : kListedFrameY;
    const int32_t iconFrameY = e.disabled ? kIconFrameDisabledY : hovered ? kIconFrameHoveredY : kIconFrameY;
    Blit(work, 4, y - 1, kFrameX, frameY, kFrameW, kOutfitRowH);
    // The icon goes down before its frame, which is blended on top of it.
    DrawItemIcon(0, TableWord(kTableWeaponBase, (uint32_t)e.item, kWbIcon, 0), work, 19, y + 3);
    BlitTargaSurface(work, work, 14, y, kIconFrameX, iconFrameY, kIconFrameSide, kIconFrameSide, kBlitAlpha, 1.0);
    text.SetFontSize(12);
    text.DrawTextF(work, 72, y + 7, "%.40s", ItemName(e.item));
    text.SetFontSize(kSmallestGlyphSize);
    if (TableWord(kTableWeaponBase, (uint32_t)e.item, kWbTwoHanded, 0) == 1) {
      text.DrawTextF(work, 101, y + 24, "%.40s(両手)", ItemTypeText(e.item));
    } else {
      text.DrawTextF(work, 101, y + 24, "%.40s", ItemTypeText(e.item));
    }
    text.DrawTextF(work, 218, y + 24, "%s", ElementName(TableWord(kTableWeaponBase, (uint32_t)e.item, kWbElement, 0)));
    text.DrawTextF(work, 100, y + 38, "%2d", gSubFrameSave.possession[e.item]);
  }
  // The renderer is shared with other screens, so bold is switched off again before leaving.
  text.SetBold(0);
  // The finished working area reaches the destination in one blit, after all nine rows are
  // composed.
  BlitTargaSurface(work, dst, 0, 2, 0, 0, kWorkW, kWorkH, kBlitAlpha, 1.0);
}

// With the count at zero the hit test finds no entry once the sheet is gone.
void ReleaseOutfitList() {
  ReleaseFrameSheet(&gOutfitSheet);
  gOutfitList.count = 0;
}

// Item numbers of 0 and below count as no item and take the box down. To keep the help up, this
// has to be called every frame, since each call renews the life of the box.
void ShowItemHelp(int32_t item) {
  if (item <= 0 || !TableRow(kTableWeaponBase, (uint32_t)item)) {
    HideOnlineHelp();
    return;
  }
  // The box knows a text by its address, and this buffer serves every item: another item's text
  // must go up as a new one.
  static char text[1024];
  static int32_t textItem = 0;
  // For the same item the box is left alone: the buffer is refilled with the same address, and
  // ShowOnlineHelp merely extends its life.
  if (item != textItem) {
    HideOnlineHelp();
    textItem = item;
  }
  const int32_t* info = TableRow(kTableWeaponInfo, (uint32_t)item);
  // Starts out empty, so an item without an info row still gets its name and specification; a
  // longer description is cut at 128 bytes.
  char description[kInfoTextBytes + 1] = {};
  if (info) std::snprintf(description, sizeof description, "%s", reinterpret_cast<const char*>(info));
  std::snprintf(text, sizeof text, "@BOLD[1]@FONT_SIZE[14]【%.40s】\n@FONT_SIZE[12]%s\n\n@BOLD[0]%s", ItemName(item),
                description, GetItemSpecText(item));
  ShowOnlineHelp(1, text);
}
