// Every unit shows the sprite image of its facing as the camera sees it.
#include <cmath>

#include "battle/camera_orbit.h"
#include "battle/damage.h"
#include "battle/move_range.h"
#include "battle/unit_sprites.h"

void UnitsFaceCamera() {
  constexpr double kPi = 3.14159265358979323846;
  const int32_t octant = ((static_cast<int32_t>(std::floor(gCameraYaw * 8 / kPi)) + 1) >> 1) & 7;
  for (int32_t slot = 1; slot < gUnits.count; slot++) {
    Unit* unit = UnitInUse(slot);
    if (!unit) continue;
    int32_t event = 0, image = unit->spriteImage;
    GetUnitSpriteFrame(unit->unitClass, unit->animation, unit->frame, (unit->direction - octant) & 7, &event, &image);
    unit->spriteImage = image;
  }
}
