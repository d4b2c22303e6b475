// The scene transitions: one call draws one step of the change from what the work screen shows to a
// new picture, in one of sixteen kinds:
//   0 cut                        8 blinds from all four edges inward
//   1 cross-fade                 9 blinds from the centre outward on both axes
//   2 fade in from white        10 soft wipe with a 257-line gradient
//   3 line wipe, 20-pixel pitch 11 soft close from both edges
//   4 sliding bands             12 soft open from the centre
//   5 staggered blinds          13 rule-image wipe ("MaskBlend_<param>")
//   6 mirrored blinds           14 tile break
//   7 blinds from the centre    15 white-out
// The speed is a step per frame for kinds 1, 2 and 10 to 15 and a wait in frames between steps for
// kinds 3 to 9; it is doubled while the player skips or holds Ctrl. Param picks a direction (kinds
// 3, 4, 5 and 10: 4 up, 5 right, 6 left, else down), rows or columns (kinds 6, 7, 11, 12: 2
// columns, else rows) or the rule image (kind 13).
#pragma once
#include <cstdint>

#include "graphics/gdi/dib_surface.h"

struct ScriptScene;

// One step; 0 while the transition goes on, 1 once it has finished (the work screen then holds the
// final picture and the scene's step and wait counters are 0). The caller sets the step counter to 0
// before the first call and calls once a frame until 1. The rectangle (inclusive) bounds the drawing
// of the line, band and gradient kinds; the finishing copy is always of the whole picture. Kinds 13
// to 15 make layer 2 the background and end on the composition layer (13, 14) or white (15),
// whatever the picture. With screen effects off every kind but 2 finishes on its first call. An
// unknown kind draws nothing and never finishes. A picture of another size than the screen is
// shown as the background would show it (PlacePicture).
uint32_t SceneTransition(ScriptScene& scene, const DibSurface* picture, DibRect rect, int32_t kind,
                         int32_t param, int32_t speed);
