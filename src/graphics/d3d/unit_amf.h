// The battle's unit figures: one AMF set per unit type with its LPC sheet, both read from the
// strategy part's unit folder, drawn into the texture the battle shows.
#pragma once
#include <cstdint>

#include "graphics/d3d/amf_animation.h"
#include "platform/device3d.h"

struct UnitAmfSet : AmfSet {
  uint8_t* sheet = nullptr;  // the LPC sheet (owned)
  ~UnitAmfSet();             // ReleaseUnitAmf
};

// ReadAmf of gDataRootPath + "\SubFrame\Unit\" + fileName, then LoadLpc of the set's sheet from the
// same folder. 0 when the set cannot be read; a missing sheet has shown its own box and still gives 1.
int LoadUnitAmf(UnitAmfSet* set, const char* fileName);
// Frees the animations and the sheet; 0 for a null set.
int ReleaseUnitAmf(UnitAmfSet* set);
// Clears the whole texture and draws image `image` of the sheet at the animation's x, y (image -1
// leaves the texture as it is). 0 without a texture or without that animation.
int DrawUnitAmfFrame(UnitAmfSet* set, Texture3D* texture, int32_t anim, int32_t image);
