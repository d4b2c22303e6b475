// The blocking cross-fade with which the system screens open and close: it runs its own frames
// (pumping, blending, drawing and presenting each), so the caller's game mode waits meanwhile.
#pragma once
#include <cstdint>

class DibSurface;

// Fades the work screen to `picture` (copied into gNextScreen first), or to what gNextScreen holds
// when picture is null, in steps of `step` levels out of 256 from level 0 to the first multiple of
// step at or past 256; the last frame shows the target whole. With the effects option off and
// allowSkip set, the target is put on the work screen at once and no frame is drawn. While the
// window is inactive the fade keeps pumping and goes on where it stopped. 0 once the window is gone
// or when a copy, blend or draw fails.
int CrossFadeScreen(uint32_t step, const DibSurface* picture = nullptr, int allowSkip = 1);
