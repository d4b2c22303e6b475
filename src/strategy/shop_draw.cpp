// The shops' pictures: the list rows, the page number, the buy/sell card and its price.
#include <cstdio>

#include "base/error_message.h"
#include "base/input.h"
#include "base/number_helpers.h"
#include "graphics/gdi/bitmap_font.h"
#include "graphics/gdi/targa_blit.h"
#include "scenario/script_scene.h"
#include "strategy/dcn_layout.h"
#include "strategy/money.h"
#include "strategy/person.h"
#include "strategy/shop_mode.h"
#include "strategy/shop_trade.h"
#include "strategy/sortie_list.h"
#include "strategy/strategy_flags.h"
#include "strategy/strategy_pictures.h"
#include "strategy/subframe_frame.h"
#include "strategy/subframe_save_block.h"
#include "strategy/subframe_tables.h"

namespace {

// Rows are 64 pixels high on a 66 pixel pitch, which leaves a gap of 2 pixels. The frame pictures
// for the normal, hovered and empty row share one x and differ only in y.
constexpr int32_t kRowW = 320, kRowH = 64, kRowPitch = 66;
constexpr int32_t kRowFrameX = 272, kRowFrameY = 8, kRowHoveredY = 72, kRowEmptyY = 136;
// The units are mixed: kWbTypeText is added to a char pointer and counts bytes, while the other
// three index the record as 32-bit words.
constexpr uint32_t kWbTypeText = 44, kWbElement = 22, kWbRequiredLevel = 31, kWbPrice = 75;
constexpr uint32_t kInfoTextBytes = 128;

// The sign test must come before the cast: -1, which marks an empty list entry, would turn into a
// huge row number.
const int32_t* Weapon(int32_t item) { return item >= 0 ? TableRow(kTableWeaponBase, (uint32_t)item) : nullptr; }

void TypeText(char* out, size_t size, const int32_t* wb) {
  // The type is text inside the integer record. The %.40s below reads at most 40 bytes of it, even
  // where no NUL ends it.
  const char* type = reinterpret_cast<const char*>(wb) + kWbTypeText;
  if (wb[kWbTwoHanded] == 1) {
    std::snprintf(out, size, "%.40s (両手)", type);
  } else {
    std::snprintf(out, size, "%.40s", type);
  }
}

int32_t RowPrice(int32_t mode, int32_t item) { return mode == kShopSell ? ShopSellPrice(item) : ShopUnitPrice(item); }

}  // namespace

// The matrix is asked first, so a forbidden item gives 2 whatever the level. With a required level
// of 10, level 9 gives 1 and level 10 gives 0. The person indexes gPersons without a check, so
// callers must pass a valid one.
int32_t ShopItemFit(int32_t person, int32_t item) {
  if (TableWord(kTableWeaponMatrix, (uint32_t)item, (uint32_t)person, 0) == 0) return 2;
  if (TableWord(kTableWeaponBase, (uint32_t)item, kWbRequiredLevel, 0) > gPersons[person].level) return 1;
  return 0;
}

int32_t ShopListScroll(int32_t mouseX, int32_t mouseY, int32_t x, int32_t y, int32_t* page) {
  if (mouseX < x || mouseX > x + kRowW || mouseY < y || mouseY > y + 320) return -1;
  if (gSubFrameInput.wheelDelta != 0) {
    // Rolling the wheel down (negative delta) goes one page forward. The result is held between 0
    // and lastPage and goes back through the pointer; the caller decides whether to store it.
    int32_t next = *page + (gSubFrameInput.wheelDelta < 0 ? 1 : -1);
    if (next < 0) next = 0;
    if (next > gShop.lastPage) next = gShop.lastPage;
    *page = next;
  }
  // Uses the page just turned to. With five rows to a page, 140 pixels down on page 1 is row 140 /
  // 66 = 2, so index 7. The gap below a row counts as that row.
  const int32_t index = *page * kShopRowsPerPage + (mouseY - y) / kRowPitch;
  if (index >= kShopListMax || (mouseY - y) / kRowPitch >= kShopRowsPerPage) return -1;
  return gShop.list[index];
}

void DrawShopRow(TargaSurface* dst, int32_t x, int32_t y, int32_t index, int32_t hovered, int32_t mode) {
  const TargaSurface* part = &gWorkLayout.part[0];
  // An index outside the list becomes -1 and takes the same path as an empty entry, so a short
  // last page is filled up with empty frames.
  const int32_t item = index >= 0 && index < kShopListMax ? gShop.list[index] : -1;
  const int32_t* wb = Weapon(item);
  if (item < 0 || !wb) {
    BlitTargaSurface(part, dst, x, y, kRowFrameX, kRowEmptyY, kRowW, kRowH, kBlitAlpha, 1.0);
    return;
  }
  // The hover is matched by item number, not by row. A hovered value of -1 lights nothing, because
  // item is at least 0 here.
  BlitTargaSurface(part, dst, x, y, kRowFrameX, item == hovered ? kRowHoveredY : kRowFrameY, kRowW, kRowH, kBlitAlpha,
                   1.0);
  GlyphRenderer& text = gSubFrameText;
  // The renderer is shared with the card, which draws in white, so each row sets its own colour
  // and format.
  text.SetColor(0, 0, 0);
  text.SetGlyphFormat(1);
  DrawItemIcon(1, wb[kWbIcon], dst, x + 8, y + 8);
  text.SetFontSize(14);
  text.DrawTextF(dst, x + 64, y + 4, "%.40s", reinterpret_cast<const char*>(wb));
  char type[64];
  TypeText(type, sizeof type, wb);
  text.SetFontSize(12);
  text.DrawTextF(dst, x + 100, y + 24, "%s", type);
  text.DrawTextF(dst, x + 280, y + 24, "%s", ElementName(wb[kWbElement]));
  text.DrawTextF(dst, x + 236, y + 4, "%6d", RowPrice(mode, item));
  text.SetFontSize(10);
  text.DrawTextF(dst, x + 304, y + 46, "%2d",
                 mode == kShopSell ? gSubFrameSave.possession[item] : gSubFrameSave.shopStock[item]);
  // Counts only the persons in the sortie, so the markers close up: if just persons 0 and 3 take
  // part, they stand at x + 57 and x + 75.
  int32_t i = 0;
  for (int32_t p = 0; p < kSortiePersons; ++p) {
    if (gScriptScene.F[kFSortie + p] == 0) continue;
    DrawMarkerIcon(PersonFace(p), ShopItemFit(p, item), 1, dst, x + 57 + 18 * i++, y + 44);
  }
}

void DrawShopRows(TargaSurface* dst, int32_t x, int32_t y, int32_t hovered, int32_t page, int32_t mode) {
  for (int32_t r = 0; r < kShopRowsPerPage; ++r) {
    // Row 2 of page 1 draws list index 7 at y + 132, the same arithmetic by which ShopListScroll
    // finds the entry under the mouse.
    DrawShopRow(dst, x, y + kRowPitch * r, page * kShopRowsPerPage + r, hovered, mode);
  }
}

void DrawShopPage(DcnLayout* layout) {
  DcnClearText(layout, 3, 0);
  int32_t sx = 0, sy = 0;
  if (TargaSurface* image = DcnGetTextImage(layout, 3, 0, &sx, &sy)) {
    char s[16];
    // Pages are counted from 0 inside and shown from 1, so an empty list reads as page 1 of 1.
    std::snprintf(s, sizeof s, "%d", gShop.page + 1);
    DrawFFString(1, image, sx + 9, sy + 0, s);
    std::snprintf(s, sizeof s, "%d", gShop.lastPage + 1);
    DrawFFString(1, image, sx + 9, sy + 44, s);
  }
  DcnSetRedraw(1);
}

void ShopCardPrice(int32_t mode, int32_t quantity, int32_t item) {
  char s[16];
  std::snprintf(s, sizeof s, "%2d", quantity);
  DcnDrawText(24, 2, &gWorkLayout, 3, 0, 1, 12, 255, 255, 255, 255, s);
  const int32_t total = ShopTotal(mode, quantity, item);
  std::snprintf(s, sizeof s, "%6d", total);
  DcnSetTextBold(1);
  // Red warns only when buying and only when the total exceeds the money; a total equal to the
  // money stays white, just as BuyItem accepts it.
  const int red = mode == kShopBuy && total > GetMoney();
  DcnDrawText(72, 6, &gWorkLayout, 1, 3, 1, 14, 255, red ? 0 : 255, red ? 0 : 255, 255, s);
  DcnSetTextBold(0);
  DcnSetRedraw(1);
}

// Draws into gWorkLayout, so the card's layout must be loaded first. The item and the quantity
// stored here are what BuyItem and SellItem later trade.
int DrawBuySellCard(int32_t mode, int32_t item) {
  gShop.cardItem = item;
  gShop.quantity = 1;
  DcnSetVisible(&gWorkLayout, -1, 0, 1, mode == kShopBuy);
  DcnSetVisible(&gWorkLayout, -1, 0, 2, mode == kShopSell);
  // The most that can be traded is the shop's stock when buying and the party's possession when
  // selling. An item out of range counts as 0 and ends in the error below.
  gShop.maximum = item >= 0 && item < kItemCount
                      ? (mode == kShopBuy ? gSubFrameSave.shopStock[item] : gSubFrameSave.possession[item])
                      : 0;
  if (gShop.maximum <= 0) return ErrorMessage("DrawBuySellCard", "在庫が存在しない");
  DcnSetState(&gWorkLayout, kDcnGaugeH, 1, -1, GetPercent(1, gShop.maximum));
  const int32_t* wb = Weapon(item);
  TargaSurface* card = &gWorkLayout.part[0];
  int32_t sx = 0, sy = 0;
  DcnGetImagePos(&gWorkLayout, kDcnPicture, 0, 0, &sx, &sy);
  // The figures go into the layout's own picture, so they are drawn once here and later renders of
  // the card show them again, also while it is dragged.
  if (wb && card->pixels) {
    GlyphRenderer& text = gSubFrameText;
    text.SetColor(255, 255, 255);
    text.SetGlyphFormat(1);
    DrawItemIcon(0, wb[kWbIcon], card, sx + 40, sy + 72);
    text.SetBold(1);
    text.SetFontSize(14);
    text.DrawTextF(card, sx + 40, sy + 44, "%.40s", reinterpret_cast<const char*>(wb));
    text.SetBold(0);
    char type[64];
    TypeText(type, sizeof type, wb);
    text.SetFontSize(11);
    text.DrawTextF(card, sx + 100, sy + 74, "%s", type);
    text.DrawTextF(card, sx + 100, sy + 92, "%s", ElementName(wb[kWbElement]));
    // This is the base price from the table; the total drawn by ShopCardPrice uses the buying or
    // selling price instead.
    text.DrawTextF(card, sx + 100, sy + 110, "%6d", wb[kWbPrice]);
    text.SetFontSize(12);
    text.SetLineSpace(2);
    text.DrawTextF(card, sx + 40, sy + 136, "%s", GetItemSpecText(item));
    text.SetFontSize(11);
    text.DrawTextF(card, sx + 40, sy + 200, "%2d", gShop.maximum);
    int32_t n = 0;
    for (int32_t p = 0; p < kSortiePersons; ++p) {
      if (gScriptScene.F[kFSortie + p] == 0) continue;
      // Cells fill a row of six before the second one starts: the eighth person (n = 7) gets
      // column 1, row 1, at sx + 108, sy + 270.
      const int32_t column = n % 6, row = n < 6 ? 0 : 1;
      DrawMarkerCell(p, ShopItemFit(p, item), card, sx + 68 + 40 * column, sy + 230 + 40 * row);
      ++n;
    }
  }
  // Comes last and also asks for the redraw that brings the finished card to the screen.
  ShopCardPrice(mode, gShop.quantity, item);
  return 1;
}
