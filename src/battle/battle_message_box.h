// The battle's small message boxes: a yes/no question and an OK notice, each a 408 x 176 picture
// with the message on it, centred on the screen.
#pragma once
#include <cstdint>

#include "graphics/d3d/texture_object.h"
#include "graphics/gdi/button_group.h"

extern ButtonGroup gYesNoBox, gOkBox;
extern TextureObject gMessageBoxTexture;

// Builds the box picture with the text ("\n" breaks lines) and gives its screen position.
int MessageBoxBuild(int32_t* x, int32_t* y, const char* text);
// open 1: builds and shows the box (1, 0 when it cannot be built); open 0: 1 in the frame it was
// answered, the answer in gBoxAnswer (0 yes, 1 no).
int YesNoBox(int32_t open, const char* text);
// open 1: builds and shows the box; open 0: 1 when dismissed (decided or cancelled).
int OkBox(int32_t open, const char* text);
int DrawYesNoBox();
int DrawOkBox();
// The box picture at its group's origin.
int DrawMessageBoxPicture(const ButtonGroup* box);
