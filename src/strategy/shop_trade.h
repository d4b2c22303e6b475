// What the shops sell and buy: the list of a category, the prices and the trade itself, on the
// possession counts and the shop stock of the save block and the money in F[153].
#pragma once
#include <cstdint>

constexpr int32_t kShopListMax = 300;
constexpr int32_t kShopRowsPerPage = 5;

enum ShopListMode : int32_t { kShopBuy = 0, kShopSell = 1 };

// One shop's running state (each shop keeps its own set).
struct ShopState {
  int32_t shopMode;   // 0 weapons, 1 items
  int32_t listMode;   // ShopListMode
  int32_t category;   // WeaponBase kind
  int32_t list[kShopListMax];  // item numbers, -1 = none
  int32_t count;
  int32_t page, lastPage;
  int32_t hovered;    // list entry under the mouse, -1 = none
  int32_t cardItem, quantity, maximum;
  int32_t cardX, cardY;  // where the card was last dragged to
};
extern ShopState gShop;

// The items 2..299 of the category in the stock (buy) or owned (sell), in item order. Returns the
// last page, (count - 1) / 5 and at least 0.
int32_t BuildShopList(int32_t mode, int32_t category);
int32_t GetShopLastPage();

// WeaponBase word 75 x F[154] / 100; selling pays half the base price, whatever the percent.
int32_t ShopUnitPrice(int32_t item);
int32_t ShopSellPrice(int32_t item);
// The card's total: the buying price or what selling pays, for `quantity`.
int32_t ShopTotal(int32_t mode, int32_t quantity, int32_t item);

// The card's quantity of its item. BuyItem: -1 not enough money, 0 refused (item 1, too little
// stock), 1 bought. SellItem: 0 refused (item 1, too few owned), 1 sold.
int BuyItem();
int SellItem();

// The item's figures text, formatted into one buffer that each call overwrites.
const char* GetItemSpecText(int32_t item);
