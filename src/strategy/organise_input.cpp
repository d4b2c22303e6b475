/*
 * Turns mouse input into step numbers and into changes of the shared gOrgScreen, which the drawing
 * code reads later. The handlers don't switch steps themselves: OrgFunc acts on what they return.
 * Hover is recorded before clicks are examined, so the focus sound and the list's redraw mark come
 * only when the hover changes.
 */
#include "strategy/organise_input.h"

#include <cstdio>

#include "base/input.h"
#include "scenario/script_scene.h"
#include "sound/system_sound.h"
#include "strategy/chara_list.h"
#include "strategy/dcn_layout.h"
#include "strategy/sortie_list.h"

// InitOrgFunc sets these same values at each opening; listChanged starts at 1 so that the first
// draw composes the screen.
OrgScreenState gOrgScreen = {0, 0, -1, -1, 1, kDcnNoHit};

const int32_t kSortieSlotPos[6][2] = {{256, 170}, {404, 170}, {256, 308}, {404, 308}, {256, 446}, {404, 446}};
constexpr int32_t kSortieSlotW = 144, kSortieSlotH = 136;

// Buttons of group 0.
enum : int32_t { kOrgLeave = 0, kOrgSortie = 1, kOrgSortieForced = 2, kOrgMenu = 3 };
constexpr int32_t kOrgButtonGroup = 0, kOrgPageGroup = 3;

int SortieSlotHit(int32_t x, int32_t y) {
  for (int i = 0; i < 6; ++i) {
    const int32_t left = kSortieSlotPos[i][0], top = kSortieSlotPos[i][1];
    // Inclusive edges cannot claim a point twice, because the slots have gaps: the first ends at x
    // 400 and its neighbour begins at 404.
    if (x >= left && x <= left + kSortieSlotW && y >= top && y <= top + kSortieSlotH) return i;
  }
  return -1;
}

void DrawOrgPage(DcnLayout* layout) {
  // The list can get shorter when a person leaves it, so the page is pulled back before it is
  // printed.
  if (gOrgScreen.page > gOrgScreen.lastPage) gOrgScreen.page = gOrgScreen.lastPage;
  DrawListPageText(layout, gOrgScreen.page, gOrgScreen.lastPage);
}

int32_t OrgButtonInput(DcnLayout* layout) {
  int32_t group = -1;
  const int32_t id = DcnHitTestGroup(layout, 0, 0, &group);
  // Group and id are packed into one number, so equal ids in different groups still count as a
  // change: group 3, id 1 is 769.
  const int32_t hover = id == kDcnNoHit ? kDcnNoHit : group * 256 + id;
  if (hover != gOrgScreen.buttonHover) {
    gOrgScreen.buttonHover = hover;
    if (id != kDcnNoHit) SoundFocusPlay();
  }
  if (id == kDcnNoHit || !gSubFrameInput.leftPressed) return kOrgStepInput;
  SoundDecisionPlay();
  if (group == kOrgButtonGroup) {
    switch (id) {
      case kOrgLeave:
        gScriptScene.V[0] = 0;
        return kOrgStepFadeOut;
      case kOrgSortie:
      case kOrgSortieForced:
        gScriptScene.V[0] = 1;
        return kOrgStepFadeOut;
      case kOrgMenu:
        return kOrgStepMenu;
      default:
        return kOrgStepFadeOut;
    }
  }
  if (group == kOrgPageGroup) {
    if (id == 0 && gOrgScreen.page > 0) --gOrgScreen.page;
    if (id == 1 && gOrgScreen.page < gOrgScreen.lastPage) ++gOrgScreen.page;
    DrawOrgPage(layout);
  }
  return kOrgStepInput;
}

int OrgListAnswer(DcnLayout* layout, int32_t hovered, int scroll, int32_t scrolledPage, int* joined) {
  *joined = 0;
  const int changed = hovered != gOrgScreen.listHover;
  if (changed) {
    gOrgScreen.listHover = hovered;
    gOrgScreen.listChanged = 1;
  }
  if (scroll == 1) {
    int32_t page = scrolledPage < 0 ? 0 : scrolledPage;
    if (page > gOrgScreen.lastPage) page = gOrgScreen.lastPage;
    // A wheel turn at either end leaves the page as it was and falls through to the click tests; a
    // real turn uses up the frame.
    if (page != gOrgScreen.page) {
      gOrgScreen.page = page;
      DrawOrgPage(layout);
      return 1;
    }
  } else if (scroll < 0 && gSubFrameInput.wheelDelta == 0) {
    DcnClearState(layout, kDcnHoverButton, -1);
  }
  if (hovered < 0) return changed;
  if (gSubFrameInput.leftPressed) return 2;
  // Resting on a person already counts as consumed, so OrgFunc doesn't go on to the buttons in
  // that frame.
  if (!gSubFrameInput.rightPressed) return 1;
  *joined = SortieJoin(hovered);
  return 1;
}
