// The battle system menu: back to the title, load, suspend, configuration, the victory condition
// and close, with the questions and notices it asks on the way.
#pragma once
#include <cstdint>

#include "battle/sim_draw.h"
#include "graphics/d3d/texture_object.h"
#include "graphics/gdi/button_group.h"
#include "graphics/gdi/dib_surface.h"

extern ButtonGroup gBattleMenu;
extern int32_t gSystemMenuState;        // 0 opening, 1 choosing, 2 back-to-title question, 3 suspend
                                        // question, 4 the victory condition
extern TextureObject gMenuPartTexture;  // "SYSTEM\SIMULATION_MENU_PART.tga", shared with the cover window

enum BattleMenuButton : int32_t {
  kMenuTitle = 0,
  kMenuLoad = 1,
  kMenuSuspend = 2,
  kMenuConfig = 3,
  kMenuVictory = 4,
  kMenuClose = 5,
  kBattleMenuButtons = 6,
};
extern ButtonRecord gBattleMenuButtons[kBattleMenuButtons];

// The menu picture, loaded once; 0 when it is missing.
int MenuPartTextureLoad();
// open 1: opens the menu; open 0: one frame of it. 0 when a picture or the suspend write fails.
int BattleMenuStep(int32_t open);
int DrawBattleMenu();
