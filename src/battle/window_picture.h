// The battle windows' pictures: a surface drawn with glyph text becomes the window's texture.
#pragma once
#include <cstdint>

#include "graphics/d3d/texture_object.h"
#include "graphics/gdi/dib_surface.h"

// Text colours (colour references) of a button's normal, hover, pressed and disabled pictures.
extern const uint32_t kButtonTextColours[4];

// The surface as the texture (written as a TGA image in memory and loaded from it).
int WindowTextureFrom(TextureObject* texture, const DibSurface* surface, const char* name);
// The height of the smallest text the windows write: 12 pixels, the least that reads at 800x600.
constexpr int32_t kWindowSmallTextHeight = 12;
// Glyph text of the given height with its black shadow, in colour (a colour reference).
int DrawWindowText(DibSurface* target, int32_t x, int32_t y, int32_t height, uint32_t colour, const char* text);
// The width of the text at that height.
int32_t WindowTextWidth(int32_t height, const char* text);
// A picture of the battle's data folder loaded once into *surface; 1 when it is there.
int WindowPictureOnce(DibSurface* surface, const char* name);
// Frees every picture WindowPictureOnce loaded, so that the next battle loads them anew (the
// battle's end).
void ReleaseWindowPictures();
