// The moments in a unit's attack, skill or item animation at which its hit lands or its
// projectile, flight and effects start.
#pragma once
#include <cstdint>

#include "battle/unit.h"

// The flight code of a ranged attack whose unit names no projectile.
constexpr int32_t kDefaultProjectile = 6031;

// The unit's animation reached an event tick. 0 when an effect, a flight or a damage fails.
int UnitActionEvent(Unit* unit);
// The event of a skill (action 4) or an item (action 5).
int SkillActionEvent(Unit* unit);
// The first unit in use and not down on (x, z) that the attacker may hit: any unit when the
// attacker is confused, else a hostile one; null when none.
Unit* AttackTargetAt(const Unit* attacker, int32_t x, int32_t z);
