// The three pictures a script operation lays over the battle (the map title and result screens);
// the battle's drawing shows every shown slot stretched over its rectangle in its colour.
#pragma once
#include <cstdint>

#include "graphics/d3d/texture_object.h"

constexpr int kSimPictureSlots = 3;
constexpr float kSimScreenWidth = 800.0f, kSimScreenHeight = 600.0f;

struct SimPicture {
  uint32_t shown;
  TextureObject texture;
  float x, y, width, height;       // on screen
  uint32_t sourceWidth, sourceHeight;
  uint32_t colour;                 // ARGB
};

extern SimPicture gSimPicture[kSimPictureSlots];

// Loads the battle image file into the slot as a full-screen picture in white with alpha 0; 0
// (slot hidden) when the image is missing.
int SimPictureLoad(int slot, const char* name);
// Sets the slot's alpha, 0..255.
void SimPictureAlpha(int slot, int32_t alpha);
// Hides every slot and releases its texture.
void SimPicturesRelease();
