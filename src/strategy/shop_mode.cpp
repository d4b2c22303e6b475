/*
 * Runs a shop as a state machine: each call of ShopFunc handles the one step held in gSubFrameStep
 * and returns 1 once the shop has ended. Input steps change gShop and gWorkLayout and set the
 * redraw flag; the draw callback in place, for the list or for the card, renders only when that
 * flag is set. Both shops share all of this and differ in the ShopKind taken at the first step.
 * List and card load into the same gWorkLayout, so opening one replaces the other and the callback
 * has to change with it. ReleaseShop undoes the set-up at every end.
 */
#include "strategy/shop_mode.h"

#include <cstdio>
#include <cstring>

#include "base/error_message.h"
#include "base/game_folders.h"
#include "base/input.h"
#include "base/number_helpers.h"
#include "graphics/d3d/draw_callbacks.h"
#include "graphics/gdi/targa_blit.h"
#include "graphics/gdi/targa_clip.h"
#include "platform/input.h"
#include "scenario/script_scene.h"
#include "sound/system_sound.h"
#include "strategy/dcn_layout.h"
#include "strategy/money.h"
#include "strategy/shop_trade.h"
#include "strategy/status_mode.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_data.h"
#include "strategy/subframe_frame.h"
#include "strategy/subframe_tables.h"

namespace {

// No line here assigns kStepFadeOut or kStepRelease; the shared fade calls carry the shop through
// them, so these numbers cannot be changed in this enum alone.
enum : int32_t {
  kStepInit = 0,
  kStepFadeIn = 1,
  kStepList = 2,
  kStepBuyCard = 5,
  kStepSellCard = 10,
  kStepBackToList = 15,
  kStepConfirm = 20,
  kStepNoMoney = 21,
  kStepStatus = 25,
  kStepStatusRuns = 26,
  kStepFadeOutStart = 45,
  kStepFadeOut = 46,
  kStepRelease = 50,
};

constexpr int32_t kListX = 42, kListY = 194;
constexpr int32_t kPlaceWpShop = 7, kPlaceItemShop = 6;
// A block of 384 bytes holds three texts of 128 bytes each; kLeaveText is the third of them.
constexpr uint32_t kInfoBlockBytes = 384, kInfoTextBytes = 128;
constexpr int32_t kLeaveText = 2;
constexpr uint32_t kRepeatDelayMs = 300;
constexpr double kBackdropLevel = 0.6;

// What the running shop is: its mode and the names it loads.
struct ShopKind {
  int32_t mode;       // 0 weapons, 1 items
  int32_t category;   // the first category shown
  int32_t place;      // its place in the city matrix
  const char* list;   // the list layout, + city in 2 digits + ".dcn"
  const char* card;   // the card layout
};
constexpr ShopKind kWpShop = {0, 1, kPlaceWpShop, "WpShop", "WpBuySell.dcn"};
constexpr ShopKind kItemShop = {1, 4, kPlaceItemShop, "ItemShop", "ItemBuySell.dcn"};

// Set only in the first step and read by the helpers until the shop ends.
const ShopKind* gKind = &kWpShop;
TargaSurface gBackdrop;  // the list darkened behind the card
int32_t gRecord = 0;     // the shop's PlaceInfo record
int32_t gButtonHover = kDcnNoHit;
int32_t gCardHover = kDcnNoHit;
int32_t gRepeatDelay = kRepeatDelayMs;
int gDragging = 0;
// Distance from the card's origin to the mouse at the moment the card was grabbed.
int32_t gDragX = 0, gDragY = 0;

const SubFrameInput& In() { return gSubFrameInput; }

int Fade(int32_t step, int32_t startAlpha) { return FadeRHWLsMesh(1, gFadeMesh, step, startAlpha, kSubFrameFadeIntervalMs); }

const char* PlaceText(int32_t level, int32_t text) {
  const int32_t* row = TableRow(kTablePlaceInfo, (uint32_t)gRecord);
  if (!row || level < 0 || level > 2) return nullptr;
  // Level 1 with text 2 lies at byte 384 + 256 = 640 of the record. The level is checked above,
  // the text number is not, so callers must keep it within 0 to 2.
  return reinterpret_cast<const char*>(row) + level * kInfoBlockBytes + text * kInfoTextBytes;
}

void ShowText(const char* text) {
  char bounded[kInfoTextBytes + 1];
  // Cuts the text to the 128 bytes of a table field and turns a null from PlaceText into an empty
  // line.
  std::snprintf(bounded, sizeof bounded, "%s", text ? text : "");
  DcnDrawText(20, 24, &gWorkLayout, 4, 0, 6, 24, 255, 255, 255, 255, bounded);
  DcnSetRedraw(1);
}

void ShowShopGreeting() {
  const int32_t level = GetInfoNum(gKind->place);
  // The list mode doubles as the text number, so buying and selling have their own greeting. A
  // negative level leaves the present text standing.
  if (level >= 0) ShowText(PlaceText(level, gShop.listMode));
}

void ShowItemText(int32_t item) {
  const int32_t* info = TableRow(kTableWeaponInfo, (uint32_t)item);
  // The description goes first because the figures are then drawn into the same text item, lower
  // down.
  ShowText(info ? reinterpret_cast<const char*>(info) : "");
  DcnDrawTextTight(28, 126, &gWorkLayout, 4, 0, 1, 12, 255, 255, 255, 255, GetItemSpecText(item));
}

void SetShopTabs() {
  // An index of -1 clears the whole radio group before the chosen tab is set, so one tab per group
  // stays lit. Group 1 is the mode and group 2 the category, as in ShopButtonInput.
  DcnSetState(&gWorkLayout, kDcnRadio, 1, -1, 0);
  DcnSetState(&gWorkLayout, kDcnRadio, 1, gShop.listMode, 1);
  DcnSetState(&gWorkLayout, kDcnRadio, 2, -1, 0);
  DcnSetState(&gWorkLayout, kDcnRadio, 2, gShop.category, 1);
}

void ShopListDraw();
void ShopCardDraw();

// The list's layout, or the card's over the darkened list. 0 when the layout is not there.
int LoadShopLayout(int card) {
  char path[kGamePathSize + 64];
  if (card) {
    // Must run while gTgaVram still shows the list: this darkened copy is the only picture of it
    // left once the card's layout has replaced the list's.
    if (gBackdrop.pixels) BlitTargaSurface(&gTgaVram, &gBackdrop, 0, 0, 0, 0, 800, 600, kBlitColorLv, kBackdropLevel);
    std::snprintf(path, sizeof path, "%s\\SubFrame\\Frame\\%s", gDataRootPath, gKind->card);
    if (!DcnLoadScreen(&gWorkLayout, path)) return 0;
    // Puts the card back where the player last dragged it.
    gWorkLayout.header.originX = gShop.cardX;
    gWorkLayout.header.originY = gShop.cardY;
  } else {
    // City 3 gives the weapon shop the layout WpShop03.dcn.
    std::snprintf(path, sizeof path, "%s\\SubFrame\\Frame\\%s%02d.dcn", gDataRootPath, gKind->list, GetCityNumber());
    if (!DcnLoadScreen(&gWorkLayout, path)) return 0;
    SetShopTabs();
    DrawMoney(&gWorkLayout);
    DrawShopPage(&gWorkLayout);
  }
  DcnSetRedraw(1);
  return 1;
}

void ShopListDraw() {
  if (DcnGetRedraw()) {
    DcnSetRedraw(0);
    DcnRender(&gWorkLayout, &gTgaVram);
    // The rows are drawn after the layout so that they lie on top of it.
    DrawShopRows(&gTgaVram, kListX, kListY, gShop.hovered, gShop.page, gShop.listMode);
    SubFrameUploadVram();
  }
  SubFrameCommonDraw();
}

void ShopCardDraw() {
  if (DcnGetRedraw()) {
    DcnSetRedraw(0);
    // Restoring the backdrop first wipes the card from its old place; without it a dragged card
    // would leave a trail.
    BlitTargaSurface(&gBackdrop, &gTgaVram, 0, 0, 0, 0, 800, 600, kBlitNoAlpha, 1.0);
    DcnRender(&gWorkLayout, &gTgaVram);
    SubFrameUploadVram();
  }
  SubFrameCommonDraw();
}

void RebuildList() {
  BuildShopList(gShop.listMode, gShop.category);
  // Selling out can empty the last page: with six entries and page 1 open, dropping to five makes
  // lastPage 0, and the page follows.
  if (gShop.page > gShop.lastPage) gShop.page = gShop.lastPage;
}

// Needs gKind and gShop.category set beforehand. A failed step returns at once and leaves what is
// already made to the caller's ReleaseShop. The list is built before the layout loads because
// loading prints the page count.
int InitWpShopFunc() {
  SetClipRect(0, 0, 800, 600);
  gShop.listMode = kShopBuy;
  gShop.page = 0;
  gShop.hovered = -1;
  BuildShopList(kShopBuy, gShop.category);
  // Each city has ten records and the mode picks one of them: the item shop (mode 1) of city 3
  // uses record 21.
  gRecord = (GetCityNumber() - 1) * 10 + gKind->mode;
  if (gRecord < 0) gRecord = 0;
  if (!LoadDataTable(kTablePlaceInfo)) return 0;
  if (!CreateTargaSurface(&gBackdrop, 0, 0, 800, 600, 24)) return 0;
  if (!LoadShopLayout(0)) return 0;
  Fade(0, 255);
  gFadeMeshVisible = 1;
  AddDrawCallback(ShopListDraw);
  return 1;
}

// 0 when the card's layout is not there: the shop then ends with its box, as nothing on an empty
// card could be clicked.
int OpenCard(int32_t item) {
  RemoveDrawCallback(ShopListDraw);
  AddDrawCallback(ShopCardDraw);
  if (!LoadShopLayout(1)) {
    ErrorMessage("WpShopFunc", "LoadShopLayout Failed");
    return 0;
  }
  DrawBuySellCard(gShop.listMode, item);
  SoundDecisionPlay();
  gCardHover = kDcnNoHit;
  // Both steps run the same code; the trade itself goes by gShop.listMode.
  gSubFrameStep = gShop.listMode == kShopSell ? kStepSellCard : kStepBuyCard;
  return 1;
}

// Leaves cardItem and quantity alone, so the confirm step can call it first and trade afterwards.
// The list is rebuilt before the layout is loaded, since loading draws the page count.
void BackToList() {
  RemoveDrawCallback(ShopCardDraw);
  AddDrawCallback(ShopListDraw);
  RebuildList();
  LoadShopLayout(0);
  DrawMoney(&gWorkLayout);
  ShowShopGreeting();
  gShop.hovered = -1;
  gButtonHover = kDcnNoHit;
}

// 0 when the shop must end: the card could not open.
int ShopListInput() {
  // Works on a copy so that a wheel turn shows up as a difference from gShop.page.
  int32_t page = gShop.page;
  const int32_t item = ShopListScroll(In().x, In().y, kListX, kListY, &page);
  // A page turn uses up this call: a click in the same frame is dropped, and the next call finds
  // the hovered entry afresh.
  if (page != gShop.page) {
    gShop.page = page;
    gShop.hovered = -1;
    DrawShopPage(&gWorkLayout);
    return 1;
  }
  // Text and sound follow only a change of entry, not every frame the mouse rests on it.
  if (item != gShop.hovered) {
    gShop.hovered = item;
    if (item >= 0) {
      ShowItemText(item);
      SoundFocusPlay();
    } else {
      ShowShopGreeting();
    }
    DcnSetRedraw(1);
  }
  if (item >= 0 && In().leftPressed) return OpenCard(item);
  return 1;
}

void ShopButtonInput() {
  int32_t group = -1;
  const int32_t id = DcnHitTestGroup(&gWorkLayout, 0, 0, &group);
  // Packs group and id into one number so that equal ids in different groups count as different
  // buttons: group 2, id 1 is 513.
  const int32_t hover = id == kDcnNoHit ? kDcnNoHit : group * 256 + id;
  const int changed = hover != gButtonHover;
  gButtonHover = hover;
  if (id == kDcnNoHit) {
    // The greeting returns only if no list entry is hovered; otherwise it would overwrite the
    // item's text.
    if (changed && gShop.hovered < 0) ShowShopGreeting();
    return;
  }
  if (group == 0 && id == 1) {
    if (changed) {
      SoundFocusPlay();
      ShowText(PlaceText(GetInfoNum(kPlaceWpShop), kLeaveText));
    }
    if (In().leftPressed) {
      SoundDecisionPlay();
      gScriptScene.V[0] = 0;
      gSubFrameStep = kStepFadeOutStart;
    }
  } else if (group == 0 && id == 2) {
    if (changed) SoundFocusPlay();
    if (In().leftPressed) {
      SoundDecisionPlay();
      gSubFrameStep = kStepStatus;
    }
  } else if (group == 1 || group == 2) {
    // The radio tabs answer only on the click that chooses them.
    int32_t* word = group == 1 ? &gShop.listMode : &gShop.category;
    if (id != *word) {
      *word = id;
      SoundDecisionPlay();
      // The old page and hover belong to the former list, so both are reset before the new one is
      // built and drawn.
      gShop.page = 0;
      gShop.hovered = -1;
      SetShopTabs();
      RebuildList();
      DrawShopPage(&gWorkLayout);
      ShowShopGreeting();
    }
  } else if (group == 3 && In().leftPressed) {
    // Button 0 turns back and button 1 forward, each stopping at the end of the list. DrawShopPage
    // also sets the redraw flag, which brings the new rows.
    if (id == 0 && gShop.page > 0) --gShop.page;
    if (id == 1 && gShop.page < gShop.lastPage) ++gShop.page;
    DrawShopPage(&gWorkLayout);
  }
}

// The card follows the mouse while its handle is held, kept on the screen.
void DragBuySellCard() {
  if (!In().leftHeld) {
    gDragging = 0;
    return;
  }
  if (!gDragging) {
    int32_t group = 4;
    if (!In().leftPressed || DcnHitTestGroup(&gWorkLayout, 0, 0, &group) != 0 || group != 4) return;
    gDragging = 1;
    // Keeps the grab point fixed under the mouse: a card at 100 grabbed at 130 stores 30, and
    // moving the mouse to 180 puts the card at 150.
    gDragX = In().x - gShop.cardX;
    gDragY = In().y - gShop.cardY;
    return;
  }
  if (!gWorkLayout.header.count) return;
  const DcnItem& body = gWorkLayout.items[0];
  int32_t x = In().x - gDragX, y = In().y - gDragY;
  // The limits apply to the card's body, which may lie off the origin. A body at x 10 with width
  // 300 lets the origin run from -10 to 490.
  x = x < -body.x ? -body.x : x > 800 - body.w - body.x ? 800 - body.w - body.x : x;
  y = y < -body.y ? -body.y : y > 600 - body.h - body.y ? 600 - body.h - body.y : y;
  if (x == gShop.cardX && y == gShop.cardY) return;
  // The position is kept twice: the layout's copy is what gets drawn, while gShop's survives the
  // next load.
  gShop.cardX = gWorkLayout.header.originX = x;
  gShop.cardY = gWorkLayout.header.originY = y;
  DcnSetRedraw(1);
}

// 0 back to the list, 1 confirmed, -1 nothing yet.
int BuySellCardInput(int32_t mode) {
  if (In().rightPressed) return 0;
  int32_t group = -1;
  const int32_t id = DcnHitTestGroup(&gWorkLayout, 0, 0, &group);
  const int32_t hover = id == kDcnNoHit ? kDcnNoHit : group * 256 + id;
  if (hover != gCardHover) {
    gCardHover = hover;
    if (id != kDcnNoHit) SoundFocusPlay();
  }
  // Letting go of the button restores the full delay, so the next press on plus or minus starts
  // its repeat from the beginning.
  if (!In().leftPressed && !In().leftHeld) gRepeatDelay = kRepeatDelayMs;
  if (id == kDcnNoHit) return -1;
  if (group == 1) {
    int32_t q = gShop.quantity;
    if ((id == 0 || id == 1) && MouseRepeat(&gRepeatDelay)) q += id == 0 ? -1 : 1;
    if (id == 2 && In().leftHeld) {
      // Adds half the width of one piece, so the gauge picks the nearest quantity. With a maximum
      // of 4 the step is 12: a gauge at 40 becomes 52 percent, which is 2.08 and gives 2. From a
      // maximum of 51 on, the step is 0.
      const int32_t step = gShop.maximum > 0 ? 100 / gShop.maximum / 2 : 0;
      q = ApplyPercent(DcnGetState(&gWorkLayout, kDcnGaugeH, 1, 2) + step, gShop.maximum);
    }
    q = q < 0 ? 0 : q > gShop.maximum ? gShop.maximum : q;
    // On the gauge (id 2) the state is written back even if the quantity stays the same, so the
    // slider settles on a whole piece.
    if (q != gShop.quantity || id == 2) {
      gShop.quantity = q;
      DcnSetState(&gWorkLayout, kDcnGaugeH, 1, 2, GetPercent(q, gShop.maximum));
      ShopCardPrice(mode, q, gShop.cardItem);
    }
    return -1;
  }
  if (group == 2 && In().leftPressed) {
    if (id == 0) {
      SoundDecisionPlay();
      return 1;
    }
    if (id == 1) {
      SoundCancelPlay();
      return 0;
    }
  }
  return -1;
}

// The kind is read only in the first step; later calls go on with gKind. The fade times are passed
// on to the shared fade calls.
int ShopFunc(const ShopKind* kind, int32_t fadeIn, int32_t fadeOut) {
  switch (gSubFrameStep) {
    case kStepInit: {
      // The card's position is the one thing carried over the reset of gShop, so it lasts from one
      // visit to the next.
      const int32_t cardX = gShop.cardX, cardY = gShop.cardY;
      gShop = {};
      gShop.cardX = cardX;
      gShop.cardY = cardY;
      gKind = kind;
      gShop.shopMode = kind->mode;
      gShop.category = kind->category;
      if (!InitWpShopFunc()) {
        ErrorMessage("WpShopFunc", "InitWpShopFunc Failed");
        ReleaseShop();
        return 1;
      }
      ShowShopGreeting();
      DcnSetRedraw(1);
      gSubFrameStep = kStepFadeIn;
      return 0;
    }
    case kStepFadeIn:
      SubFrameFadeInStep(fadeIn);
      return 0;
    case kStepList:
      if (AsyncKeyDown(kVkSpace)) {
        gSubFrameStep = kStepStatus;
        return 0;
      }
      if (!ShopListInput()) {
        ReleaseShop();
        gSubFrameStep = kStepInit;
        return 1;
      }
      // The list input may just have opened the card; testing buttons then would hit the card's
      // layout instead of the list's.
      if (gSubFrameStep == kStepList) ShopButtonInput();
      return 0;
    case kStepBuyCard:
    case kStepSellCard: {
      DragBuySellCard();
      const int answer = BuySellCardInput(gShop.listMode);
      if (answer == 0) gSubFrameStep = kStepBackToList;
      if (answer == 1) gSubFrameStep = kStepConfirm;
      return 0;
    }
    case kStepBackToList:
      BackToList();
      gSubFrameStep = kStepList;
      return 0;
    case kStepConfirm:
      // The list comes back before the trade so that the message for too little money has its
      // layout. After a trade, kStepBackToList runs the same call again, which shows the new stock
      // and money.
      BackToList();
      if (gShop.listMode == kShopSell) {
        SellItem();
        gSubFrameStep = kStepBackToList;
      } else if (BuyItem() == -1) {
        // Group 5 is the message box; it stays up through kStepNoMoney until a right click or a
        // click on its button 0.
        DcnSetVisible(&gWorkLayout, -1, 5, -1, 1);
        ShowText("お金がたりません。");
        gSubFrameStep = kStepNoMoney;
      } else {
        gSubFrameStep = kStepBackToList;
      }
      return 0;
    case kStepNoMoney: {
      int32_t group = 5;
      const int32_t id = DcnHitTestGroup(&gWorkLayout, 0, 0, &group);
      if (In().rightPressed || (id == 0 && group == 5 && In().leftPressed)) {
        DcnSetVisible(&gWorkLayout, -1, 5, -1, 0);
        gSubFrameStep = kStepBackToList;
      }
      return 0;
    }
    case kStepStatus:
      // The shop's drawing rests while the status screen runs, and resumes only when StatusFunc
      // reports its end.
      PauseDrawCallbacks();
      StatusFunc(0, 0);
      gSubFrameStep = kStepStatusRuns;
      return 0;
    case kStepStatusRuns:
      if (!StatusFunc(0, 0)) return 0;
      ResumeDrawCallbacks();
      // Possessions may differ after the status screen, so the list is built again and the page
      // kept within it.
      RebuildList();
      DrawShopPage(&gWorkLayout);
      DcnSetRedraw(1);
      gSubFrameStep = kStepList;
      return 0;
    case kStepFadeOutStart:
      SubFrameFadeOutStart(fadeOut);
      return 0;
    case kStepFadeOut:
      SubFrameFadeOutStep(fadeOut);
      return 0;
    case kStepRelease:
      ReleaseShop();
      gSubFrameStep = kStepInit;
      return 1;
    default:
      return 0;
  }
}

}  // namespace

void ReleaseShop() {
  // Both callbacks are taken out first, since either may be in place and both draw from the
  // surfaces and the layout freed below. gShop is left as it is, which keeps the card's position.
  RemoveDrawCallback(ShopListDraw);
  RemoveDrawCallback(ShopCardDraw);
  ReleaseTargaSurface(&gBackdrop);
  FreeDataTable(kTablePlaceInfo);
  DcnFree(&gWorkLayout);
  gFadeMeshVisible = 0;
  gDragging = 0;
}

int WpShopFunc(int32_t fadeIn, int32_t fadeOut) { return ShopFunc(&kWpShop, fadeIn, fadeOut); }

int ItemShopFunc(int32_t fadeIn, int32_t fadeOut) { return ShopFunc(&kItemShop, fadeIn, fadeOut); }
