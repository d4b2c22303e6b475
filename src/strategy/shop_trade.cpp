/*
 * Keeps the shops' stock list, prices and trades apart from their drawing and input. BuildShopList
 * fills gShop.list from the saved stock or possessions. Once the card has set cardItem and
 * quantity, BuyItem or SellItem moves that many pieces between the two and adjusts the money. The
 * list is not updated by a trade, so it has to be built again afterwards.
 */
#include "strategy/shop_trade.h"

#include <cstdio>
#include <cstring>

#include "scenario/script_scene.h"
#include "strategy/money.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_save_block.h"
#include "strategy/subframe_tables.h"

ShopState gShop;

namespace {

constexpr uint32_t kWbPrice = 75;
constexpr uint32_t kInfoSpecOffset = 128;  // WeaponInfo: the figures format after the description
constexpr uint32_t kInfoBytes = 256;
// Enough for any figures format of 127 bytes with four numbers.
char gSpecText[512];

int32_t Kind(int32_t item) { return TableWord(kTableWeaponBase, uint32_t(item), kWbKind, -1); }
int32_t BasePrice(int32_t item) { return TableWord(kTableWeaponBase, uint32_t(item), kWbPrice, 0); }

// The figures format comes from a data file: only integer conversions are let through, and no more
// than the values passed, so that a stray "%s" or "%n" cannot read or write through an argument.
int FormatTakesInts(const char* format, int available) {
  int used = 0;
  for (const char* at = format; *at; ++at) {
    if (*at != '%') continue;
    ++at;
    // A doubled percent sign prints itself and uses up no value.
    if (*at == '%') continue;
    while (*at && strchr("-+ #0", *at)) ++at;
    while (*at >= '0' && *at <= '9') ++at;
    if (*at == '.') {
      ++at;
      while (*at >= '0' && *at <= '9') ++at;
    }
    // The end of the text is tested apart because strchr also finds the closing NUL. Length
    // letters and a "*" width fail here too, so each conversion takes exactly one int.
    if (!*at || !strchr("diuxXc", *at)) return 0;
    if (++used > available) return 0;
  }
  return 1;
}

}  // namespace

int32_t BuildShopList(int32_t mode, int32_t category) {
  for (int32_t& entry : gShop.list) entry = -1;
  gShop.count = 0;
  // Starts at 2, so items 0 and 1 are not listed.
  for (int32_t item = 2; item < kItemCount; ++item) {
    if (Kind(item) != category) continue;
    const int32_t held = mode == kShopBuy ? gSubFrameSave.shopStock[item] : gSubFrameSave.possession[item];
    if (held > 0) gShop.list[gShop.count++] = item;
  }
  // Five entries fit on page 0 and a sixth makes lastPage 1; an empty list still has page 0.
  gShop.lastPage = gShop.count > 0 ? (gShop.count - 1) / kShopRowsPerPage : 0;
  return gShop.lastPage;
}

int32_t GetShopLastPage() { return gShop.lastPage; }

int32_t ShopUnitPrice(int32_t item) {
  // Multiplied in 64 bits before dividing, with the fraction cut off: 155 at 90 percent gives 139.
  return int32_t(int64_t(BasePrice(item)) * gScriptScene.F[kFPricePercent] / 100);
}

// Half the base price, rounded down (75 gives 37), and independent of the price percentage.
int32_t ShopSellPrice(int32_t item) { return BasePrice(item) / 2; }

int32_t ShopTotal(int32_t mode, int32_t quantity, int32_t item) {
  return (mode == kShopBuy ? ShopUnitPrice(item) : ShopSellPrice(item)) * quantity;
}

// Returns 1 when bought, 0 when refused and -1 when the money is short. All checks come before the
// first change, so a refusal alters nothing.
int BuyItem() {
  const int32_t item = gShop.cardItem, n = gShop.quantity;
  if (item == 1 || item < 0 || item >= kItemCount || n < 0) return 0;
  if (gSubFrameSave.shopStock[item] < n) return 0;
  // The total is 64 bits wide for the comparison; once it is known not to exceed the money, it can
  // be narrowed.
  const int64_t total = int64_t(ShopUnitPrice(item)) * n;
  if (total > GetMoney()) return -1;
  SetMoney(GetMoney() - int32_t(total));
  gSubFrameSave.shopStock[item] -= n;
  gSubFrameSave.possession[item] += n;
  return 1;
}

int SellItem() {
  const int32_t item = gShop.cardItem, n = gShop.quantity;
  if (item == 1 || item < 0 || item >= kItemCount || n < 0) return 0;
  if (gSubFrameSave.possession[item] < n) return 0;
  AddMoney(int64_t(ShopSellPrice(item)) * n);
  gSubFrameSave.possession[item] -= n;
  gSubFrameSave.shopStock[item] += n;
  return 1;
}

// The result lives in one shared buffer that the next call overwrites. It is empty for a missing
// record, an unhandled kind or a format that is turned down.
const char* GetItemSpecText(int32_t item) {
  gSpecText[0] = 0;
  const int32_t* info = TableRow(kTableWeaponInfo, uint32_t(item));
  const int32_t* wb = TableRow(kTableWeaponBase, uint32_t(item));
  if (!info || !wb) return gSpecText;
  // The format is table data: copy it bounded so that a missing NUL cannot run past the record.
  char format[kInfoBytes - kInfoSpecOffset + 1];
  memcpy(format, reinterpret_cast<const char*>(info) + kInfoSpecOffset, kInfoBytes - kInfoSpecOffset);
  format[kInfoBytes - kInfoSpecOffset] = 0;
  int32_t v[4] = {};
  int count = 0;
  switch (wb[kWbKind]) {
    case 1:
    case 2:
      v[0] = wb[44], v[1] = wb[51], v[2] = wb[46], v[3] = wb[47], count = 4;
      break;
    case 3:
      v[0] = wb[47], count = 1;
      break;
    case 4:
      v[0] = wb[47], count = 1;
      // Only this outfit category passes a second value; for the others a format asking for two is
      // rejected.
      if (wb[kWbOutfitCategory] == 6) v[1] = wb[33], count = 2;
      break;
    default:
      return gSpecText;
  }
  if (!FormatTakesInts(format, count)) return gSpecText;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  // All four values are passed whatever the count; snprintf ignores those the format does not use.
  snprintf(gSpecText, sizeof gSpecText, format, v[0], v[1], v[2], v[3]);
#pragma GCC diagnostic pop
  return gSpecText;
}
