// The level mode screen (screen 26): after a night at the hotel the partner in F[151] and person 0
// get their skill points, and the partner's figures count up row by row, with and without the
// partner's bonus, over the partner's pose picture. A click closes it.
#pragma once
#include <cstdint>

// 0 while the screen runs, 1 when it has finished. No result in V.
int LvModeFunc(int32_t fadeIn, int32_t fadeOut);
int InitLvModeFunc();
// Draws rows 1..progress into the layout's figures; 1 once all nine rows are shown.
int DrawLvMode(int32_t person, int32_t progress);
void ReleaseLvMode();
