/*
 * Shows one party unit's status in a window that is composed once as a picture and then drawn from
 * a texture every frame. StatusWindowBuild copies the source picture, writes the figures and all
 * three skill pages into the copy, turns it into the texture and has StatusWindowStep set up the
 * buttons. After that StatusWindowStep(0) handles input and DrawStatusWindow draws. Turning a page
 * only changes gStatusPage, while another unit needs a new build; figures that change while the
 * window is open stay as they were drawn.
 */
#include "battle/status_window.h"

#include <cstdio>

#include "battle/command_menu.h"
#include "battle/move_range.h"
#include "battle/skill_table.h"
#include "battle/window_picture.h"
#include "sound/system_sound.h"

ButtonGroup gStatusMenu;
int32_t gStatusSlot = 0;
int32_t gStatusPage = 1;
TextureObject gStatusWindowTexture;

namespace {

constexpr int32_t kOriginX = 176, kOriginY = 161;
constexpr int32_t kWindowW = 448, kWindowH = 280;
// The skill pages are kept in the same picture below the 280-pixel window area: page 1 at (0,
// 336), page 2 under it at 336 + 88 = 424, page 3 to its right. DrawSkillPage writes there and
// DrawStatusWindow reads there, so both must use these values.
constexpr int32_t kPageX[3] = {0, 0, 256}, kPageY[3] = {336, 424, 424};
constexpr int32_t kPageW = 256, kPageH = 88;
constexpr int32_t kLastPartySlot = 6;
// The skill page's columns: the name, the AP and SP costs, the kind and the power, set so that
// the longest kind name ("支援攻撃") ends before the power in 12-pixel glyphs.
constexpr int32_t kSkillNameX = 23, kSkillApX = 131, kSkillSpX = 154, kSkillKindX = 177, kSkillPowerX = 232;

const char* const kElementNames[9] = {"無", "土", "風", "火", "水", "雷", "全", "宝", "人"};
const char* const kSkillKindNames[8] = {"無指定", "攻撃", "支援攻撃", "支援補助", "回復", "召喚", "罠", "支援罠"};

DibSurface gStatusSource;

ButtonRecord Button(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t left, int32_t right) {
  ButtonRecord b{};
  b.x = x, b.y = y, b.w = w, b.h = h;
  // The looks follow each other at the button's own width: the 64-pixel close button at 512 has
  // them at x = 512, 576, 640 and 704.
  for (int k = 0; k < 4; ++k) b.look[k][0] = sx + w * k, b.look[k][1] = sy;
  b.neighbour[kButtonUp] = b.neighbour[kButtonDown] = -1;
  b.neighbour[kButtonLeft] = left, b.neighbour[kButtonRight] = right;
  return b;
}

void SelectPage(int32_t page) {
  gStatusPage = page;
  // The button of the page on show is disabled, so it cannot be chosen again; the other two are
  // enabled.
  for (int32_t p = 1; p <= 3; ++p) ButtonGroupSetDisabled(&gStatusMenu, kStatusPage1 + p - 1, p == page);
}

// Every text of the window in the windows' smallest glyphs, which read at 800x600.
int Text(DibSurface* s, int32_t x, int32_t y, const char* text) {
  return DrawWindowText(s, x, y, kWindowSmallTextHeight, 0xFFFFFF, text);
}

// A skill entry holds level * 1000 + skill number, with the level counted from 0. Entry 2007 is
// skill 7 with the third level block, so its power is word 16 + 2 + 11 * 2 = 40.
int DrawSkillPage(DibSurface* s, const Unit* u, int32_t page) {
  const int32_t px = kPageX[page - 1], py = kPageY[page - 1];
  char line[16];
  for (int32_t i = 0; i < 5; ++i) {
    const int32_t entry = u->skills[5 * (page - 1) + i];
    const SkillData* skill = gSkillTable.At(entry % 1000);
    // The first empty or unknown entry ends the page, so entries after a gap are not drawn.
    if (entry % 1000 == 0 || !skill || skill->word[kSkillNumber] == 0) break;
    const int32_t* R = skill->word;
    const int32_t y = py + 3 + 16 * i;
    const DibRect icon = {264 + 16 * R[kSkillElement], 344, 264 + 16 * R[kSkillElement] + 15, 359};
    if (!s->BlitDibSurface(&gStatusSource, px, y - 3, icon)) return 0;
    if (!Text(s, px + kSkillNameX, y, SkillText(skill, kSkillName))) return 0;
    std::snprintf(line, sizeof line, "%3d", R[kSkillApCost]);
    if (!Text(s, px + kSkillApX, y, line)) return 0;
    // A zero SP cost is shown as a dash, padded to three characters like the numbers.
    if (R[kSkillSpCost])
      std::snprintf(line, sizeof line, "%3d", R[kSkillSpCost]);
    else
      std::snprintf(line, sizeof line, "  -");
    if (!Text(s, px + kSkillSpX, y, line)) return 0;
    const int32_t kind = R[kSkillKind];
    if (kind >= 0 && kind < 8 && !Text(s, px + kSkillKindX, y, kSkillKindNames[kind])) return 0;
    int32_t level = entry / 1000;
    // The table has five level blocks, so entries of 5000 and above use the last one instead of
    // reading past it.
    if (level > kSkillLevelCount - 1) level = kSkillLevelCount - 1;
    std::snprintf(line, sizeof line, "%3d", R[(int)kSkillLevels + kLevelPower + kSkillLevelWords * level]);
    if (!Text(s, px + kSkillPowerX, y, line)) return 0;
  }
  return 1;
}

int DrawStatusPicture(DibSurface* s, const Unit* u) {
  char line[32];
  // Half the text's width is taken off so that the name is centred on x = 83.
  if (!Text(s, 83 - WindowTextWidth(kWindowSmallTextHeight, u->subName) / 2, 117, u->subName)) return 0;
  std::snprintf(line, sizeof line, "%2d", u->level);
  if (!Text(s, 44, 140, line) || !Text(s, 62, 140, u->name)) return 0;
  // An element outside the nine names is left blank and does not count as a failure.
  if (u->element >= 0 && u->element < 9 && !Text(s, 249, 27, kElementNames[u->element])) return 0;
  std::snprintf(line, sizeof line, "%3d/%3d", u->hp, u->hpMax);
  if (!Text(s, 221, 44, line)) return 0;
  std::snprintf(line, sizeof line, "%2d/%2d", u->ap, u->apMax);
  if (!Text(s, 227, 60, line)) return 0;
  std::snprintf(line, sizeof line, "%2d/%2d", u->sp, u->spMax);
  if (!Text(s, 227, 76, line)) return 0;
  const int32_t figures[4] = {u->dex, u->strength, u->defence, u->magic};
  for (int32_t i = 0; i < 4; ++i) {
    std::snprintf(line, sizeof line, "%3d", figures[i]);
    if (!Text(s, 234, 92 + 16 * i, line)) return 0;
  }
  for (int32_t k = 0; k < 8; ++k) {
    const int32_t* record = nullptr;
    // An empty slot or one without a record leaves its row blank; only a failed text draw ends the
    // whole picture.
    if (u->equipment[k] && GetWeaponRecord(u->equipment[k], &record, nullptr, nullptr) &&
        !Text(s, 339, 28 + 16 * k, WeaponName(record)))
      return 0;
  }
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t* record = nullptr;
    int32_t element = 0;
    if (!u->items[i] || !GetWeaponRecord(u->items[i], &record, nullptr, &element)) continue;
    const DibRect icon = {264 + 16 * element, 360, 264 + 16 * element + 15, 375};
    if (!s->BlitDibSurfaceKey(&gStatusSource, 301, 171 + 20 * i, icon) ||
        !Text(s, 320, 174 + 20 * i, WeaponName(record)))
      return 0;
  }
  // All pages are drawn now, whichever is on show, so that turning one needs no new texture.
  for (int32_t page = 1; page <= 3; ++page)
    if (!DrawSkillPage(s, u, page)) return 0;
  return 1;
}

}  // namespace

// The order must match StatusButton, since StatusWindowStep compares the decided index with those
// values. The last two arguments are the left and right neighbours, which chain the buttons from 0
// to 5 without wrapping.
ButtonRecord gStatusButtons[kStatusButtons] = {
    Button(24, 59, 16, 16, 512, 0, -1, 1),   Button(128, 59, 16, 16, 512, 16, 0, 2),
    Button(105, 159, 48, 16, 512, 32, 1, 3), Button(161, 159, 48, 16, 512, 48, 2, 4),
    Button(216, 159, 48, 16, 512, 64, 3, 5), Button(328, 240, 64, 24, 512, 80, 4, -1),
};

int32_t StatusCycleSlot(int32_t from, int32_t step) {
  int32_t slot = from;
  // Six tries suffice for a step of 1 or -1: the sixth comes back to the starting slot. From 5
  // with step 1 and slot 6 empty, the search goes 6, then wraps to 1.
  for (int32_t tries = 0; tries < kLastPartySlot; ++tries) {
    slot += step;
    if (slot < 1) slot = kLastPartySlot;
    if (slot > kLastPartySlot) slot = 1;
    if (UnitInUse(slot)) return slot;
  }
  return from;
}

int StatusWindowStep(int32_t open) {
  if (open) {
    ButtonGroupInit(&gStatusMenu, gStatusButtons, kStatusButtons, kOriginX, kOriginY);
    ButtonGroupEnableSound(&gStatusMenu);
    SelectPage(1);
    int32_t used = 0;
    // With fewer than two units in use there is nobody to step to, so both arrows are disabled.
    for (int32_t slot = 1; slot <= kLastPartySlot; ++slot) used += UnitInUse(slot) != nullptr;
    ButtonGroupSetDisabled(&gStatusMenu, kStatusPrevious, used < 2);
    ButtonGroupSetDisabled(&gStatusMenu, kStatusNext, used < 2);
    const Unit* u = UnitInUse(gStatusSlot);
    for (int32_t p = 0; p < 3; ++p) {
      int any = 0;
      // A page whose five entries are all 0 loses its button; without a unit all three are hidden.
      for (int32_t i = 0; u && i < 5; ++i) any |= u->skills[5 * p + i] != 0;
      ButtonGroupSetHidden(&gStatusMenu, kStatusPage1 + p, !any);
    }
    return 1;
  }
  if (ButtonGroupUpdate(&gStatusMenu) == kButtonDecided) {
    const int32_t b = gStatusMenu.decided;
    if (b == kStatusPrevious) return StatusWindowCycle(-1);
    if (b == kStatusNext) return StatusWindowCycle(1);
    if (b >= kStatusPage1 && b < kStatusClose) {
      SelectPage(b - kStatusPage1 + 1);
      return 1;
    }
  }
  if (MenuCancelled(&gStatusMenu, kStatusClose)) gStatusWindowOpen = 0;
  return 1;
}

int StatusWindowCycle(int32_t step) {
  const int32_t slot = StatusCycleSlot(gStatusSlot, step);
  const Unit* u = UnitInUse(slot);
  if (!u) return 1;
  // The camera moves even when the cycle returns the slot already shown; the build then returns
  // early without sound or redraw.
  CameraMoveTo(u->position[0], u->position[1], u->position[2]);
  return StatusWindowBuild(slot);
}

int StatusWindowBuild(int32_t slot) {
  // Only an open window is skipped. Reopening on the same slot builds again, which picks up the
  // unit's current figures.
  if (gStatusWindowOpen && gStatusSlot == slot) return 1;
  const Unit* u = UnitInUse(slot);
  if (!u) return 1;
  SoundDecisionPlay();
  gStatusPage = 1;
  // The slot must be set before StatusWindowStep(1), which reads it to choose the page buttons to
  // show.
  gStatusSlot = slot;
  if (!WindowPictureOnce(&gStatusSource, "SYSTEM\\SIMULATION_STATUS.tga")) return 0;
  // Drawing goes into a copy, so the source picture keeps no text from one unit to the next.
  DibSurface work;
  if (!work.CreateDibSurface(gStatusSource.width, gStatusSource.height, 32) || !work.CopyDibSurface(&gStatusSource) ||
      !DrawStatusPicture(&work, u) || !WindowTextureFrom(&gStatusWindowTexture, &work, "SIMULATION_STATUS"))
    return 0;
  StatusWindowStep(1);
  gStatusWindowOpen = 1;
  return 1;
}

int DrawStatusWindow() {
  TextureObject* t = &gStatusWindowTexture;
  const float x = kOriginX, y = kOriginY;
  const int32_t p = gStatusPage - 1;
  // The window comes first, then the chosen page and the unit's part of the party bar over it;
  // slot 3 takes that part from x = 240. The buttons go on top.
  if (!TextureObjectDrawPart(t, x, y, 0, 0, kWindowW, kWindowH, 0xFFFFFFFFu) ||
      !TextureObjectDrawPart(t, x + 24, y + 186, (float)kPageX[p], (float)kPageY[p], kPageW, kPageH, 0xFFFFFFFFu) ||
      !TextureObjectDrawStretch(&gPartyBarTexture, x + 34, y + 24, 101, 88, (float)(120 * (gStatusSlot - 1)), 504, 120,
                                104, 0xFFFFFFFFu))
    return 0;
  return DrawButtonsFrom(&gStatusMenu, t);
}
