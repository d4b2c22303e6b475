// The weapon shop (screen 7) and the item shop (screen 6) of the current city: a paged list of the
// city's stock (buying) or the party's possessions (selling) by category, and the buy/sell card
// on which the quantity is chosen over the darkened list.
#pragma once
#include <cstdint>

#include "graphics/gdi/targa_surface.h"

struct DcnLayout;

// 0 while the shop runs, 1 when it has finished; V[0] = 0 when left by the leave button.
int WpShopFunc(int32_t fadeIn, int32_t fadeOut);
int ItemShopFunc(int32_t fadeIn, int32_t fadeOut);
void ReleaseShop();

// The list entry under the mouse in the list area at (x, y, 320x320), turning the page with the
// wheel; -1 outside, on an empty row or past the list.
int32_t ShopListScroll(int32_t mouseX, int32_t mouseY, int32_t x, int32_t y, int32_t* page);
// One row of the list (index into the shop list) and the five rows of a page, 66 pixels apart.
void DrawShopRow(TargaSurface* dst, int32_t x, int32_t y, int32_t index, int32_t hovered, int32_t mode);
void DrawShopRows(TargaSurface* dst, int32_t x, int32_t y, int32_t hovered, int32_t page, int32_t mode);
// The quantity and the total on the card.
void ShopCardPrice(int32_t mode, int32_t quantity, int32_t item);
// Opens the card on the item: quantity 1, its maximum, the gauge, the item's picture and figures and
// who may use it. 0 (after a box) when there is none to trade.
int DrawBuySellCard(int32_t mode, int32_t item);
// The page number and the page count into text item (3, 0).
void DrawShopPage(DcnLayout* layout);
// How the person may use the item: 0 fits, 1 the level is too low, 2 forbidden.
int32_t ShopItemFit(int32_t person, int32_t item);
