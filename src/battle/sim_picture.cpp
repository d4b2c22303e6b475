/*
 * Loads, fades and releases the script's overlay pictures, where a slot is marked shown only after
 * its texture has loaded; callers must pass a slot of 0 to 2.
 */
#include "battle/sim_picture.h"

#include "battle/sim_file.h"

SimPicture gSimPicture[kSimPictureSlots];

int SimPictureLoad(int slot, const char* name) {
  SimPicture& p = gSimPicture[slot];
  TextureObjectRelease(&p.texture);
  p.shown = 0;
  if (!SimTextureLoad(&p.texture, name, 0)) return 0;
  p.x = p.y = 0.0f;
  p.width = kSimScreenWidth;
  p.height = kSimScreenHeight;
  p.sourceWidth = p.texture.width;
  p.sourceHeight = p.texture.height;
  p.colour = 0x00FFFFFF;
  p.shown = 1;
  return 1;
}

void SimPictureAlpha(int slot, int32_t alpha) {
  const uint32_t a = static_cast<uint32_t>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
  // Only the top byte changes: alpha 128 turns 0x00FFFFFF into 0x80FFFFFF.
  gSimPicture[slot].colour = (gSimPicture[slot].colour & 0x00FFFFFF) | a << 24;
}

void SimPicturesRelease() {
  for (SimPicture& p : gSimPicture) {
    TextureObjectRelease(&p.texture);
    p.shown = 0;
  }
}
