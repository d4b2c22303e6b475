// The item screen: the item window of the unit's three carried items, the target choice of the
// item's effect and the confirmation with the item's own AP cost.
#include <cstdio>

#include "battle/command_menu.h"
#include "battle/command_screens.h"
#include "battle/damage.h"
#include "battle/map_cursor.h"
#include "battle/move_range.h"
#include "battle/range_overlay.h"
#include "battle/sim_state.h"
#include "battle/skill_table.h"
#include "battle/target_range.h"
#include "battle/window_picture.h"

// The choice ChooseItem made, kept over the frames until the confirmation empties the slot and
// pays the cost.
int32_t gItemSlot = 0, gItemCode = 0, gItemCost = 0;
ButtonGroup gItemMenu;
TextureObject gItemWindowTexture;

namespace {

// Stays without text: ItemScreen writes the names on a copy, so that one unit's items do not show
// through in the next opening.
DibSurface gItemSource;

// Row i sits 18 pixels below the one before. Its four looks are stacked 16 pixels apart at x = 136
// of the window texture, in blocks of 72: row 1 has y = 43 and looks at 72, 88, 104 and 120.
ButtonRecord ItemButton(int32_t i, int32_t up, int32_t down) {
  ButtonRecord b{};
  b.x = 6, b.y = 25 + 18 * i, b.w = 120, b.h = 16;
  for (int k = 0; k < 4; ++k) b.look[k][0] = 136, b.look[k][1] = 72 * i + 16 * k;
  b.neighbour[kButtonUp] = up, b.neighbour[kButtonDown] = down;
  b.neighbour[kButtonLeft] = b.neighbour[kButtonRight] = -1;
  return b;
}

Unit* Current() { return UnitInUse(gCurrentUnit); }

int32_t ItemCost(int32_t code) {
  int32_t cost = 0;
  GetWeaponRecord(code, nullptr, &cost, nullptr);
  return cost;
}

// Works from the unit's skillInUse, so ChooseItem has to set that first. ItemScreen calls it again
// when the player backs out of the confirmation.
int MarkItemRange(Unit* u) {
  const int32_t* R = SkillInUseRecord(u);
  const int32_t* b = SkillInUseBlock(u);
  return R && b && TargetRangeShow(u->cellX, u->cellZ, u->side, R[kSkillTargetShape], b[kLevelRange], nullptr, 1);
}

int AreaAndConfirm(Unit* u) {
  const int32_t* R = SkillInUseRecord(u);
  const int32_t* b = SkillInUseBlock(u);
  if (!R || !b || !SkillAreaShow(u, R[kSkillArea], b[kLevelAreaSize], nullptr, 1)) return 0;
  gItemStep = 2;
  return ConfirmMenu(1, gItemCost);
}

// The thousands of an item code are the skill it uses: 12034 gives skill 12. A skill with a target
// shape goes on to the target choice (step 1), one without goes straight to the confirmation (step
// 2).
int ChooseItem(Unit* u, int32_t button) {
  gItemSlot = button;
  gItemCode = u->items[button];
  gItemCost = ItemCost(gItemCode);
  u->skillInUse = gItemCode / 1000;
  const int32_t* R = SkillInUseRecord(u);
  if (R && R[kSkillTargetShape]) {
    if (!MarkItemRange(u)) return 0;
    gItemStep = 1;
    return 1;
  }
  // Without a target shape the effect is centred on the user's own cell, and there is no chosen
  // cell for the cursor to show.
  u->targetCell[0] = u->cellX;
  u->targetCell[1] = u->cellZ;
  gSelectCursor.visible = 0;
  return AreaAndConfirm(u);
}

}  // namespace

// Up and down wrap round: up from the first row leads to the third, down from the third to the
// first.
ButtonRecord gItemButtons[3] = {ItemButton(0, 2, 1), ItemButton(1, 0, 2), ItemButton(2, 1, 0)};

// With open set it builds the menu and returns 1 on success; otherwise it advances the menu by a
// frame and returns 1 once a button is decided.
int ItemMenu(int32_t open) {
  if (!open) return ButtonGroupUpdate(&gItemMenu) == kButtonDecided;
  const Unit* u = Current();
  if (!u) return 0;
  int32_t x, y;
  PlaceMenu(&x, &y, -64, -30, 128, 80);
  ButtonGroupInit(&gItemMenu, gItemButtons, 3, x, y);
  ButtonGroupEnableSound(&gItemMenu);
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t code = u->items[i];
    if (!code) {
      ButtonGroupSetHidden(&gItemMenu, i, 1);
      continue;
    }
    // A cost equal to the unit's AP is still allowed. Codes below 1000 name no skill, so such
    // items are shown but cannot be chosen.
    ButtonGroupSetDisabled(&gItemMenu, i, ItemCost(code) > u->ap || code / 1000 == 0);
  }
  return 1;
}

// Called once with start set, then with 0 to advance gItemStep: 0 item choice, 1 target choice, 2
// confirmation, 3 waiting for the effect to end. 0 reports a failure.
int ItemScreen(int32_t start) {
  Unit* u = Current();
  if (!u) return OpenActionList();
  if (start) {
    if (!WindowPictureOnce(&gItemSource, "SYSTEM\\ITEM_SELECT.tga")) return 0;
    DibSurface work;
    if (!work.CreateDibSurface(gItemSource.width, gItemSource.height, 32) || !work.CopyDibSurface(&gItemSource))
      return 0;
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t* record = nullptr;
      int32_t cost = 0;
      if (!u->items[i] || !GetWeaponRecord(u->items[i], &record, &cost, nullptr)) continue;
      char text[16];
      std::snprintf(text, sizeof text, "%2dAP", cost);
      // Name and cost are drawn once into each of the button's four looks, in that look's colour.
      // For row 2 and look 2 the text starts at y = 2 + 144 + 32 = 178.
      for (int32_t k = 0; k < 4; ++k) {
        // The text fills the 16-pixel picture inside its two-pixel rims.
        const int32_t y = 2 + 72 * i + 16 * k;
        if (!DrawWindowText(&work, 140, y, kWindowSmallTextHeight, kButtonTextColours[k], WeaponName(record)) ||
            !DrawWindowText(&work, 226, y, kWindowSmallTextHeight, kButtonTextColours[k], text))
          return 0;
      }
    }
    if (!WindowTextureFrom(&gItemWindowTexture, &work, "ITEM_SELECT") || !ItemMenu(1)) return 0;
    // The command state changes last, so a picture that fails to load leaves the previous command
    // in place.
    gItemStep = 0;
    gCommandState = kCommandItem;
    return 1;
  }
  switch (gItemStep) {
    case 0:
      if (ItemMenu(0)) return ChooseItem(u, gItemMenu.decided);
      return MenuCancelled(&gItemMenu, -1) ? OpenActionList() : 1;
    case 1: {
      const int32_t choice = TargetChoiceStep(u);
      if (choice == kChoiceChosen) return AreaAndConfirm(u);
      if (choice == kChoiceCancelled) {
        OverlayClear();
        gItemStep = 0;
      }
      return 1;
    }
    case 2: {
      if (ConfirmMenu(0, 0) && gConfirmMenu.decided == 0) {
        // The slot can be emptied before the item is used because its cost was saved when it was
        // chosen.
        u->items[gItemSlot] = 0;
        if (!UseItem(u, gItemCost)) return 0;
        OverlayReleaseMesh();
        gItemStep = 3;
        return 1;
      }
      if (!MenuCancelled(&gConfirmMenu, 1)) return 1;
      // Cancelling returns to the step the player came from: the target choice if the skill has
      // one, else the item list.
      const int32_t* R = SkillInUseRecord(u);
      if (R && R[kSkillTargetShape]) {
        gItemStep = 1;
        return MarkItemRange(u);
      }
      OverlayClear();
      gItemStep = 0;
      return 1;
    }
    default:
      // The action list opens again once the action is over, the unit stands and the damage
      // numbers are gone.
      return gActionRunning || u->action != kUnitActionStand || DamageNumbersShowing() ? 1 : OpenActionList();
  }
}

int DrawItemWindow() {
  return TextureObjectDrawPart(&gItemWindowTexture, (float)gItemMenu.x, (float)gItemMenu.y, 0, 0, 128, 88,
                               0xFFFFFFFFu) &&
         DrawButtonsFrom(&gItemMenu, &gItemWindowTexture);
}
