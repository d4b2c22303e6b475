// The command screens behind the command menu's entries: move (with treasure chests), attack,
// skill, item, wait, the joint and own special attacks, cover and end of turn; their shared target
// choice and confirmation menu, the start of a skill, an item and a special attack's cut-in, and
// the drawing of each screen's interface. Each returns 1, or 0 when a picture, a range or an
// effect cannot be made (the battle frame then fails).
#pragma once
#include <cstdint>

#include "battle/battle_frame.h"
#include "battle/sim_draw.h"
#include "battle/unit.h"
#include "graphics/d3d/texture_object.h"
#include "graphics/gdi/button_group.h"

extern int32_t gMoveStep, gAttackStep, gSkillStep, gItemStep, gWaitStep, gJointStep, gOwnSpecialStep;
extern int32_t gActionCost;
extern int32_t gChestSlot, gChestTrap;
extern int32_t gSkillPage, gShownSkill, gSkillPanelX, gSkillPanelY;
extern int32_t gItemSlot, gItemCode, gItemCost;
extern int32_t gCoverList[6], gCoverCount, gCoverChoice;
extern int32_t gCutinAttack, gCutinParam, gCutinTick;
extern ButtonGroup gConfirmMenu, gSkillMenu, gItemMenu, gCoverMenu;
extern ButtonRecord gConfirmMenuButtons[2], gSkillButtons[8], gItemButtons[3], gCoverButtons[7];
// The skill and item windows' textures, made each time their screen opens.
extern TextureObject gSkillWindowTexture, gSkillInfoTexture, gItemWindowTexture;

int MoveScreen(int32_t start);
int AttackScreen(int32_t start);
int SkillScreen(int32_t start);
int ItemScreen(int32_t start);
int WaitScreen(int32_t start);
int JointSpecialScreen(int32_t start);
int OwnSpecialScreen(int32_t start);
int CoverScreen(int32_t start);
int EndScreen(int32_t start);

// open 1: shows the menu with the cost (0 hides the cost panel); open 0: 1 in the frame it was
// decided (gConfirmMenu.decided 0 yes, 1 no).
int ConfirmMenu(int32_t open, int32_t cost);
// A chest on the unit's cell: its slot, 1 when it holds something.
int ChestCheck(const Unit* unit, int32_t* slot);
int StartSkill(Unit* unit);
int UseItem(Unit* unit, int32_t cost);
int StartCutin(int32_t attack, int32_t param);
int SkillListBuild();
int SkillUsable(const Unit* unit, int32_t skill);
int SkillDescription();
int ItemMenu(int32_t open);
int CoverWindowOpen();
int DrawCommandScreen();
// 1 while a command screen waits for the player to point at a cell.
int CommandWaitsForCell();

// Target choice results.
enum TargetChoice : int32_t { kChoiceWaiting = 0, kChoiceChosen = 1, kChoiceCancelled = 2 };
// One frame of choosing a target cell (marked 9) with a press and release on the same cell.
int32_t TargetChoiceStep(Unit* unit);

// The cover window's text texture takes its font, 13 high and weight 900.
void CoverTextFont();
int DrawSkillWindow();
int DrawItemWindow();
