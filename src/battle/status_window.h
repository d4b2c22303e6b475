// The unit status window (its picture holds the buttons' four looks side by side from x = 512): one party unit's
// figures, equipment, items and skill pages over the battle, with buttons to step through the party.
#pragma once
#include <cstdint>

#include "battle/sim_draw.h"
#include "graphics/d3d/texture_object.h"
#include "graphics/gdi/button_group.h"

extern ButtonGroup gStatusMenu;
extern int32_t gStatusSlot;  // the party slot shown
extern int32_t gStatusPage;  // the skill page shown, 1..3
extern TextureObject gStatusWindowTexture;

enum StatusButton : int32_t {
  kStatusPrevious = 0,
  kStatusNext = 1,
  kStatusPage1 = 2,  // 2..4 the skill pages 1..3
  kStatusClose = 5,
  kStatusButtons = 6,
};
extern ButtonRecord gStatusButtons[kStatusButtons];

// open 1: the window's buttons for the shown unit; open 0: one frame of the window. 1.
int StatusWindowStep(int32_t open);
// Builds and opens the window for the party slot (nothing when it already shows it); 0 when the
// picture cannot be made.
int StatusWindowBuild(int32_t slot);
// The next party slot in use in the step's direction, the camera on it, the window rebuilt.
int StatusWindowCycle(int32_t step);
// The slot the cycle reaches from `from` (1..6), or from itself when no other slot is in use.
int32_t StatusCycleSlot(int32_t from, int32_t step);
int DrawStatusWindow();
