/*
 * Runs the status and outfit screen as a step machine that StatusFunc advances call by call, from
 * set-up and fade-in through input to fade-out and release. Input has two modes: browsing picks
 * persons, skills and hard points, and a click on a hard point starts equipping, where the outfit
 * list takes the place of the character list. The handlers change gStatus and ask for a redraw;
 * StatusDraw, registered during set-up, turns that state into the picture. LoadStc exchanges the
 * person's page and starts the cross-fade, which StatusDraw counts down.
 */
#include "strategy/status_mode.h"

#include <cstdio>

#include "base/error_message.h"
#include "base/game_folders.h"
#include "base/input.h"
#include "graphics/d3d/draw_callbacks.h"
#include "graphics/d3d/ls_mesh.h"
#include "graphics/gdi/targa_blit.h"
#include "graphics/gdi/targa_clip.h"
#include "sound/system_sound.h"
#include "strategy/battle_arithmetic.h"
#include "strategy/chara_list.h"
#include "strategy/dcn_layout.h"
#include "strategy/online_help.h"
#include "strategy/person.h"
#include "strategy/person_growth.h"
#include "strategy/strategy_pictures.h"
#include "strategy/subframe_frame.h"
#include "strategy/subframe_save_block.h"

StatusScreenState gStatus;
DcnLayout gStatusLayout;
DcnLayout gStcLayout;
TargaSurface gStatusPagePicture;

namespace {

enum : int32_t {
  // Has to be 0: the zeroed gStatus then begins with the set-up.
  kStepInit = 0,
  kStepFadeIn = 1,
  kStepInput = 2,
  kStepPageFade = 3,
  kStepFadeOutStart = 45,
  kStepFadeOut = 46,
  kStepRelease = 50,
};

constexpr int32_t kPageX = 248, kPageY = 8;
constexpr int32_t kListX = 0, kListY = 2;
constexpr int32_t kLeaveGroup = 0, kTabGroup = 1, kArrowGroup = 3, kRaiseGroup = 4;
// Belongs to the person's page, a layout of its own, so it does not clash with kTabGroup, which
// has the same number in the status layout.
constexpr int32_t kSwitchGroup = 1;
constexpr int32_t kSwitchItem = 1;
constexpr int32_t kHpGaugeId = 1;
constexpr int32_t kTabCount = 3;
constexpr int32_t kSkillX = 640, kSkillY = 368, kSkillW = 152, kSkillH = 160, kSkillHitRowH = 40;
constexpr int32_t kRaiseX = 768, kRaiseTop = 390, kRaiseSide = 16;
constexpr int32_t kOutfitAreaX = 4, kOutfitAreaY = 34, kOutfitAreaW = 240, kOutfitAreaH = 504;

const SubFrameInput& In() { return gSubFrameInput; }

int Fade(int32_t step, int32_t startAlpha) {
  return FadeRHWLsMesh(1, gFadeMesh, step, startAlpha, kSubFrameFadeIntervalMs);
}

// Only the person to open on survives. The -1 marks are needed because 0 is a valid person, slot
// and hard point; shown = -1 also lets LoadStc load the first page without a cross-fade.
void ResetState() {
  const int32_t person = gStatus.person;
  gStatus = {};
  gStatus.person = person;
  gStatus.shown = -1;
  gStatus.hardPoint = -1;
  gStatus.listHover = gStatus.outfitHover = gStatus.skillHover = gStatus.hardPointHover = -1;
  gStatus.buttonHover = kDcnNoHit;
  gStatus.switchState = 1;
}

// Only the page's first two items (its size and the switch) while the switch is on.
void ApplySwitch() {
  DcnLayout* page = &gStcLayout;
  for (uint32_t i = 2; i < page->header.count; ++i) DcnSetVisibleAt(page, (int32_t)i, gStatus.switchState != 1);
  // While equipping the switch is drawn in state 2, but switchState keeps the player's setting for
  // afterwards.
  if ((int32_t)page->header.count > kSwitchItem) page->items[kSwitchItem].state = gStatus.equipping ? 2 : gStatus.switchState;
  DcnSetRedraw(1);
}

void RefreshHpGauge() {
  if (gStatus.shown < 0) return;
  const Person& p = gPersons[gStatus.shown];
  // Whole percent: 45 of 60 gives 75. A base of 0 gives an empty gauge instead of a division by
  // zero, and HP above the base stops at 100.
  int32_t percent = p.hpBase > 0 ? p.hp * 100 / p.hpBase : 0;
  if (percent < 0) percent = 0;
  if (percent > 100) percent = 100;
  DcnSetState(&gStatusLayout, kDcnGaugeH, -1, kHpGaugeId, percent);
}

void DrawPageText() {
  if (gStatus.equipping) {
    DrawListPageText(&gStatusLayout, gStatus.outfitPage, gStatus.outfitLastPage);
  } else {
    DrawListPageText(&gStatusLayout, gStatus.listPage, gStatus.listLastPage);
  }
}

void SelectTab(int32_t tab) {
  gStatus.tab = tab;
  // The whole group is switched off first, so that only the new tab stays lit.
  DcnSetState(&gStatusLayout, -1, kTabGroup, -1, 0);
  DcnSetState(&gStatusLayout, -1, kTabGroup, tab, 1);
  DcnSetRedraw(1);
}

void RebuildOutfitList() {
  gStatus.outfitLastPage = LoadOutfitList(gStatus.shown, gStatus.hardPoint < 0 ? 0 : gStatus.hardPoint);
  // The list can get shorter when it is rebuilt: page 3 becomes page 2 if that is now the last.
  if (gStatus.outfitPage > gStatus.outfitLastPage) gStatus.outfitPage = gStatus.outfitLastPage;
  DrawPageText();
}

void EndEquipping() {
  // Both fields are reset before the calls below, since ApplySwitch and DrawPageText choose by
  // gStatus.equipping.
  gStatus.equipping = 0;
  gStatus.hardPoint = -1;
  HideOnlineHelp();
  DrawOutfitSlots(-1);
  ApplySwitch();
  DrawPageText();
}

// The page layout: the switch and the hard points. 1 when equipping starts, 0 when a click was
// taken otherwise, -1 when nothing of it is under the mouse.
int StatusOutfitInput() {
  const int hasSwitch = (int32_t)gStcLayout.header.count > kSwitchItem;
  // Put back to the kept state before the hit test, so that a difference read afterwards comes
  // from this click.
  if (hasSwitch) gStcLayout.items[kSwitchItem].state = gStatus.equipping ? 2 : gStatus.switchState;
  int32_t group = -1;
  const int32_t id = DcnHitTestGroup(&gStcLayout, 0, 0, &group);
  if (id == kDcnNoHit) {
    // Forgetting the slot makes the focus sound play again when the mouse comes back to it.
    gStatus.hardPointHover = -1;
    return -1;
  }
  if (group == kSwitchGroup) {
    // The check box has toggled itself on the click.
    if (hasSwitch && !gStatus.equipping && In().leftPressed) {
      gStatus.switchState = gStcLayout.items[kSwitchItem].state == 1 ? 1 : 0;
      ApplySwitch();
      return 0;
    }
    // The switch does not take a right click, so the caller may still treat that as going back.
    return -1;
  }
  if (id < 0 || id >= kOutfitHardPoints) return -1;
  const Person& p = gPersons[gStatus.shown];
  if (id != gStatus.hardPointHover) {
    HideOnlineHelp();
    gStatus.hardPointHover = id;
    SoundFocusPlay();
  }
  ShowItemHelp(p.hardPoint[id]);
  if (In().leftPressed) {
    SoundDecisionPlay();
    // Another hard point starts at its first page; a click on the same one keeps the page.
    if (id != gStatus.hardPoint) gStatus.outfitPage = 0;
    // The hard point and the mode are set before the rebuild, which lists by the one and shows the
    // page number by the other.
    gStatus.hardPoint = id;
    gStatus.equipping = 1;
    RebuildOutfitList();
    DrawOutfitSlots(id);
    ApplySwitch();
    return 1;
  }
  if (In().rightPressed) {
    if (DelOutfit(&gPersons[gStatus.shown], id)) {
      if (gStatus.equipping) RebuildOutfitList();
      DrawOutfitSlots(gStatus.equipping ? gStatus.hardPoint : -1);
      DrawPageText();
      RefreshHpGauge();
      SoundCancelPlay();
    }
    // Taken even when nothing was removed, so a right click on a hard point never also ends
    // equipping or leaves the screen.
    return 0;
  }
  return -1;
}

// The character list while not equipping: 1 when a new page was loaded.
int StatusListInput() {
  int32_t page = gStatus.listPage;
  const int32_t hovered = CharaListHit(1, &page, kListX, kListY);
  if (CharaListScroll(kListX, kListY, &page) == 1 && page != gStatus.listPage) {
    gStatus.listPage = page;
    DrawPageText();
  }
  if (hovered != gStatus.listHover) {
    gStatus.listHover = hovered;
    DcnSetRedraw(1);
  }
  if (hovered < 0 || !In().leftPressed) return 0;
  SoundDecisionPlay();
  // 0 for the person already shown, so clicking that person again starts no page fade.
  return LoadStc(hovered);
}

// The skill rows: the hovered slot, its help and its raise button.
void SkillInput() {
  const int32_t slot = SkillSlotAt(gStatus.shown, gStatus.tab, In().x, In().y);
  if (slot != gStatus.skillHover) {
    gStatus.skillHover = slot;
    // The button flag belonged to the row the mouse has left.
    gStatus.raiseHover = 0;
    DcnSetRedraw(1);
  }
  if (slot < 0) return;
  // Back from the absolute slot to the row on screen: slot 9 on tab 2 is row 1.
  const int32_t row = slot - gStatus.tab * 4;
  const int32_t top = kRaiseTop + kSkillHitRowH * row;
  const int onRaise = In().x >= kRaiseX && In().x <= kRaiseX + kRaiseSide && In().y >= top && In().y <= top + kRaiseSide;
  if (onRaise != gStatus.raiseHover) {
    gStatus.raiseHover = onRaise;
    DcnSetRedraw(1);
  }
  if (onRaise && In().leftPressed && RaiseSkill(gStatus.shown, slot)) DcnSetRedraw(1);
  const char* help = GetSkillHelp(gPersons[gStatus.shown].skill[slot].id);
  if (help && *help) ShowOnlineHelp(1, help);
}

// The status layout's buttons: 1 to leave.
int StatusButtonInput() {
  int32_t group = -1;
  const int32_t id = DcnHitTestGroup(&gStatusLayout, 0, 0, &group);
  RefreshHpGauge();
  // Group and id in one number, so equal ids in different groups count as different: group 3, id 1
  // gives 769. The focus sound relies on this to play once per visit.
  const int32_t hover = id == kDcnNoHit ? kDcnNoHit : group * 256 + id;
  const int changed = hover != gStatus.buttonHover;
  gStatus.buttonHover = hover;
  if (id == kDcnNoHit) return 0;
  if (group == kLeaveGroup && id == 0) {
    if (In().leftPressed) {
      SoundDecisionPlay();
      return 1;
    }
    if (changed) SoundFocusPlay();
    return 0;
  }
  if (group == kTabGroup) {
    // Passing over the current tab keeps the sound and the redraw from repeating on every call.
    if (id >= 0 && id < kTabCount && id != gStatus.tab) {
      SoundDecisionPlay();
      SelectTab(id);
    }
    return 0;
  }
  if (!In().leftPressed) return 0;
  if (group == kArrowGroup) {
    // One pair of arrows serves both lists and turns the one on display, within 0 and its last
    // page.
    int32_t* page = gStatus.equipping ? &gStatus.outfitPage : &gStatus.listPage;
    const int32_t last = gStatus.equipping ? gStatus.outfitLastPage : gStatus.listLastPage;
    if (id == 0 && *page > 0) --*page;
    if (id == 1 && *page < last) ++*page;
    DrawPageText();
  } else if (group == kRaiseGroup && id >= 0 && id < 4 && gPersons[gStatus.shown].statPoints > 0) {
    RaiseStat(gStatus.shown, id);
    RefreshHpGauge();
    DcnSetRedraw(1);
  }
  return 0;
}

void EquippingInput() {
  if (In().x >= kOutfitAreaX && In().x <= kOutfitAreaX + kOutfitAreaW && In().y >= kOutfitAreaY &&
      In().y <= kOutfitAreaY + kOutfitAreaH && In().wheelDelta != 0) {
    // One page per call, however large the wheel delta; a negative delta goes forward.
    int32_t page = gStatus.outfitPage + (In().wheelDelta < 0 ? 1 : -1);
    if (page < 0) page = 0;
    if (page > gStatus.outfitLastPage) page = gStatus.outfitLastPage;
    gStatus.outfitPage = page;
    HideOnlineHelp();
    DrawPageText();
  }
  const int32_t item = OutfitListHit(In().x, In().y, gStatus.outfitPage);
  if (item != gStatus.outfitHover) {
    gStatus.outfitHover = item;
    if (item >= 0) SoundFocusPlay();
    HideOnlineHelp();
    DcnSetRedraw(1);
  }
  if (item >= 0 && In().leftPressed) {
    SoundDecisionPlay();
    // Puts the item on, then refreshes what depends on it: the figures, the list, the strip and
    // the gauge. Equipping stays on, and the return keeps this click from reaching the page and
    // the buttons as well.
    SetOutfit(&gPersons[gStatus.shown], gStatus.hardPoint, item);
    CalcPersonParam(gStatus.shown);
    RebuildOutfitList();
    DrawOutfitSlots(gStatus.hardPoint);
    RefreshHpGauge();
    return;
  }
  if (item >= 0) ShowItemHelp(item);
  const int outfit = StatusOutfitInput();
  if (StatusButtonInput()) {
    gStatus.step = kStepFadeOutStart;
    return;
  }
  // A right click that no hard point took ends equipping only; leaving the screen that way needs a
  // second one.
  if (outfit < 0 && In().rightPressed) EndEquipping();
}

void BrowsingInput() {
  // A new page waits in its own step, so no input is handled until the cross-fade is over.
  if (StatusListInput()) {
    gStatus.step = kStepPageFade;
    return;
  }
  const int outfit = StatusOutfitInput();
  // Equipping has just begun, so the rest of the browsing input no longer applies to this call.
  if (outfit == 1) return;
  SkillInput();
  if (outfit < 0 && In().rightPressed) {
    gStatus.step = kStepFadeOutStart;
    return;
  }
  if (StatusButtonInput()) gStatus.step = kStepFadeOutStart;
}

}  // namespace

void SetStatusPerson(int32_t person) { gStatus.person = person; }

int32_t GetStatusPerson() { return gStatus.person; }

int32_t SkillSlotAt(int32_t person, int32_t tab, int32_t x, int32_t y) {
  if (person < 0 || person >= kPersonCount) return -1;
  if (x < kSkillX || x > kSkillX + kSkillW || y < kSkillY || y > kSkillY + kSkillH) return -1;
  // At y = 450 the row is (450 - 368) / 40 = 2, which on tab 1 is slot 6. The lower edge counts as
  // inside the area, so y = 528 gives row 4 and is refused below.
  const int32_t row = (y - kSkillY) / kSkillHitRowH;
  if (row > 3) return -1;
  const int32_t slot = row + tab * 4;
  if (slot < 0 || slot >= kPersonSkillCount || gPersons[person].skill[slot].id == 0) return -1;
  return slot;
}

int LoadStc(int32_t person) {
  const int32_t p = person < 0 ? gStatus.person : person;
  if (p == gStatus.shown) return 0;
  if (p < 0 || p >= kPersonCount) {
    ErrorMessage("LoadStc", "number Error %d", p);
    return 0;
  }
  // Saves the old page from the last composed screen before the new one replaces it. The first
  // load has neither a page nor the surface and shows at once.
  if (gStatus.shown >= 0 && gStatusPagePicture.pixels) {
    BlitTargaSurface(&gTgaVram, &gStatusPagePicture, 0, 0, kPageX, kPageY, TargaWidth(&gStatusPagePicture),
                     TargaHeight(&gStatusPagePicture), kBlitNoAlpha, 1.0);
    gStatus.fadeLevel = 1.0;
  }
  SelectTab(0);
  char path[kGamePathSize + 64];
  // The page file goes by the face, not the person number: face 7 loads Stc07.dcn.
  std::snprintf(path, sizeof path, "%s\\SubFrame\\Frame\\Stc%02d.dcn", gDataRootPath, PersonFace(p));
  DcnLoad(&gStcLayout, path);
  gStcLayout.header.originX = kPageX;
  gStcLayout.header.originY = kPageY;
  // Set before the calls below, because DrawOutfitSlots and RefreshHpGauge read the person from
  // here.
  gStatus.shown = p;
  CalcPersonParam(p);
  DrawOutfitSlots(-1);
  ApplySwitch();
  RefreshHpGauge();
  return 1;
}

int InitStatusFunc() {
  SetClipRect(0, 0, kSubFrameScreenW, kSubFrameScreenH);
  ResetState();
  char path[kGamePathSize + 64];
  std::snprintf(path, sizeof path, "%s\\SubFrame\\Frame\\Status.dcn", gDataRootPath);
  // The status layout comes first, since LoadStc sets its tabs and its gauge. ResetState has
  // cleared the shown person, so a 0 from LoadStc can only mean an error here.
  if (!DcnLoadScreen(&gStatusLayout, path) || !LoadStc(-1)) return 0;
  const int32_t w = gStcLayout.header.count ? gStcLayout.items[0].w : 0;
  const int32_t h = gStcLayout.header.count ? gStcLayout.items[0].h : 0;
  // Sized after the page's first item. If that has no size the surface is not created, and pages
  // change without a cross-fade.
  if (w > 0 && h > 0) CreateTargaSurface(&gStatusPagePicture, 0, 0, w, h, 32);
  Fade(0, 255);
  gFadeMeshVisible = 1;
  const int32_t last = DrawCharaList(1);
  gStatus.listLastPage = last < 0 ? 0 : last;
  DrawPageText();
  gStatus.outfitLastPage = LoadOutfitList(gStatus.shown, 0);
  InitOnlineHelp();
  SetOnlineHelpStyle(1, 14, 12, 1, 30, 32, 4, 12, 1, 255, 255, 255);
  MoveOnlineHelp(320, 256);
  // Registered last, when the layouts and lists that StatusDraw reads are loaded.
  AddDrawCallback(StatusDraw);
  return 1;
}

void ReleaseStatus() {
  // The next opening starts on person 0 unless SetStatusPerson is called first.
  gStatus.person = 0;
  gStatus.shown = -1;
  gStatus.step = kStepInit;
  ReleaseCharaList();
  ReleaseOutfitList();
  DcnFree(&gStatusLayout);
  DcnFree(&gStcLayout);
  ReleaseTargaSurface(&gStatusPagePicture);
  ReleaseOnlineHelp();
  RemoveDrawCallback(StatusDraw);
}

int StatusFunc(int32_t fadeIn, int32_t fadeOut) {
  switch (gStatus.step) {
    case kStepInit:
      if (!InitStatusFunc()) {
        ErrorMessage("StatusFunc", "InitStatusFunc Failed");
        ReleaseStatus();
        // A failed set-up also reports 1, so to the caller the screen has simply finished.
        return 1;
      }
      Fade(-fadeIn, 255);
      gFadeMeshVisible = fadeIn != 0;
      DcnSetRedraw(1);
      gStatus.step = kStepFadeIn;
      return 0;
    case kStepFadeIn:
      // A fade-in passes a negative step from alpha 255, the fade-out a positive one from 0; the
      // step is held until Fade returns nonzero.
      if (fadeIn != 0 && !Fade(-fadeIn, 255)) return 0;
      gFadeMeshVisible = 0;
      gStatus.step = kStepInput;
      return 0;
    case kStepInput:
      if (gStatus.equipping) {
        EquippingInput();
      } else {
        BrowsingInput();
      }
      return 0;
    case kStepPageFade:
      DcnSetRedraw(1);
      // StatusDraw lowers the level; this step only waits for it. Without a cross-fade the level
      // is already 0 and one call is enough.
      if (gStatus.fadeLevel <= 0.0) gStatus.step = kStepInput;
      return 0;
    case kStepFadeOutStart:
      HideOnlineHelp();
      if (fadeOut != 0) {
        Fade(fadeOut, 0);
        gFadeMeshVisible = 1;
      } else {
        gFadeMeshVisible = 0;
      }
      gStatus.step = kStepFadeOut;
      return 0;
    case kStepFadeOut:
      if (fadeOut != 0 && !Fade(fadeOut, 0)) return 0;
      gStatus.step = kStepRelease;
      return 0;
    case kStepRelease:
      ReleaseStatus();
      gFadeMeshVisible = 0;
      return 1;
    default:
      return 0;
  }
}
