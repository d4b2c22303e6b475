/*
 * Runs the player's commands as a state machine on gCommandState. OpenActionList begins with the
 * action menu, or leaves the state at none so that AiStep moves a unit the player may not steer.
 * PlayerCommand then hands each call to the current state's function; command screens are called
 * with 1 to open and 0 to go on. Pointing at the special entry opens a second menu beside it. The
 * drawing and the mouse tests read the same groups and flags, so a hidden menu neither shows nor
 * covers the map.
 */
#include "battle/command_menu.h"

#include "base/input.h"
#include "base/main_window.h"
#include "battle/ai_step.h"
#include "battle/battle_menu.h"
#include "battle/command_screens.h"
#include "battle/map_cursor.h"
#include "battle/move_range.h"
#include "battle/range_overlay.h"
#include "battle/sim_state.h"
#include "battle/status_window.h"
#include "battle/turn_order.h"
#include "battle/unit_sprites.h"
#include "battle/unit_status.h"
#include "platform/input.h"
#include "scenario/script_scene.h"
#include "strategy/battle_arithmetic.h"

ButtonGroup gActionMenu, gSpecialMenu;
uint32_t gMenuHidden = 0, gSpecialMenuOpen = 0;
int32_t gMenuX = 0, gMenuY = 0;
int32_t gBoxAnswer = 0;
CommandHooks gCommandHooks;

namespace {

constexpr int32_t kButtonW = 104, kButtonH = 28;
constexpr int32_t kSpecialMenuDrop = 140;
constexpr int32_t kAttackCostWord = 73;
constexpr int32_t kLeaderSlot = 1, kLastPartySlot = 6;

// Normal and hover looks share the picture row sy, pressed and disabled share syDown, in the
// columns at 800 and 912. The last four arguments are the entries the keyboard moves to, -1 for
// none.
ButtonRecord Entry(int32_t x, int32_t y, int32_t sy, int32_t syDown, int32_t up, int32_t down, int32_t left,
                   int32_t right) {
  ButtonRecord b{};
  b.x = x, b.y = y, b.w = kButtonW, b.h = kButtonH;
  b.look[kLookNormal][0] = 800, b.look[kLookNormal][1] = sy;
  b.look[kLookHover][0] = 912, b.look[kLookHover][1] = sy;
  b.look[kLookPressed][0] = 800, b.look[kLookPressed][1] = syDown;
  b.look[kLookDisabled][0] = 912, b.look[kLookDisabled][1] = syDown;
  b.neighbour[kButtonUp] = up, b.neighbour[kButtonDown] = down;
  b.neighbour[kButtonLeft] = left, b.neighbour[kButtonRight] = right;
  return b;
}

ButtonRecord gSpecialButtons[3];
int32_t gSpecialKind = kSpecialMember;
int32_t gRangeShownFor = 0;  // the unit whose movement range the pointer shows, 0 none

Unit* CurrentUnit() { return UnitInUse(gCurrentUnit); }

// The leader is known by type row, not by slot; CanUseJointSpecial asks for both.
int IsLeader(const Unit* unit) { return unit->typeRow == 1; }

// The entry under the pointer, or under the keyboard cursor in keyboard mode.
int32_t PointedEntry(const ButtonGroup* g) { return g->keyboardMode ? g->cursor : g->hovered; }

// Over a shown button of the group, disabled ones too: they are drawn all the same.
int MouseOverGroup(const ButtonGroup* g) {
  for (int32_t i = 0; i < g->count; ++i) {
    const ButtonRecord& b = g->buttons[i];
    if (b.hidden) continue;
    const int32_t x = g->x + b.x, y = g->y + b.y;
    // The right and lower edges are outside: a button at x 100, 104 wide, covers 100 to 203, so
    // neighbouring buttons never both match.
    if (gMouse.x >= x && gMouse.x < x + b.w && gMouse.y >= y && gMouse.y < y + b.h) return 1;
  }
  return 0;
}

// Pointing at a unit while the menu waits shows how far it can go; pointing away hides it. The
// menu lies over the map: pointing at it points at no unit.
int PointedUnitRange() {
  const Unit* pointed =
      gMapCursor.visible && !MouseOverCommandMenu() ? UnitAtCell(gMapCursor.cellX, gMapCursor.cellZ) : nullptr;
  if (pointed && pointed->side != kSidePlayer && pointed->side != kSideEnemy && pointed->side != kSideAlly)
    pointed = nullptr;
  const int32_t slot = pointed ? pointed->index : 0;
  // The range is worked out again just when the pointed unit changes. Slot 0 stands for no unit,
  // so pointing away clears the overlay once and not in each frame.
  if (slot == gRangeShownFor) return 1;
  gRangeShownFor = slot;
  if (!pointed) {
    OverlayClear();
    return 1;
  }
  // A range counts the unit's own cell, so 5 AP gives 6 and an immobile unit gets 1. It uses the
  // full AP and not what is left, unlike MoveRange.
  const int32_t range = pointed->immobile ? 1 : pointed->apMax + 1;
  return MoveRangeShow(pointed->cellX, pointed->cellZ, range, pointed->side, 0, nullptr);
}

int StartEntry(int32_t entry) {
  // Forgotten here so that PointedUnitRange does not take the old range for one still on screen.
  gRangeShownFor = 0;
  switch (entry) {
    case kActionMove:
      return MoveScreen(1);
    case kActionAttack:
      return AttackScreen(1);
    case kActionSkill:
      return SkillScreen(1);
    case kActionItem:
      return ItemScreen(1);
    case kActionWait:
      return WaitScreen(1);
    case kActionRestart:
      return gCommandHooks.restartCommand ? gCommandHooks.restartCommand(1) : 1;
    case kActionEnd:
      return EndScreen(1);
    default:
      return 1;
  }
}

int SpecialMenuStep() {
  const int result = ButtonGroupUpdate(&gSpecialMenu);
  if (result == kButtonDecided) {
    const int32_t b = gSpecialMenu.decided;
    // The submenu is closed before a screen starts. Button 0 is the special entry itself and
    // starts nothing, so in that case the submenu is opened again below.
    gSpecialMenuOpen = 0;
    gRangeShownFor = 0;
    if (gSpecialKind == kSpecialLeader && b == 1) return CoverScreen(1);
    if (gSpecialKind == kSpecialMember && b == 1) return OwnSpecialScreen(1);
    if (gSpecialKind == kSpecialMember && b == 2) return JointSpecialScreen(1);
    gSpecialMenuOpen = 1;
  }
  // With the keyboard the submenu stays while the main menu's cursor is on the special entry; with
  // the mouse it stays while the pointer is over one of the submenu's own buttons.
  const int leave = gActionMenu.keyboardMode ? gActionMenu.cursor != kActionSpecial : !MouseOverGroup(&gSpecialMenu);
  if (leave) gSpecialMenuOpen = 0;
  return 1;
}

}  // namespace

// The order must match the kAction values that index this table. Up and down form a ring: up from
// entry 0 goes to 7, and down from 7 goes to 0.
ButtonRecord gActionMenuButtons[kActionEntries] = {
    Entry(0, 0, 296, 552, 7, 1, -1, -1),   Entry(0, 28, 324, 580, 0, 2, -1, -1),  Entry(0, 56, 352, 608, 1, 3, -1, -1),
    Entry(0, 84, 380, 636, 2, 4, -1, -1),  Entry(0, 112, 408, 664, 3, 5, -1, -1), Entry(0, 140, 876, 904, 4, 6, -1, -1),
    Entry(0, 168, 812, 840, 5, 7, -1, -1), Entry(0, 196, 520, 776, 6, 0, -1, -1),
};

int32_t MoveRange(const Unit* unit) {
  // A bound or immobile unit gets 0 before a blessing could lengthen its range.
  if (UnitStatusActive(unit, kStatusBind) || unit->immobile) return 0;
  Unit* u = const_cast<Unit*>(unit);
  // With 5 AP the range is 6; a blessing of 2 makes it 8, a curse of 3 makes it 3, and both
  // together 5. A strong curse can take it below 1, which ActionMenuDisabled catches with its test
  // for less than 2.
  int32_t range = unit->ap + 1;
  if (UnitStatusActive(unit, kStatusBlessing)) range += UnitStatusValueOf(u, kStatusBlessing);
  if (UnitStatusActive(unit, kStatusCurse)) range -= UnitStatusValueOf(u, kStatusCurse);
  return range;
}

int CanUseSkill() {
  const Unit* u = CurrentUnit();
  if (!u || u->ap <= 0 || UnitStatusActive(u, kStatusDefence)) return 0;
  for (int32_t s : u->skills)
    if (s) return 1;
  return 0;
}

int CanUseItem() {
  const Unit* u = CurrentUnit();
  if (!u) return 0;
  for (int32_t item : u->items)
    if (item) return 1;
  return 0;
}

int CanUseOwnSpecial() {
  const Unit* u = CurrentUnit();
  return u && u->gauge >= 1000 && u->special[2] != 0;
}

int CanUseJointSpecial() {
  const Unit* u = CurrentUnit();
  if (!u || u->gauge < 1000 || !u->special[0]) return 0;
  const Unit* leader = UnitInUse(kLeaderSlot);
  if (!leader || leader->hp < 1 || !IsLeader(leader)) return 0;
  const int32_t dx = u->cellX - leader->cellX, dz = u->cellZ - leader->cellZ;
  // The sum of both distances must be exactly 1, so the unit stands directly beside the leader: a
  // diagonal neighbour gives 2, and the leader itself gives 0.
  return (dx < 0 ? -dx : dx) + (dz < 0 ? -dz : dz) == 1;
}

int CanUseCover() {
  for (int32_t slot = 1; slot <= kLastPartySlot; ++slot) {
    const Unit* u = UnitInUse(slot);
    // One living party member with flag bit 1 set and bits 2 and 4 clear is enough: flags 1
    // passes, 3 and 5 do not.
    if (u && u->hp >= 1 && (u->flags & 1) && !(u->flags & 6)) return 1;
  }
  return 0;
}

void ActionMenuDisabled(const Unit* u, int32_t disabled[kActionEntries]) {
  disabled[kActionMove] = u->ap < 1 || MoveRange(u) < 2;
  // The cost is read as 32-bit word 73 of the unit record, so inserting or moving fields before it
  // in Unit would change what is compared here.
  disabled[kActionAttack] = u->ap < reinterpret_cast<const int32_t*>(u)[kAttackCostWord];
  disabled[kActionSkill] = u->ap < 1 || !CanUseSkill();
  disabled[kActionItem] = u->ap < 1 || !CanUseItem();
  // Waiting needs untouched AP: with 4 of 5 left it is disabled, and ending the action, which is
  // never disabled, remains.
  disabled[kActionWait] = UnitStatusActive(u, kStatusCharm) || UnitStatusActive(u, kStatusConfusion) ||
                          UnitStatusActive(u, kStatusParalysis) || UnitStatusActive(u, kStatusSleep) ||
                          UnitStatusActive(u, kStatusProvoke) || u->ap < u->apMax;
  disabled[kActionSpecial] = IsLeader(u) ? !CanUseCover() : !CanUseOwnSpecial() && !CanUseJointSpecial();
  disabled[kActionRestart] = gScriptScene.V[253] == 0;
  disabled[kActionEnd] = 0;
}

namespace {

// The menu keeps the place it was first given, unless there it would hide the unit whose turn it
// is (the camera has just been put on it): it then stands beside the unit, right of it where the
// screen has room, else left of it.
void KeepMenuOffUnit(const Unit* u) {
  constexpr int32_t kGap = 8;
  int32_t box[4];
  if (!UnitScreenBox(u, box)) return;
  auto hides = [&](int32_t x, int32_t y) {
    return x < box[2] && x + kMenuAreaWidth > box[0] && y < box[3] && y + kMenuAreaHeight > box[1];
  };
  if (!hides(gMenuX, gMenuY)) return;
  const int32_t beside[2] = {box[2] + kGap, box[0] - kGap - kMenuAreaWidth};
  for (const int32_t x : beside) {
    int32_t px, py;
    PlaceMenuAt(&px, &py, x, gMenuY, kMenuAreaWidth, kMenuAreaHeight);
    // PlaceMenuAt may push the menu back over the unit at a screen edge or a panel, so each place
    // is tested after it. If both still hide the unit, the menu stays where it was.
    if (hides(px, py)) continue;
    gMenuX = px, gMenuY = py;
    return;
  }
}

}  // namespace

int OpenActionList() {
  gMenuHidden = 0;
  gSpecialMenuOpen = 0;
  gRangeShownFor = 0;
  OverlayClear();
  Unit* u = CurrentUnit();
  // In these cases the player may not steer the unit. State none makes PlayerCommand call AiStep
  // from its first state, or EndOfAction when there is no unit at all.
  if (!u || u->index > kLastPartySlot || u->side != kSidePlayer || UnitStatusActive(u, kStatusConfusion)) {
    gAiState = 0;
    gCommandState = kCommandNone;
    return 1;
  }
  gCommandState = kCommandMenu;
  // 0, 0 means not yet placed; PlaceMenuAt never gives a y below 80, so a placed menu cannot be
  // mistaken for it. The offsets put the pointer at the middle of the first 104 x 28 button.
  if (gMenuX == 0 && gMenuY == 0) PlaceMenu(&gMenuX, &gMenuY, -52, -14, kMenuAreaWidth, kMenuAreaHeight);
  KeepMenuOffUnit(u);
  ButtonGroupInit(&gActionMenu, gActionMenuButtons, kActionEntries, gMenuX, gMenuY);
  int32_t disabled[kActionEntries];
  ActionMenuDisabled(u, disabled);
  for (int32_t i = 0; i < kActionEntries; ++i) ButtonGroupSetDisabled(&gActionMenu, i, disabled[i]);
  gSimSnapshotDirty = 1;
  return 1;
}

void SpecialMenuInit(int32_t kind) {
  gSpecialKind = kind;
  // Button 0 repeats the special entry at the submenu's origin, 140 pixels below the menu's. Its
  // neighbours are replaced because the copied numbers belong to the main menu's entries.
  gSpecialButtons[0] = gActionMenuButtons[kActionSpecial];
  gSpecialButtons[0].x = 0, gSpecialButtons[0].y = 0;
  gSpecialButtons[0].neighbour[kButtonUp] = gSpecialButtons[0].neighbour[kButtonDown] = -1;
  gSpecialButtons[0].neighbour[kButtonLeft] = gSpecialButtons[0].neighbour[kButtonRight] = 1;
  if (kind == kSpecialLeader) {
    gSpecialButtons[1] = Entry(104, 0, 492, 748, -1, -1, 0, 0);
    ButtonGroupInit(&gSpecialMenu, gSpecialButtons, 2, gMenuX, gMenuY + kSpecialMenuDrop);
    return;
  }
  gSpecialButtons[1] = Entry(104, 0, 436, 692, 2, 2, 0, 0);
  gSpecialButtons[2] = Entry(104, 28, 464, 720, 1, 1, 0, 0);
  ButtonGroupInit(&gSpecialMenu, gSpecialButtons, 3, gMenuX, gMenuY + kSpecialMenuDrop);
  // Another unit's own special stays visible but disabled when it cannot be used, while the joint
  // special disappears altogether.
  ButtonGroupSetDisabled(&gSpecialMenu, 1, !CanUseOwnSpecial());
  ButtonGroupSetHidden(&gSpecialMenu, 2, !CanUseJointSpecial());
}

void PlaceMenu(int32_t* x, int32_t* y, int32_t dx, int32_t dy, int32_t w, int32_t h) {
  PlaceMenuAt(x, y, gMouse.x + dx, gMouse.y + dy, w, h);
}

void PlaceMenuAt(int32_t* x, int32_t* y, int32_t px, int32_t py, int32_t w, int32_t h) {
  const int32_t sw = (int32_t)gScreenWidth, sh = (int32_t)gScreenHeight;
  if (px < 0) px = 0;
  if (py < 0) py = 0;
  if (px + w > sw) px = sw - w;
  if (py + h > sh) py = sh - h;
  auto overlaps = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return px < x1 && px + w > x0 && py < y1 && py + h > y0;
  };
  // The areas kept free are two upper corners and the strip from y 464 down. The first one hit
  // decides: on a screen 600 high, a menu 224 high asked for at y 400 is first raised to 376, then
  // to 240 to clear the strip.
  if (overlaps(0, 0, 192, 84))
    py = 84;
  else if (overlaps(608, 0, 800, 196))
    py = 196;
  else if (overlaps(0, 464, 800, 600))
    py = 464 - h;
  // This comes last because raising a tall menu above the lower strip could put it too near the
  // top.
  if (py < 80) py = 80;
  *x = px;
  *y = py;
}

int MenuCancelled(ButtonGroup* group, int32_t closeButton) {
  // A close button counts as cancelling without the cancel sound; a negative closeButton means the
  // group has none.
  if (group->result == kButtonDecided && closeButton >= 0 && group->decided == closeButton) return 1;
  if (!KeyIsReleased(kVkEscape) && !gRightClick) return 0;
  // The key and the click are used up here, so that the same press does not also step back another
  // screen or open the system menu.
  KeyClear(kVkEscape);
  gRightClick = 0;
  gMouse.rightReleased = 0;
  ButtonGroupPlayCancel(group);
  return 1;
}

int GetWeaponRecord(int32_t code, const int32_t** record, int32_t* value51, int32_t* value22) {
  // The last three digits choose the weapon: code 12045 looks up 45. Output pointers may be null;
  // without a record the values are 0 and the result is 0.
  const int32_t* w = GetWeaponPtr(code % 1000);
  if (record) *record = w;
  if (value51) *value51 = w ? w[51] : 0;
  if (value22) *value22 = w ? w[22] : 0;
  return w != nullptr;
}

int ActionMenuStep() {
  if (KeyIsPressed(kVkSpace)) gMenuHidden ^= 1u;
  // A hidden menu takes no input but Space, while the map can still be pointed at.
  if (gMenuHidden) return PointedUnitRange();
  if (gSpecialMenuOpen) {
    if (!SpecialMenuStep()) return 0;
    // A special screen has just started and changed the state, so the main menu must not act on
    // the same input.
    if (gCommandState != kCommandMenu) return 1;
  }
  const int result = ButtonGroupUpdate(&gActionMenu);
  if (result == kButtonDecided && gActionMenu.decided != kActionSpecial) return StartEntry(gActionMenu.decided);
  // Pointing is enough to open the submenu; deciding on the special entry starts nothing by
  // itself, which is why it is left out above.
  if (!gSpecialMenuOpen && PointedEntry(&gActionMenu) == kActionSpecial &&
      !gActionMenuButtons[kActionSpecial].disabled) {
    const Unit* u = CurrentUnit();
    SpecialMenuInit(u && IsLeader(u) ? kSpecialLeader : kSpecialMember);
    gSpecialMenuOpen = 1;
  }
  return PointedUnitRange();
}

int PlayerCommand() {
  switch (gCommandState) {
    case kCommandNone: {
      Unit* u = CurrentUnit();
      return u ? AiStep(u) : EndOfAction();
    }
    case kCommandMenu:
      return ActionMenuStep();
    case kCommandMove:
      return MoveScreen(0);
    case kCommandAttack:
      return AttackScreen(0);
    case kCommandSkill:
      return SkillScreen(0);
    case kCommandItem:
      return ItemScreen(0);
    case kCommandWait:
      return WaitScreen(0);
    case kCommandJoint:
      return JointSpecialScreen(0);
    case kCommandOwnSpecial:
      return OwnSpecialScreen(0);
    case kCommandCover:
      return CoverScreen(0);
    case kCommandEnd:
      return EndScreen(0);
    case kCommandRestart:
      // Without a restart hook the state would have no way on, so the menu is opened again.
      return gCommandHooks.restartCommand ? gCommandHooks.restartCommand(0) : OpenActionList();
    default:
      return OpenActionList();
  }
}

// Returns 1 when a window used up this call, so that the commands under it do not see the same
// input; failure is reported apart, through failed. The system menu comes before the status window
// when both are open.
int BattleWindowsStep(int* failed) {
  *failed = 0;
  if (gSystemMenuOpen) {
    *failed = !BattleMenuStep(0);
    return 1;
  }
  if (gStatusWindowOpen) {
    *failed = !StatusWindowStep(0);
    return 1;
  }
  // In a command screen Escape takes the screen back a step instead.
  if (KeyIsReleased(kVkEscape) && gCommandState <= kCommandMenu) {
    *failed = !BattleMenuStep(1);
    return 1;
  }
  return 0;
}

int DrawButtonsFrom(ButtonGroup* group, TextureObject* texture) {
  static TextureObject* from = nullptr;
  // The callback is a lambda that captures nothing, so the texture reaches it through this static,
  // set anew before each group is drawn. Rectangles include their last pixel: 800 to 903 is 104
  // wide.
  from = texture;
  return ButtonGroupDrawEach(group, [](int32_t x, int32_t y, DibRect s) {
    return TextureObjectDrawPart(from, (float)x, (float)y, (float)s.left, (float)s.top, (float)(s.right - s.left + 1),
                                 (float)(s.bottom - s.top + 1), 0xFFFFFFFFu);
  });
}

int MouseOverCommandMenu() {
  if (gCommandState != kCommandMenu || gMenuHidden) return 0;
  return MouseOverGroup(&gActionMenu) || (gSpecialMenuOpen && MouseOverGroup(&gSpecialMenu));
}

int DrawActionMenu() {
  if (gMenuHidden) return 1;
  if (!DrawButtonsFrom(&gActionMenu, &gPartyBarTexture)) return 0;
  return !gSpecialMenuOpen || DrawButtonsFrom(&gSpecialMenu, &gPartyBarTexture);
}
