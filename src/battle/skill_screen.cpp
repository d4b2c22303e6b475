// The skill screen: the skill window with its three pages, the description panel beside it, the
// target choice and the confirmation.
#include <cstring>

#include "battle/command_menu.h"
#include "battle/command_screens.h"
#include "battle/damage.h"
#include "battle/map_cursor.h"
#include "battle/move_range.h"
#include "battle/range_overlay.h"
#include "battle/sim_state.h"
#include "battle/skill_table.h"
#include "battle/target_range.h"
#include "battle/unit_status.h"
#include "battle/window_picture.h"
#include "platform/sjis.h"

// Runs the skill menu as a state machine on gSkillStep: 0 lists a page of skills, 1 chooses the
// target, 2 asks for confirmation, and 3 waits for the started skill to end. SkillScreen must
// first be called with start set, which places the window and builds its textures, and then
// repeatedly to advance. The choice is kept on the unit in skillInUse and targetCell, where the
// later steps read it back. SkillListBuild and SkillDescription render text into textures, and
// DrawSkillWindow puts these on the screen.
int32_t gSkillPage = 0, gShownSkill = -1, gSkillPanelX = 10, gSkillPanelY = 319;
ButtonGroup gSkillMenu;
TextureObject gSkillWindowTexture, gSkillInfoTexture;

namespace {

// These are compared with the record's kSkillSpecial word, not with skill numbers.
constexpr int32_t kSummonSkillFirst = 24, kSummonSkillLast = 25, kBarrierSkill = 11;
// A Shift-JIS character takes up to two bytes, so 17 of them and the terminator need 35.
constexpr int32_t kHelpLineChars = 17, kHelpLineBytes = 2 * kHelpLineChars + 1;

// The window picture is copied before rows are drawn, so an earlier page leaves no text behind.
// The description is drawn straight into gSkillInfoSurface, which holds its own blank copy.
DibSurface gSkillSelectSource, gSkillInfoSurface;
int32_t gSkillMenuX = 0, gSkillMenuY = 0;

// The four looks of a button lie below one another in the picture, step pixels apart: sy 384 with
// step 32 gives 384, 416, 448 and 480.
ButtonRecord Row(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t step,
                 std::initializer_list<int32_t> n) {
  ButtonRecord b{};
  b.x = x, b.y = y, b.w = w, b.h = h;
  for (int k = 0; k < 4; ++k) b.look[k][0] = sx, b.look[k][1] = sy + step * k;
  int i = 0;
  for (int32_t v : n) b.neighbour[i++] = v;
  return b;
}

Unit* Current() { return UnitInUse(gCurrentUnit); }

// Five entries make a page: entry 2 of page 1 is skills[7].
int32_t PagedSkill(const Unit* u, int32_t i) { return u->skills[5 * gSkillPage + i]; }

// The lower three digits of an entry select the table row. Entry 0, a missing row and a row
// numbered 0 all count as empty.
const SkillData* ListedSkill(int32_t entry) {
  const SkillData* s = gSkillTable.At(entry % 1000);
  return entry % 1000 == 0 || !s || s->word[kSkillNumber] == 0 ? nullptr : s;
}

// Writes the row into all four looks of its button, so a change of look needs no new text.
// Positions come from gSkillButtons, which must therefore match the picture's layout.
int DrawSkillRow(DibSurface* s, int32_t i, const SkillData* skill) {
  const int32_t* R = skill->word;
  const ButtonRecord& b = gSkillButtons[3 + i];
  const int32_t sx = b.look[kLookNormal][0], sy = b.look[kLookNormal][1];
  char ap[16], sp[16];
  std::snprintf(ap, sizeof ap, "AP%3d", R[kSkillApCost]);
  if (R[kSkillSpCost])
    std::snprintf(sp, sizeof sp, "SP%3d", R[kSkillSpCost]);
  else
    std::snprintf(sp, sizeof sp, "SP  -");
  // The element icons stand side by side, 16 pixels wide, with both edges included: element 3
  // covers x 48 to 63.
  const DibRect icon = {16 * R[kSkillElement], 208, 16 * R[kSkillElement] + 15, 223};
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t y = sy + 8 + 32 * k;
    const uint32_t c = kButtonTextColours[k];
    if (!s->BlitDibSurfaceKey(&gSkillSelectSource, sx + 8, y - 3, icon) ||
        !DrawWindowText(s, sx + 26, y, kWindowSmallTextHeight, c, SkillText(skill, kSkillName)) ||
        !DrawWindowText(s, sx + 148, y - 6, kWindowSmallTextHeight, c, ap) ||
        !DrawWindowText(s, sx + 148, y + 6, kWindowSmallTextHeight, c, sp))
      return 0;
  }
  return 1;
}

int ChooseSkillButton(Unit* u, int32_t button) {
  // Must come first, because the record and block are looked up through the unit's skillInUse.
  u->skillInUse = PagedSkill(u, button - 3);
  const int32_t* R = SkillInUseRecord(u);
  const int32_t* b = SkillInUseBlock(u);
  if (!R || !b) return 1;
  // A skill with a target shape goes on to the target choice. One without takes the unit's own
  // cell as its target and moves straight to confirmation.
  if (R[kSkillTargetShape]) {
    if (!TargetRangeShow(u->cellX, u->cellZ, u->side, R[kSkillTargetShape], b[kLevelRange], nullptr, 1)) return 0;
    gSkillStep = 1;
    return 1;
  }
  u->targetCell[0] = u->cellX;
  u->targetCell[1] = u->cellZ;
  gSelectCursor.visible = 0;
  if (!SkillAreaShow(u, R[kSkillArea], b[kLevelAreaSize], nullptr, 1)) return 0;
  gSkillStep = 2;
  return ConfirmMenu(1, R[kSkillApCost]);
}

// Follows the target choice. By now the skill has been looked up once already, so a missing record
// is a failure here, unlike in ChooseSkillButton.
int AreaAndConfirm(Unit* u) {
  const int32_t* R = SkillInUseRecord(u);
  const int32_t* b = SkillInUseBlock(u);
  if (!R || !b || !SkillAreaShow(u, R[kSkillArea], b[kLevelAreaSize], nullptr, 1)) return 0;
  gSkillStep = 2;
  return ConfirmMenu(1, R[kSkillApCost]);
}

}  // namespace

// Buttons 0 to 2 are the page tabs and 3 to 7 the skill rows; the "3 + i" and "button - 3" in the
// functions around this table depend on that order.
ButtonRecord gSkillButtons[8] = {
    Row(7, 30, 56, 24, 0, 232, 24, {7, 1, 2, 1}),       Row(71, 30, 56, 24, 56, 232, 24, {0, 2, 0, 2}),
    Row(135, 30, 56, 24, 112, 232, 24, {1, 3, 1, 0}),   Row(8, 56, 184, 28, 128, 384, 32, {2, 4, -1, -1}),
    Row(8, 84, 184, 28, 320, 0, 32, {3, 5, -1, -1}),    Row(8, 112, 184, 28, 320, 128, 32, {4, 6, -1, -1}),
    Row(8, 140, 184, 28, 320, 256, 32, {5, 7, -1, -1}), Row(8, 168, 184, 28, 320, 384, 32, {6, 0, -1, -1}),
};

// A unit without any SP can use no skill, not even one that costs none. The range check has to
// precede the table lookup, whose result is used without a null test.
int SkillUsable(const Unit* unit, int32_t skill) {
  if (unit->sp == 0) return 0;
  const int32_t n = skill % 1000;
  if (n < 1 || n >= gSkillTable.count) return 0;
  const int32_t* R = gSkillTable.At(n)->word;
  if (R[kSkillApCost] > unit->ap || R[kSkillSpCost] > unit->sp) return 0;
  if (R[kSkillSpecial] == kBarrierSkill && UnitStatusActive(unit, kStatusSpecial11)) return 0;
  // Summoning needs one of slots 7 to 9 to be free, the only slots Summon fills.
  if ((R[kSkillSpecial] == kSummonSkillFirst || R[kSkillSpecial] == kSummonSkillLast) && UnitInUse(7) && UnitInUse(8) &&
      UnitInUse(9))
    return 0;
  return 1;
}

// Rebuilds texture and buttons for gSkillPage, so it must run again after every page change.
int SkillListBuild() {
  const Unit* u = Current();
  if (!u || !WindowPictureOnce(&gSkillSelectSource, "SYSTEM\\SKILL_SELECT.tga") ||
      !WindowPictureOnce(&gSkillInfoSurface, "SYSTEM\\SKILL_INFO.tga"))
    return 0;
  DibSurface work;
  if (!work.CreateDibSurface(gSkillSelectSource.width, gSkillSelectSource.height, 32) ||
      !work.CopyDibSurface(&gSkillSelectSource))
    return 0;
  for (int32_t i = 0; i < 5; ++i) {
    const SkillData* skill = ListedSkill(PagedSkill(u, i));
    // The first empty entry ends the page; nothing after a gap is drawn.
    if (!skill) break;
    if (!DrawSkillRow(&work, i, skill)) return 0;
  }
  if (!WindowTextureFrom(&gSkillWindowTexture, &work, "SKILL_SELECT")) return 0;
  ButtonGroupInit(&gSkillMenu, gSkillButtons, 8, gSkillMenuX, gSkillMenuY);
  ButtonGroupEnableSound(&gSkillMenu);
  for (int32_t i = 0; i < 5; ++i) ButtonGroupSetDisabled(&gSkillMenu, 3 + i, !SkillUsable(u, PagedSkill(u, i)));
  // The tab of the page on show cannot be chosen again.
  ButtonGroupSetDisabled(&gSkillMenu, gSkillPage, 1);
  for (int32_t p = 0; p < 3; ++p) {
    int any = 0;
    // A page whose five entries are all 0 has its tab hidden.
    for (int32_t i = 0; i < 5; ++i) any |= u->skills[5 * p + i] != 0;
    ButtonGroupSetHidden(&gSkillMenu, p, !any);
  }
  return 1;
}

// Redraws only when the pointed skill changes. Pointing at a tab or at nothing gives 0, which
// blanks the panel; a gShownSkill of -1 forces the first drawing.
int SkillDescription() {
  const Unit* u = Current();
  if (!u) return 0;
  const int32_t pointed = gSkillMenu.keyboardMode ? gSkillMenu.cursor : gSkillMenu.hovered;
  const int32_t n = pointed >= 3 && pointed <= 7 ? PagedSkill(u, pointed - 3) % 1000 : 0;
  if (n == gShownSkill) return 1;
  gShownSkill = n;
  // Copies the blank panel from rows 136 to 271 of the surface over the upper half, wiping the
  // previous text.
  if (!gSkillInfoSurface.BlitDibSurface(&gSkillInfoSurface, 0, 0, {0, 136, 263, 271})) return 0;
  const SkillData* skill = n > 0 ? gSkillTable.At(n) : nullptr;
  const char* help = skill ? SkillText(skill, kSkillHelp) : nullptr;
  // Each pass takes up to 17 characters and draws them 19 pixels below the last line: at 11, 30,
  // 49 and so on.
  for (int32_t j = 0; help && *help; ++j) {
    char line[kHelpLineBytes];
    int32_t bytes = 0;
    // Both bytes of a double-byte character are taken together, so a line cannot split one. A lead
    // byte with nothing after it counts as one byte, which keeps the walk from passing the
    // terminator.
    for (int32_t chars = 0; chars < kHelpLineChars && help[bytes]; ++chars)
      bytes += SjisIsLeadByte((unsigned char)help[bytes]) && help[bytes + 1] ? 2 : 1;
    std::memcpy(line, help, (size_t)bytes);
    line[bytes] = 0;
    if (!DrawWindowText(&gSkillInfoSurface, 12, 11 + 19 * j, 15, 0xFFFFFF, line)) return 0;
    help += bytes;
  }
  return WindowTextureFrom(&gSkillInfoTexture, &gSkillInfoSurface, "SKILL_INFO");
}

// Returns 0 when a step failed and 1 to carry on; without a current unit it falls back to the
// action list.
int SkillScreen(int32_t start) {
  Unit* u = Current();
  if (!u) return OpenActionList();
  if (start) {
    PlaceMenu(&gSkillMenuX, &gSkillMenuY, -100, -66, 200, 200);
    gSkillStep = 0;
    gShownSkill = -1;
    // The panel goes to the side away from the 200-pixel window: with the window at x 300 its
    // middle is 400, so the panel is put at 526.
    gSkillPanelX = gSkillMenuX + 100 < 401 ? 526 : 10;
    if (!SkillListBuild() || !SkillDescription()) return 0;
    gCommandState = kCommandSkill;
    return 1;
  }
  switch (gSkillStep) {
    case 0: {
      if (ButtonGroupUpdate(&gSkillMenu) == kButtonDecided) {
        const int32_t b = gSkillMenu.decided;
        if (b >= 0 && b < 3) {
          gSkillPage = b;
          if (!SkillListBuild()) return 0;
        } else if (b >= 3 && !ChooseSkillButton(u, b)) {
          return 0;
        }
      }
      // Choosing a skill may just have moved gSkillStep on, so the step is tested again before the
      // description and the cancel.
      if (gSkillStep == 0 && !SkillDescription()) return 0;
      if (gSkillStep == 0 && MenuCancelled(&gSkillMenu, -1)) return OpenActionList();
      return 1;
    }
    case 1: {
      const int32_t choice = TargetChoiceStep(u);
      if (choice == kChoiceChosen) return AreaAndConfirm(u);
      if (choice == kChoiceCancelled) {
        OverlayClear();
        gSkillStep = 0;
      }
      return 1;
    }
    case 2: {
      const int32_t* R = SkillInUseRecord(u);
      if (ConfirmMenu(0, 0) && gConfirmMenu.decided == 0) {
        if (!StartSkill(u)) return 0;
        // Only the mesh goes. The marks have to stay, because SkillExecute finds its targets by
        // them.
        OverlayReleaseMesh();
        gSkillStep = 3;
        return 1;
      }
      if (!MenuCancelled(&gConfirmMenu, 1)) return 1;
      // Cancelling goes back one step. A skill without a target shape never had step 1, so it
      // returns to the list; the others get their range shown again.
      if (!R || R[kSkillTargetShape] == 0) {
        OverlayClear();
        gSkillStep = 0;
        return 1;
      }
      const int32_t* b = SkillInUseBlock(u);
      gSkillStep = 1;
      return TargetRangeShow(u->cellX, u->cellZ, u->side, R[kSkillTargetShape], b[kLevelRange], nullptr, 1);
    }
    default:
      // Leaves only once the action has ended and the unit is standing again.
      return gActionRunning || u->action != kUnitActionStand ? 1 : OpenActionList();
  }
}

// The window goes first so that the buttons lie over it. The first drawing that fails skips the
// rest and makes the result 0.
int DrawSkillWindow() {
  return TextureObjectDrawPart(&gSkillWindowTexture, (float)gSkillMenu.x, (float)gSkillMenu.y, 0, 0, 200, 200,
                               0xFFFFFFFFu) &&
         DrawButtonsFrom(&gSkillMenu, &gSkillWindowTexture) &&
         TextureObjectDrawPart(&gSkillInfoTexture, (float)gSkillPanelX, (float)gSkillPanelY, 0, 0, 264, 136,
                               0xFFFFFFFFu);
}
