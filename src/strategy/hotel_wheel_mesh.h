// The hotel's partner wheel on the screen: the layer mesh "\SubFrame\Frame\Select" laid out for the
// candidates (entry count - 1 of group 0, whose layer i + 1 shows candidate i's card "sel" + person
// number + ".tga"), drawn turned to the wheel's angle and picked under the mouse.
#pragma once
#include <cstdint>

#include "strategy/hotel_wheel.h"

// Loads the wheel for count candidates (person numbers). 0 when the model has no entry for them.
int LoadHotelWheel(const int32_t* candidates, int32_t count);
// The wheel at the frame (its cards' own movement), turned to the wheel's angle, in the viewport
// (0, 5, 500, 380) with linear filtering; the viewport then returns to the whole screen.
void DrawHotelWheel(const HotelWheel* wheel, int32_t frame);
// The candidate whose card lies under the screen point, or -1.
int32_t PickHotelWheel(const HotelWheel* wheel, int32_t frame, int32_t x, int32_t y);
// The model, its meshes and the cards' textures.
void ReleaseHotelWheel();
