/*
 * Runs the command screens of a player's turn as small state machines. A call with start non-zero
 * marks the range or opens the window and sets gCommandState; later calls with 0 advance the
 * screen's global step one frame at a time. The usual path is to pick a cell, answer the
 * confirmation menu, pay the cost and start the action, then wait until gActionRunning drops and
 * the unit stands again. Most ways out lead to OpenActionList, so control returns to the command
 * menu, while waiting and ending go to EndOfAction. A screen returns 0 when a step fails.
 */
#include "battle/command_screens.h"

#include "base/game_rand.h"
#include "base/input.h"
#include "base/system_config.h"
#include "battle/ai_step.h"
#include "battle/battle_menu.h"
#include "battle/battle_message_box.h"
#include "battle/command_menu.h"
#include "battle/damage.h"
#include "battle/effect_instance.h"
#include "battle/grid_search.h"
#include "battle/map_cursor.h"
#include "battle/map_mesh.h"
#include "battle/move_range.h"
#include "battle/range_overlay.h"
#include "battle/sim_events.h"
#include "battle/sim_hooks.h"
#include "battle/sim_state.h"
#include "battle/skill_rules.h"
#include "battle/skill_table.h"
#include "battle/sp_effect.h"
#include "battle/target_range.h"
#include "battle/turn_order.h"
#include "battle/unit_action.h"
#include "battle/unit_move.h"
#include "battle/unit_status.h"
#include "platform/input.h"
#include "scenario/script_scene.h"
#include "sound/sound_play.h"
#include "sound/system_sound.h"
#include "strategy/battle_arithmetic.h"

// Each screen's current step. They are globals because a screen returns every frame and must find
// its place again on the next call; starting a screen resets its own step.
int32_t gMoveStep = 0, gAttackStep = 0, gSkillStep = 0, gItemStep = 0, gWaitStep = 0, gJointStep = 0,
        gOwnSpecialStep = 0;
// AP the pending command will take. MoveChoiceStep refreshes it for the route under the mouse, and
// ConfirmMenu stores it on opening so that AttackScreen can charge it once the answer is yes.
int32_t gActionCost = 0;
// The chest being opened and its trap number. A trap of 0 means none or disarmed, and MoveScreen
// relies on that to decide whether step 7 follows the item.
int32_t gChestSlot = 0, gChestTrap = 0;
int32_t gCutinAttack = 0, gCutinParam = 0, gCutinTick = 0;
// Party slots offered in the cover window. Button i stands for gCoverList[i], and only the first
// gCoverCount entries belong to the window now open.
int32_t gCoverList[6] = {}, gCoverCount = 0, gCoverChoice = 0;
ButtonGroup gConfirmMenu, gCoverMenu;

namespace {

constexpr int32_t kLastPartySlot = 6;
constexpr int32_t kChestFirstSlot = 7;

// Builds one table entry from its rectangle, four x/y picture positions and the neighbour indices,
// which are copied in the order given. The list must not be longer than the record's neighbour
// array, since nothing checks it.
ButtonRecord Button(int32_t x, int32_t y, int32_t w, int32_t h, const int32_t (&looks)[4][2],
                    std::initializer_list<int32_t> neighbours) {
  ButtonRecord b{};
  b.x = x, b.y = y, b.w = w, b.h = h;
  for (int k = 0; k < 4; ++k) b.look[k][0] = looks[k][0], b.look[k][1] = looks[k][1];
  int i = 0;
  for (int32_t n : neighbours) b.neighbour[i++] = n;
  return b;
}

Unit* Current() { return UnitInUse(gCurrentUnit); }

int Standing(const Unit* u) { return u->action == kUnitActionStand; }

const char kNoPlaceText[] = "\n移動可能な場所がありません！";
const char kChestText[] = "宝箱を開けますか？\n罠に引っかかるかもしれません…。\n※ＡＰ１消費します。";
const char kDisarmedText[] = "\n　　　罠を解除しました！　　　";
const char kTriggeredText[] = "\n　　　罠が発動しました！　　　";
const char kFoundText[] = "宝箱から\n『%s』を\n見つけました！";

// The confirmation menu said yes this frame (1), no or cancel (2), nothing yet (0).
int32_t ConfirmAnswer() {
  if (ConfirmMenu(0, 0) && gConfirmMenu.decided == 0) return 1;
  if (MenuCancelled(&gConfirmMenu, 1)) return 2;
  return 0;
}

// The range, area and level words of the unit's skill in use.
struct SkillShape {
  int32_t shape = 0, area = 0, range = 0, size = 0, apCost = 0;
};
// Gathers the targeting numbers from the skill's record and its level block. Without either, all
// fields stay 0; OwnSpecialScreen treats a shape of 0 as a failed start.
SkillShape ShapeOf(const Unit* u) {
  SkillShape out;
  const int32_t* R = SkillInUseRecord(u);
  const int32_t* b = SkillInUseBlock(u);
  if (!R || !b) return out;
  out.shape = R[kSkillTargetShape];
  out.area = R[kSkillArea];
  out.range = b[kLevelRange];
  out.size = b[kLevelAreaSize];
  out.apCost = R[kSkillApCost];
  return out;
}

// Marks the cells that may be aimed at, measured from the unit's own cell. MarkSkillArea instead
// shows what the skill covers once targetCell is set. Both read skillInUse, so it must be assigned
// first.
int MarkSkillRange(Unit* u) {
  const SkillShape s = ShapeOf(u);
  return TargetRangeShow(u->cellX, u->cellZ, u->side, s.shape, s.range, nullptr, 1);
}

int MarkSkillArea(Unit* u) {
  const SkillShape s = ShapeOf(u);
  return SkillAreaShow(u, s.area, s.size, nullptr, 1);
}

void AimAtOwnCell(Unit* u) {
  u->targetCell[0] = u->cellX;
  u->targetCell[1] = u->cellZ;
}

void CameraOn(const Unit* u) {
  CameraMoveTo(u->position[0], u->position[1], u->position[2]);
}

// Pays for the chest and settles its trap. objectCode packs both parts: 2015 gives trap 2 here and
// item 15 in MoveScreen's step 5. An untrapped chest goes straight to step 5; otherwise a roll on
// the unit's magic may clear the trap, and step 4 waits for the message box first.
int ChestOpenedStep(Unit* u) {
  Unit* chest = UnitInUse(gChestSlot);
  if (!chest) return OpenActionList();
  u->ap -= 1;
  gChestTrap = chest->objectCode / 1000;
  gScriptScene.V[253] = 0;
  const CellPoint cell = {chest->cellX, chest->cellZ};
  if (!EffectAdd(6, 1, &cell, 2.0f, 0, 0, nullptr, 0, 0, 0, 0, 0)) return 0;
  SoundBattleSePlay("SE_005", nullptr);
  if (gChestTrap == 0) {
    gMoveStep = 5;
    return 1;
  }
  if (GameChance(u->magic)) {
    gChestTrap = 0;
    SoundBattleSePlay("SE_001", nullptr);
    if (!OkBox(1, kDisarmedText)) return 0;
  } else {
    SoundBattleSePlay("SE_027", nullptr);
    if (!OkBox(1, kTriggeredText)) return 0;
  }
  gMoveStep = 4;
  return 1;
}

// Choosing the destination: the route under the mouse and its cost, a click starting the move.
int MoveChoiceStep(Unit* u) {
  // The range is marked anew each frame, before the mouse cell is tested and before MarkUnitRoute
  // adds the route. OverlayBuild comes after both, so it takes in the finished marks.
  if (!MarkMoveRange(u->cellX, u->cellZ, gSystemConfig.optionD, nullptr)) return 0;
  // A cell without mark 10 is not a destination. Hiding the cursor makes the rest of this frame
  // skip the route and the click.
  if (gMapCursor.visible && OverlayMarkAt(gMapCursor.cellX, gMapCursor.cellZ) != 10) gMapCursor.visible = 0;
  if (gMapCursor.visible) {
    FloodPath(gMapCursor.cellX, gMapCursor.cellZ);
    if (!UnitSetRoute(u, gFloodWork.path, (int32_t)gFloodWork.pathLength)) return 0;
    int32_t cost = MarkUnitRoute(u);
    // A curse makes the move dearer, but the cost never exceeds the AP left: route 3 plus curse 2
    // with 4 AP costs 4, so the unit can still go and ends with 0.
    if (UnitStatusActive(u, kStatusCurse)) cost += UnitStatusValueOf(u, kStatusCurse);
    if (cost > u->ap) cost = u->ap;
    gActionCost = cost;
    // The route's next node is asked for last, so that happens only on a click by a standing unit.
    // Without a node no AP is taken and the choice goes on.
    if (gMouse.leftReleased && Standing(u) && UnitNextRouteNode(u, &gMapObject)) {
      UnitSetAction(u, kUnitActionMove, nullptr);
      UnitVoice(u);
      u->ap -= cost;
      gFocusUnit = u->index;
      SoundDecisionPlay();
      gScriptScene.V[253] = gScriptScene.V[254] = 1;
      gMoveStep = 2;
      if (gCommandHooks.keepRestartPoint) gCommandHooks.keepRestartPoint();
    }
  }
  if (!OverlayBuild(&gMapObject)) return 0;
  // A click above has already set gMoveStep to 2, so Escape in the same frame cannot reopen the
  // menu over a move that is paid for and under way.
  if (gMoveStep == 1 && (KeyIsReleased(kVkEscape) || gRightClick)) return OpenActionList();
  return 1;
}

}  // namespace

// Yes, then no; ConfirmAnswer depends on this order. The buttons touch without a gap, and the
// lower one ends at 60 + 28 = 88, the height ConfirmMenu gives to PlaceMenu.
ButtonRecord gConfirmMenuButtons[2] = {
    Button(0, 32, 104, 28, {{800, 168}, {912, 168}, {800, 232}, {912, 232}}, {1, 1, -1, -1}),
    Button(0, 60, 104, 28, {{800, 196}, {912, 196}, {800, 260}, {912, 260}}, {0, 0, -1, -1}),
};

// Buttons 0 to 4 are the members, 5 accepts the choice and 6 closes the window. CoverScreen tests
// these indices directly, so the order must not change.
ButtonRecord gCoverButtons[7] = {
    Button(36, 63, 120, 104, {{864, 608}, {864, 712}, {864, 816}, {864, 920}}, {6, 1, 4, 1}),
    Button(164, 63, 120, 104, {{864, 608}, {864, 712}, {864, 816}, {864, 920}}, {0, 2, 0, 2}),
    Button(292, 63, 120, 104, {{864, 608}, {864, 712}, {864, 816}, {864, 920}}, {1, 3, 1, 3}),
    Button(419, 63, 120, 104, {{864, 608}, {864, 712}, {864, 816}, {864, 920}}, {2, 4, 2, 4}),
    Button(548, 63, 120, 104, {{864, 608}, {864, 712}, {864, 816}, {864, 920}}, {3, 5, 3, 0}),
    Button(279, 214, 64, 28, {{704, 768}, {704, 796}, {704, 824}, {704, 852}}, {4, 6, 6, 6}),
    Button(359, 214, 64, 28, {{768, 769}, {768, 796}, {768, 824}, {768, 852}}, {5, 0, 5, 5}),
};

// A target needs a press and a release on the same cell. The press keeps the cell in
// gSelectCursor; releasing elsewhere, or pressing outside the cells marked 9, chooses nothing.
// targetCell is written only when kChoiceChosen is returned.
int32_t TargetChoiceStep(Unit* unit) {
  if (gMapCursor.visible && OverlayMarkAt(gMapCursor.cellX, gMapCursor.cellZ) != 9) gMapCursor.visible = 0;
  if (gMouse.leftPressed) {
    gSelectCursor.visible = gMapCursor.visible;
    if (gMapCursor.visible) CursorSetCell(&gSelectCursor, {gMapCursor.cellX, gMapCursor.cellZ}, &gMapObject);
    return kChoiceWaiting;
  }
  if (gMouse.leftReleased && gSelectCursor.visible && gMapCursor.visible && gSelectCursor.cellX == gMapCursor.cellX &&
      gSelectCursor.cellZ == gMapCursor.cellZ) {
    unit->targetCell[0] = gMapCursor.cellX;
    unit->targetCell[1] = gMapCursor.cellZ;
    return kChoiceChosen;
  }
  if (KeyIsReleased(kVkEscape) || gRightClick) return kChoiceCancelled;
  return kChoiceWaiting;
}

// With open set, places the menu and stores the cost; otherwise updates it and returns 1 once any
// button is decided. The caller must read gConfirmMenu.decided to tell yes from no.
int ConfirmMenu(int32_t open, int32_t cost) {
  if (open) {
    gActionCost = cost;
    int32_t x, y;
    // The offset puts the mouse on the middle of the yes button, at x = 104 / 2 = 52 and y = 32 +
    // 28 / 2 = 46, unless PlaceMenu has to shift the window.
    PlaceMenu(&x, &y, -52, -46, 104, 88);
    ButtonGroupInit(&gConfirmMenu, gConfirmMenuButtons, 2, x, y);
    ButtonGroupEnableSound(&gConfirmMenu);
    return 1;
  }
  if (ButtonGroupUpdate(&gConfirmMenu) != kButtonDecided) return 0;
  if (gConfirmMenu.decided == 0) gScriptScene.V[253] = gScriptScene.V[254] = 0;
  return 1;
}

// Looks for an object on the unit's own cell and settles on the first one found; an objectCode of
// 0 there means there is nothing to open. With less than 1 AP the search is skipped, because
// opening costs 1.
int ChestCheck(const Unit* unit, int32_t* slot) {
  *slot = 0;
  if (unit->ap < 1) return 0;
  for (int32_t i = kChestFirstSlot; i < gUnits.count; ++i) {
    const Unit* c = UnitInUse(i);
    if (!c || c->side != kSideObject || c->cellX != unit->cellX || c->cellZ != unit->cellZ) continue;
    *slot = c->index;
    return c->objectCode != 0;
  }
  return 0;
}

// Steps: 0 no reachable cell, 1 choosing, 2 walking, 3 asking about a chest, 4 trap message, 5
// giving the item, 6 closing its message, 7 trap damage. A move without a chest ends at step 2.
int MoveScreen(int32_t start) {
  Unit* u = Current();
  if (!u) return OpenActionList();
  if (start) {
    int32_t count = 0;
    // MoveFill must succeed first. Its flood is kept for the whole choice, and MoveChoiceStep
    // takes each route from it with FloodPath.
    if (!MoveFill(u->cellX, u->cellZ, MoveRange(u), u->side) || !OverlayReset(gMapObject.width, gMapObject.height) ||
        !MarkMoveRange(u->cellX, u->cellZ, gSystemConfig.optionD, &count))
      return 0;
    gSelectCursor.visible = 0;
    gCommandState = kCommandMove;
    gMoveStep = 1;
    if (count == 0) {
      gMoveStep = 0;
      return OkBox(1, kNoPlaceText);
    }
    return 1;
  }
  switch (gMoveStep) {
    case 0:
      return OkBox(0, nullptr) ? OpenActionList() : 1;
    case 1:
      return MoveChoiceStep(u);
    case 2: {
      // Waits for the walk to finish, since the chest test compares the unit's final cell.
      if (!Standing(u)) return 1;
      if (!ChestCheck(u, &gChestSlot)) return OpenActionList();
      gMoveStep = 3;
      return YesNoBox(1, kChestText);
    }
    case 3:
      if (!YesNoBox(0, nullptr)) return 1;
      return gBoxAnswer != 0 ? OpenActionList() : ChestOpenedStep(u);
    case 4:
      if (OkBox(0, nullptr)) gMoveStep = 5;
      return 1;
    case 5: {
      const Unit* chest = UnitInUse(gChestSlot);
      const int32_t* record = nullptr;
      // The last three digits are the item. If the chest's slot is no longer in use, the item is
      // 0.
      const int32_t item = chest ? chest->objectCode % 1000 : 0;
      AddGetItem(item);
      char text[160];
      std::snprintf(text, sizeof text, kFoundText,
                    GetWeaponRecord(item, &record, nullptr, nullptr) ? WeaponName(record) : "");
      gMoveStep = 6;
      return OkBox(1, text);
    }
    case 6: {
      if (!OkBox(0, nullptr)) return 1;
      Unit* chest = UnitInUse(gChestSlot);
      if (chest) {
        chest->lastAttacker = u->index;
        // The opened chest leaves the battle as a defeated unit credited to the opener. Its index
        // is cleared only after the event has been pushed.
        SimEventPush(kSimEventDefeated, chest, 0);
        chest->index = 0;
      }
      if (!gChestTrap) return OpenActionList();
      gMoveStep = 7;
      return 1;
    }
    case 7: {
      // The trap takes three tenths of current HP, rounded down but at least 1: 45 HP loses 13,
      // and 3 HP loses 1 instead of 0.
      int32_t damage = u->hp * 3 / 10;
      if (damage < 1) damage = 1;
      ChestTrap(u, gChestTrap);
      if (!ApplyDamage(u, damage, nullptr, 2, 1)) return 0;
      return OpenActionList();
    }
    default:
      return OpenActionList();
  }
}

// Steps: 0 choosing the target, 1 confirming, 2 the attack running, 3 a counterattack running.
// Cancelling the confirmation starts the screen again, which marks the range anew and returns to
// step 0.
int AttackScreen(int32_t start) {
  Unit* u = Current();
  if (!u) return OpenActionList();
  if (start) {
    if (!TargetRangeShow(u->cellX, u->cellZ, u->side, u->targetShape, u->attackRange, nullptr, 1)) return 0;
    gCommandState = kCommandAttack;
    gAttackStep = 0;
    return 1;
  }
  switch (gAttackStep) {
    case 0: {
      const int32_t choice = TargetChoiceStep(u);
      if (choice == kChoiceCancelled) return OpenActionList();
      if (choice == kChoiceChosen) {
        gAttackStep = 1;
        return ConfirmMenu(1, u->attackCost);
      }
      return 1;
    }
    case 1: {
      const int32_t answer = ConfirmAnswer();
      if (answer == 2) return AttackScreen(1);
      if (answer != 1) return 1;
      u->ap -= gActionCost;
      OverlayClear();
      const CellPoint cell = {u->targetCell[0], u->targetCell[1]};
      UnitSetAction(u, kUnitActionAttack, &cell);
      UnitVoice(u);
      // Set as the attack starts, so step 2 holds until this flag has dropped and the unit stands
      // again. Only then may the counterattack begin.
      gActionRunning = 1;
      gAttackStep = 2;
      return 1;
    }
    case 2: {
      if (gActionRunning || !Standing(u)) return 1;
      int32_t running = 0;
      // This first call, with 1, tries to start the answer of whoever is on the target cell. When
      // running comes back 0 there is no counter to wait for; otherwise step 3 keeps calling with
      // 0 until it ends.
      if (!CounterAttack(UnitAtCell(u->targetCell[0], u->targetCell[1]), u, &running, 1)) return 0;
      if (!running) return OpenActionList();
      gAttackStep = 3;
      return 1;
    }
    case 3: {
      int32_t running = 0;
      if (!CounterAttack(nullptr, nullptr, &running, 0)) return 0;
      return running ? 1 : OpenActionList();
    }
    default:
      return OpenActionList();
  }
}

// Charges AP and SP and starts the skill animation. The caller must already have set skillInUse
// and targetCell, and must have checked the costs, since nothing here stops AP or SP from going
// below 0.
int StartSkill(Unit* unit) {
  const int32_t* R = SkillInUseRecord(unit);
  if (!R) return 0;
  gFocusUnit = 0;
  unit->ap -= R[kSkillApCost];
  unit->sp -= R[kSkillSpCost];
  gActionRunning = 1;
  UnitSetAction(unit, kUnitActionSkill, nullptr);
  AddResultSpUsed(unit->index, R[kSkillSpCost]);
  // A skill aimed at the unit's own cell leaves its facing alone, because a cell gives no
  // direction to itself.
  if (unit->cellX != unit->targetCell[0] || unit->cellZ != unit->targetCell[1])
    unit->direction = Direction8From(unit->cellX, unit->cellZ, unit->targetCell[0], unit->targetCell[1]);
  // With word 10 at 0 the unit goes straight to the word 11 animation, with no voice, sound or
  // starting effect. Otherwise word 10 is played first along with those.
  if (!R[kSkillWord10]) {
    UnitSetAnimation(unit, R[kSkillWord11]);
    return 1;
  }
  UnitSetAnimation(unit, R[kSkillWord10]);
  UnitVoice(unit);
  SoundBattleSePlay(SkillText(gSkillTable.At(unit->skillInUse % 1000), kSkillText13), nullptr);
  const int32_t user = R[kSkillUser];
  if (user == kSkillUserKeywordBase) return 1;
  const CellPoint cell = {unit->cellX, unit->cellZ};
  return EffectAdd(EffectCodeGroup(user), EffectCodeNumber(user), &cell, 2.0f, unit->index, 0, nullptr, 0, 0, 0, 0, 0);
}

// Starts the item action and charges the cost the caller passes in. Which item it is and where it
// goes must be settled beforehand; only targetCell is read here, for the facing.
int UseItem(Unit* unit, int32_t cost) {
  gFocusUnit = 0;
  unit->ap -= cost;
  gActionRunning = 1;
  UnitSetAction(unit, kUnitActionItem, nullptr);
  if (unit->cellX != unit->targetCell[0] || unit->cellZ != unit->targetCell[1])
    unit->direction = Direction8From(unit->cellX, unit->cellZ, unit->targetCell[0], unit->targetCell[1]);
  UnitSetAnimation(unit, 5);
  return 1;
}

// Captures the battle picture as the cut-in's background, then sets gCutinRunning for the caller
// to wait on. gSpecialInProgress stays set after the cut-in; the calling screen clears it when the
// skill has finished.
int StartCutin(int32_t attack, int32_t param) {
  gFocusUnit = 0;
  gSpecialInProgress = 1;
  // The range mesh goes before the battle is drawn, so the marks do not end up in the captured
  // background.
  OverlayReleaseMesh();
  if (!gSimHooks.drawBattleOnce || !gSimHooks.drawBattleOnce(0)) return 0;
  if (!CutinBackgroundCapture()) return 0;
  gCutinAttack = attack;
  gCutinParam = param;
  gCutinTick = 0;
  gCutinRunning = 1;
  return 1;
}

int WaitScreen(int32_t start) {
  Unit* u = Current();
  if (!u) return OpenActionList();
  if (start) {
    gCommandState = kCommandWait;
    gWaitStep = 0;
    return ConfirmMenu(1, 0);
  }
  if (gWaitStep == 0) {
    const int32_t answer = ConfirmAnswer();
    if (answer == 2) return OpenActionList();
    if (answer != 1) return 1;
    UnitSetAction(u, kUnitActionWait, nullptr);
    UnitVoice(u);
    const CellPoint cell = {u->cellX, u->cellZ};
    if (!EffectAdd(6, 8, &cell, 2.0f, 0, 0, nullptr, 0, 0, 0, 0, 0)) return 0;
    // Waiting gives up all remaining AP. The turn passes on only on a later frame, when the unit
    // stands again after its wait action.
    u->ap = 0;
    u->waited = 1;
    gWaitStep = 1;
    return 1;
  }
  return Standing(u) ? EndOfAction() : 1;
}

int JointSpecialScreen(int32_t start) {
  Unit* u = Current();
  if (!u) return OpenActionList();
  if (start) {
    // The joint special is centred on the user, so no cell is chosen. The aim and skillInUse must
    // be set before MarkSkillArea, which works from both.
    AimAtOwnCell(u);
    u->skillInUse = u->special[0];
    if (!MarkSkillArea(u)) return 0;
    gJointStep = 0;
    gCommandState = kCommandJoint;
    return ConfirmMenu(1, 0);
  }
  switch (gJointStep) {
    case 0: {
      const int32_t answer = ConfirmAnswer();
      if (answer == 2) {
        OverlayClear();
        return OpenActionList();
      }
      if (answer != 1) return 1;
      u->gauge = 0;
      CameraOn(u);
      gJointStep = 1;
      // special[1] packs two cut-in numbers: 12034 gives attack 12034 / 1000 % 10 = 2 and param
      // 12034 % 1000 = 34. OwnSpecialScreen splits special[3] the same way.
      return StartCutin(u->special[1] / 1000 % 10, u->special[1] % 1000);
    }
    case 1:
      if (gCutinRunning) return 1;
      // The skill starts only after the cut-in has ended. The gauge was emptied on yes, while
      // StartSkill takes the record's AP and SP costs here.
      if (!StartSkill(u)) return 0;
      OverlayReleaseMesh();
      gJointStep = 2;
      return 1;
    default:
      if (gActionRunning || !Standing(u)) return 1;
      gSpecialInProgress = 0;
      return OpenActionList();
  }
}

// Like the joint special, but with a cell to choose first. Steps: 0 choosing, 1 confirming with
// the area shown, 2 cut-in, 3 the skill running.
int OwnSpecialScreen(int32_t start) {
  Unit* u = Current();
  if (!u) return OpenActionList();
  if (start) {
    AimAtOwnCell(u);
    u->skillInUse = u->special[2];
    if (ShapeOf(u).shape == 0 || !MarkSkillRange(u)) return 0;
    gOwnSpecialStep = 0;
    gCommandState = kCommandOwnSpecial;
    return 1;
  }
  switch (gOwnSpecialStep) {
    case 0: {
      const int32_t choice = TargetChoiceStep(u);
      if (choice == kChoiceCancelled) {
        OverlayClear();
        return OpenActionList();
      }
      if (choice != kChoiceChosen) return 1;
      if (!MarkSkillArea(u)) return 0;
      gOwnSpecialStep = 1;
      return ConfirmMenu(1, 0);
    }
    case 1: {
      const int32_t answer = ConfirmAnswer();
      if (answer == 0) return 1;
      // A no and a yes on a cell without a unit are handled alike: the range is marked again and
      // the choice resumes with the gauge untouched.
      const Unit* target = answer == 1 ? UnitAtCell(u->targetCell[0], u->targetCell[1]) : nullptr;
      if (!target) {
        gOwnSpecialStep = 0;
        return MarkSkillRange(u);
      }
      u->gauge = 0;
      CameraOn(target);
      gOwnSpecialStep = 2;
      return StartCutin(u->special[3] / 1000 % 10, u->special[3] % 1000);
    }
    case 2:
      if (gCutinRunning) return 1;
      if (!StartSkill(u)) return 0;
      OverlayReleaseMesh();
      gOwnSpecialStep = 3;
      return 1;
    default:
      if (gActionRunning || !Standing(u)) return 1;
      gSpecialInProgress = 0;
      return OpenActionList();
  }
}

int CoverWindowOpen() {
  if (!MenuPartTextureLoad()) return 0;
  CoverTextFont();
  gCoverCount = 0;
  gCoverChoice = 0;
  ButtonGroupInit(&gCoverMenu, gCoverButtons, 7, 49, 173);
  ButtonGroupEnableSound(&gCoverMenu);
  // Offers living members of slots 1 to 6 that have flag 1 and neither flag 2 nor flag 4, at most
  // five. Unused buttons are hidden.
  for (int32_t slot = 1; slot <= kLastPartySlot && gCoverCount < 5; ++slot) {
    const Unit* m = UnitInUse(slot);
    if (m && m->hp >= 1 && (m->flags & 1) && !(m->flags & 6)) gCoverList[gCoverCount++] = slot;
  }
  for (int32_t i = gCoverCount; i < 5; ++i) ButtonGroupSetHidden(&gCoverMenu, i, 1);
  // The disabled button is the selected one, so the window opens with member 0 chosen, matching
  // gCoverChoice.
  ButtonGroupSetDisabled(&gCoverMenu, 0, 1);
  return 1;
}

int CoverScreen(int32_t start) {
  if (start) {
    if (!CoverWindowOpen()) return 0;
    gCommandState = kCommandCover;
    return 1;
  }
  if (ButtonGroupUpdate(&gCoverMenu) == kButtonDecided) {
    const int32_t k = gCoverMenu.decided;
    if (k >= 0 && k < 5) {
      gCoverChoice = k;
      for (int32_t i = 0; i < 5; ++i) ButtonGroupSetDisabled(&gCoverMenu, i, i == k);
      return 1;
    }
    // With an empty list this button does nothing, as gCoverList would hold no valid choice.
    if (k == 5 && gCoverCount > 0) {
      for (int32_t slot = 1; slot <= kLastPartySlot; ++slot) {
        Unit* m = UnitInUse(slot);
        // Whoever holds flag 2 loses it and gets flag 4, so flags 3 become 5. CoverWindowOpen then
        // no longer offers that member while flag 4 stays set.
        if (m && (m->flags & 2)) m->flags = (m->flags & ~2) | 4;
      }
      Unit* chosen = UnitInUse(gCoverList[gCoverChoice]);
      const Unit* leader = UnitInUse(1);
      if (chosen) {
        // Listed members had flag 2 clear, so this toggle sets it: 1 becomes 3. The loop above
        // must run first, or it would strip the new choice too.
        chosen->flags ^= 2;
        if (!EffectAtCell(chosen->cellX, chosen->cellZ, 6014, 2.0f)) return 0;
      }
      if (leader && !EffectAtCell(leader->cellX, leader->cellZ, 6014, 2.0f)) return 0;
      SoundBattleSePlay("SE_101", nullptr);
      return OpenActionList();
    }
  }
  if (MenuCancelled(&gCoverMenu, 6)) return OpenActionList();
  return 1;
}

// Asks for confirmation only while the unit still has AP to lose; with none left, or no current
// unit, the action ends at once without a menu.
int EndScreen(int32_t start) {
  if (start) {
    const Unit* u = Current();
    if (!u || u->ap <= 0) return EndOfAction();
    gCommandState = kCommandEnd;
    return ConfirmMenu(1, 0);
  }
  const int32_t answer = ConfirmAnswer();
  if (answer == 1) return EndOfAction();
  if (answer == 2) return OpenActionList();
  return 1;
}

// Tells whether the running screen is at the step where a map cell is picked. The step numbers
// differ by screen, so renumbering one means changing it here too. Screens that take no cell give
// 0.
int CommandWaitsForCell() {
  switch (gCommandState) {
    case kCommandMove:
      return gMoveStep == 1;
    case kCommandAttack:
      return gAttackStep == 0;
    case kCommandSkill:
      return gSkillStep == 1;
    case kCommandItem:
      return gItemStep == 1;
    case kCommandOwnSpecial:
      return gOwnSpecialStep == 0;
    default:
      return 0;
  }
}
