/*
 * Runs the battle's system menu as a state machine on gSystemMenuState, which the step and the
 * drawing both switch on. One call of BattleMenuStep with open set resets the state and builds the
 * buttons; each later call runs one frame, until closing clears gSystemMenuOpen. Questions and
 * notices take over as states of their own, polled through the shared message boxes, and lead back
 * to the choosing state or out to the title.
 */
#include "battle/battle_menu.h"

#include "base/error_message.h"
#include "base/input.h"
#include "battle/battle_message_box.h"
#include "battle/command_menu.h"
#include "battle/sim_file.h"
#include "battle/sim_hooks.h"
#include "battle/sim_state.h"
#include "battle/unit_loop_sound.h"
#include "platform/input.h"
#include "scenario/config_mode.h"
#include "scenario/game_mode.h"
#include "scenario/record_modes.h"
#include "scenario/title_mode.h"
#include "sound/system_sound.h"
#include "strategy/battle_arithmetic.h"

ButtonGroup gBattleMenu;
int32_t gSystemMenuState = 0;
TextureObject gMenuPartTexture;

namespace {

constexpr int32_t kMenuX = 276, kMenuY = 116, kPanelW = 248, kPanelH = 368;

// Button 3, for example, lies at y 33 + 51 * 3 = 186 and takes its looks from x 392, y 192, 240,
// 288 and 336 of the picture. Up and down wrap round, so up from button 0 gives 5.
ButtonRecord MenuButton(int32_t i) {
  ButtonRecord b{};
  b.x = 52, b.y = 33 + 51 * i, b.w = 144, b.h = 48;
  const int32_t sx = i % 2 == 0 ? 248 : 392, sy = 192 * (i / 2);
  for (int k = 0; k < 4; ++k) b.look[k][0] = sx, b.look[k][1] = sy + 48 * k;
  b.neighbour[kButtonUp] = (i + kBattleMenuButtons - 1) % kBattleMenuButtons;
  b.neighbour[kButtonDown] = (i + 1) % kBattleMenuButtons;
  b.neighbour[kButtonLeft] = b.neighbour[kButtonRight] = -1;
  return b;
}

int LeaveForTitle(int suspend) {
  // A suspendWrite hook that is not set counts as a failed write. The write comes before the
  // battle is released, while its state still exists.
  if (suspend && !(gCommandHooks.suspendWrite && gCommandHooks.suspendWrite())) {
    // Nothing of the battle would be kept: the player is told and it goes on from the menu.
    ErrorMessage("ERROR", "中断データの保存に失敗しました。\nＨＤＤの残り容量などをご確認ください。");
    gSystemMenuState = 1;
    return 1;
  }
  UnitLoopSoundsStop();
  if (gSimHooks.releaseBattle) gSimHooks.releaseBattle();
  return TitleMode(1);
}

}  // namespace

ButtonRecord gBattleMenuButtons[kBattleMenuButtons] = {MenuButton(0), MenuButton(1), MenuButton(2),
                                                       MenuButton(3), MenuButton(4), MenuButton(5)};

int MenuPartTextureLoad() {
  return gMenuPartTexture.texture || SimTextureLoad(&gMenuPartTexture, "SYSTEM\\SIMULATION_MENU_PART.tga", 0);
}

int BattleMenuStep(int32_t open) {
  if (open) {
    gSystemMenuOpen = 1;
    gSystemMenuState = 0;
  }
  switch (gSystemMenuState) {
    // Opening runs this in the same call, so the buttons are ready before the first choosing
    // frame.
    case 0:
      SoundMenuPlay();
      if (!MenuPartTextureLoad()) return 0;
      ButtonGroupInit(&gBattleMenu, gBattleMenuButtons, kBattleMenuButtons, kMenuX, kMenuY);
      ButtonGroupEnableSound(&gBattleMenu);
      // An Escape that is down at this moment is marked as held, so the same press is not taken as
      // a new one by the menu.
      if (KeyIsDownNow(kVkEscape)) KeySetState(kVkEscape, kKeyHeld);
      ButtonGroupSetDisabled(&gBattleMenu, kMenuLoad, gUsedSlotCount == 0);
      gSystemMenuState = 1;
      return 1;
    case 1: {
      if (ButtonGroupUpdate(&gBattleMenu) == kButtonDecided) {
        switch (gBattleMenu.decided) {
          case kMenuTitle:
            gSystemMenuState = 2;
            return YesNoBox(1, "\n 　　タイトルに戻ります。　　 ");
          case kMenuLoad:
            // Back to the opening state, so that the next step rebuilds the menu and checks the
            // used slots again.
            gSystemMenuState = 0;
            return LoadMode(1);
          case kMenuSuspend:
            gSystemMenuState = 3;
            return YesNoBox(1, "戦闘を中断します。\nよろしいですか？");
          case kMenuConfig:
            return ConfigMode(1);
          case kMenuVictory: {
            const char* text = GetMessageConditionVictory(gSimMapNumber);
            gSystemMenuState = 4;
            return OkBox(1, text ? text : "");
          }
          // Close has no case here; its index goes to MenuCancelled after the switch.
          default:
            break;
        }
      }
      if (MenuCancelled(&gBattleMenu, kMenuClose)) gSystemMenuOpen = 0;
      return 1;
    }
    case 2:
    case 3:
      // Nonzero only in the frame a button is decided. Answer 0 leaves the battle, writing the
      // suspend data first in state 3; the other answer or a cancel returns to the menu.
      if (YesNoBox(0, nullptr)) {
        if (gBoxAnswer == 0) return LeaveForTitle(gSystemMenuState == 3);
        gSystemMenuState = 1;
      } else if (MenuCancelled(&gYesNoBox, -1)) {
        gSystemMenuState = 1;
      }
      return 1;
    case 4:
      if (OkBox(0, nullptr)) gSystemMenuState = 1;
      return 1;
    default:
      gSystemMenuState = 1;
      return 1;
  }
}

// In the opening state nothing is drawn and 1 is returned, since the picture may not be loaded
// yet.
int DrawBattleMenu() {
  switch (gSystemMenuState) {
    case 1:
      return TextureObjectDrawPart(&gMenuPartTexture, kMenuX, kMenuY, 0, 0, kPanelW, kPanelH, 0xFFFFFFFFu) &&
             DrawButtonsFrom(&gBattleMenu, &gMenuPartTexture);
    case 2:
    case 3:
      return DrawYesNoBox();
    case 4:
      return DrawOkBox();
    default:
      return 1;
  }
}
