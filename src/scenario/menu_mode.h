// The system menu (game mode 6): back to title, load, save, configuration and close over a darkened
// copy of the scene, opened from the scene player, the scene replay's screens and the strategy
// screens.
#pragma once
#include <cstdint>

#include "graphics/gdi/button_group.h"

// The menu's buttons, in group order.
enum MenuButton : int32_t { kMenuBackToTitle, kMenuLoad, kMenuSave, kMenuConfig, kMenuClose, kMenuButtonCount };

// 0 opening, 1 running, 2 the first frame after the save screen returned.
enum MenuState : int32_t { kMenuOpening = 0, kMenuRunning = 1, kMenuAfterSave = 2 };

extern int32_t gMenuState;
extern int32_t gMenuKeepScreen;  // the menu opened over a strategy screen: its picture is kept as is
extern ButtonGroup gMenuGroup;
extern ButtonRecord gMenuButtons[kMenuButtonCount];
extern DibSurface gMenuPart;    // "MenuPart": the panel and the button pictures
extern DibSurface gMenuScreen;  // 32 bits, screen size: the darkened scene with the panel

// init 1 enters the mode (keepScreen from a strategy screen) and returns 1; init 0 runs one frame.
// 0 ends the program (a missing image or a failed draw).
int MenuMode(int init, int keepScreen);
