// The player's command menu (the eight actions offered next to the mouse when a party unit begins
// its turn), the special submenu over its sixth entry, which entries a unit may use, the placing
// of the battle's small windows around the mouse, and the cancel test every battle window shares.
#pragma once
#include <cstdint>

#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/unit.h"
#include "graphics/d3d/texture_object.h"
#include "graphics/gdi/button_group.h"

enum ActionEntry : int32_t {
  kActionMove = 0,
  kActionAttack = 1,
  kActionSkill = 2,
  kActionItem = 3,
  kActionWait = 4,
  kActionSpecial = 5,
  kActionRestart = 6,
  kActionEnd = 7,
  kActionEntries = 8,
};

// Command states of the player's turn: 1 the command menu, 2..10 the command screens, 11 restart.
enum CommandState : int32_t {
  kCommandNone = 0,
  kCommandMenu = 1,
  kCommandMove = 2,
  kCommandAttack = 3,
  kCommandSkill = 4,
  kCommandItem = 5,
  kCommandWait = 6,
  kCommandJoint = 7,
  kCommandOwnSpecial = 8,
  kCommandCover = 9,
  kCommandEnd = 10,
  kCommandRestart = 11,
};

extern ButtonGroup gActionMenu, gSpecialMenu;
extern uint32_t gMenuHidden;       // the space key hides the command menu
extern uint32_t gSpecialMenuOpen;  // the special submenu shows over entry 5
extern int32_t gMenuX, gMenuY;     // the command menu's origin; both 0 until it is first placed
// The area the command menu and its special submenu take from its origin.
constexpr int32_t kMenuAreaWidth = 208, kMenuAreaHeight = 252;
extern int32_t gBoxAnswer;         // the yes/no box's answer: 0 yes, 1 no

// The special submenu's layout: the leader's two buttons or everyone else's three.
enum SpecialMenuKind : int32_t { kSpecialLeader = 0, kSpecialMember = 1 };

// Cells the unit may move, its own cell counted; 0 when it is bound or immobile.
int32_t MoveRange(const Unit* unit);
int CanUseSkill();
int CanUseItem();
int CanUseOwnSpecial();
int CanUseJointSpecial();
int CanUseCover();
// Which of the eight entries the unit cannot use now (1 = disabled), as the menu shows them.
void ActionMenuDisabled(const Unit* unit, int32_t disabled[kActionEntries]);

// Opens the command menu for the current unit, or hands a unit the player does not command now to
// the computer. 1.
int OpenActionList();

// The w x h window near the mouse: mouse + (dx, dy), kept on the screen and off the round panel,
// the radar and the party bar, never above y = 80.
void PlaceMenu(int32_t* x, int32_t* y, int32_t dx, int32_t dy, int32_t w, int32_t h);
// The same rules for a window wanted at (px, py).
void PlaceMenuAt(int32_t* x, int32_t* y, int32_t px, int32_t py, int32_t w, int32_t h);

// 1 when the group's decision was closeButton (-1 none), or Escape was released or the right
// button clicked this frame; those two are then used up and the group's cancel sound plays.
int MenuCancelled(ButtonGroup* group, int32_t closeButton);

// The item or weapon record of code (mod 1000), its AP cost (word 51) and element (word 22); any
// output may be null. 0 when the code names no record.
int GetWeaponRecord(int32_t code, const int32_t** record, int32_t* value51, int32_t* value22);
// The name at the head of an item or weapon record.
inline const char* WeaponName(const int32_t* record) { return reinterpret_cast<const char*>(record); }

// One frame of the command menu (command state 1).
int ActionMenuStep();
// This frame of the player's turn: the command menu or the running command screen.
int PlayerCommand();
// The battle frame's part of the player's windows: the system menu and the status window while
// they are open (they hold the battle), Escape opening the system menu and a click on a party bar
// face opening the status window. 1 when a window holds the battle this frame.
int BattleWindowsStep(int* failed);
// 1 while the command menu shows and the mouse is on one of its buttons or its submenu's: what lies
// under the menu on the screen is not pointed at then.
int MouseOverCommandMenu();
// The command menu's and the special submenu's buttons.
int DrawActionMenu();
// Draws a group's shown buttons from the texture's pictures.
int DrawButtonsFrom(ButtonGroup* group, TextureObject* texture);

// What the command menu needs from the battle's snapshot and suspend file. Empty entries: the restart
// entry does nothing, no restart point is kept and suspending fails.
struct CommandHooks {
  int (*restartCommand)(int32_t start);  // the restart entry: 1 starts it, 0 runs it
  void (*keepRestartPoint)();            // copies the current snapshot over the restart point
  int (*suspendWrite)();                 // the battle written to the suspend file
};
extern CommandHooks gCommandHooks;

// The button tables (for the hit tests).
extern ButtonRecord gActionMenuButtons[kActionEntries];
// Sets up the special submenu's buttons for its kind at the command menu's origin.
void SpecialMenuInit(int32_t kind);
