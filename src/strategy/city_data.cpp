/*
 * Prepares a city when it is entered. InitCityData checks the city number, uses the city's level
 * word to tell a first visit from a later one, and on the first resets the visit words and calls
 * LoadShopStock.
 */
#include "strategy/city_data.h"

#include <cstdio>
#include <cstring>

#include "base/error_message.h"
#include "base/game_folders.h"
#include "graphics/gdi/targa_clip.h"
#include "scenario/script_scene.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_data.h"
#include "strategy/subframe_save_block.h"
#include "strategy/subframe_tables.h"

namespace {

constexpr int32_t kCityCount = 9;
constexpr int32_t kFVisitLast = 148, kFMustFight = 150;
constexpr uint32_t kStockColumns = 8;  // city 9 has none

}  // namespace

void LoadShopStock() {
  std::memset(gSubFrameSave.shopStock, 0, sizeof gSubFrameSave.shopStock);
  // City 1 uses column 0. City 9 gives column 8, which fails the range test below and keeps the
  // zeros written above.
  const int32_t column = gScriptScene.F[kFCity] - 1;
  if (!LoadDataTable(kTableShopStock)) return;
  if (column >= 0 && (uint32_t)column < kStockColumns) {
    for (uint32_t item = 0; item < (uint32_t)kItemCount; ++item) {
      gSubFrameSave.shopStock[item] = TableWord(kTableShopStock, item, (uint32_t)column, 0);
    }
  }
  FreeDataTable(kTableShopStock);
}

int InitCityData() {
  SetClipRect(0, 0, 800, 600);
  std::snprintf(gDataRootPath, sizeof gDataRootPath, "%s", gGameDir);
  int32_t* F = gScriptScene.F;
  const int32_t c = F[kFCity];
  if (c < 1 || c > kCityCount) {
    ErrorMessage("InitCityData", "city_num Error");
    return 1;
  }
  // A non-zero level marks an earlier visit; returning here keeps the visit words and the shop
  // stock as they are.
  if (F[kFCityLevel + c - 1] != 0) return 1;
  F[kFCityLevel + c - 1] = 1;
  for (int32_t i = kFFirstVisit; i <= kFVisitLast; ++i) F[i] = 0;
  F[kFMustFight] = 0;
  LoadShopStock();
  return 1;
}
