// Filling the button tables of the system screens: one record from its place, size, pictures and
// sheet, and the up/down ring most screens walk their buttons in.
#pragma once
#include <cstdint>

#include "graphics/gdi/button_group.h"

// The record cleared and set up: look gives the source x, y of the normal, hovered, pressed and
// disabled pictures; no neighbours.
void SetScreenButton(ButtonRecord* button, int32_t x, int32_t y, int32_t w, int32_t h,
                     const int32_t (&look)[4][2], DibSurface* source);
// Up and down run through buttons 0..count-1 as one ring in index order.
void LinkButtonRing(ButtonRecord* buttons, int32_t count);
