// Textures of the Ls layer from files, and the one texture level it keeps locked for its copies.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

// A texture from a file on the game's file road (loose file, else its folder's pack). ".tga" and
// ".lpg" files are read as TGA images padded to a power-of-two square; a ".bmp" name is changed to
// ".tga" in `path` itself first; any other image goes through the image loader. Failures show a
// box and return 0.
int LsCreateTextureFromFile(Texture3D** texture, char* path);

// The level-0 lock the texture copies work in: one at a time.
struct LsLockedLevel {
  Texture3D* texture;  // null when nothing is locked
  uint32_t format, width, height;
  int32_t pitch;
  uint8_t* bits;
};
extern LsLockedLevel gLsLockedLevel;

int LockTextureLevel0(Texture3D* texture);
void UnlockTextureLevel0();
