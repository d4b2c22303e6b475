// The battle's one-time start-up while the logo shows: the fade quad, the three tables, the unit
// sprite sets, the map cursors, the fixed textures and images, the model material and the sky box.
#pragma once

#include "graphics/gdi/dib_surface.h"

extern DibSurface gGameScreenArea;  // "SYSTEM\GAME_SCREEN_AREA.bmp"

// 0 after the "ERROR" box when a step fails.
int InitSimulation();
