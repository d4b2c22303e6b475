// A unit's action states: the animation each one starts, the display pose, and what happens when
// an animation has played through.
#pragma once
#include <cstdint>

#include "battle/map_data.h"
#include "battle/unit.h"

// Enters action state (1..8); target is the cell an attack aims at (null for none). Any looping
// sound of the unit stops. 0 for an action outside 1..8.
int UnitSetAction(Unit* unit, int32_t action, const CellPoint* target);
// Starts animation n from its first frame; a map-prop unit's cell shows the matching prop.
void UnitSetAnimation(Unit* unit, int32_t n);
// The pose of the action, overridden by the statuses that hold the unit.
void UnitUpdatePose(Unit* unit);
// The current animation has played through; finished becomes 1 when a defeated unit's fall ended.
int UnitAnimationEnd(Unit* unit, int* finished);
// A unit lying while it is not down (put down by a lift) gets up as a hit one does: it plays its
// damaged animation, and stands when that has played through.
void UnitGetUp(Unit* unit);
