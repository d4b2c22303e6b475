// What an attack or a skill can reach from a cell: target shapes, skill areas and the line of
// fire over the terrain, written as marks into the range overlay (9 target, 11 out of the line of
// fire or impassable, 14 in range without a target).
#pragma once
#include <cstdint>

#include "battle/unit.h"

// Shape 1..11 of the unit-type table; count (may be null) = cells marked 9 (0 on failure). build
// makes the mesh.
int TargetRangeShow(int32_t x, int32_t z, int32_t side, int32_t shape, int32_t range, int32_t* count,
                    int32_t build);
// Marks with 11 the marked cells that a shot from (x, z) cannot reach; fill first marks the range.
int LineOfFire(int32_t x, int32_t z, int32_t range, int32_t fill);
// Area 1..15 of the skill table, aimed from the unit's cell at its target cell; count may be null.
int SkillAreaShow(const Unit* unit, int32_t area, int32_t size, int32_t* count, int32_t build);
// Every cell marked 14 whose ground is blocked gets value.
void MarkBlockedInRange(uint8_t value);
// Units in use, not down, of that relation from the unit's side, on cells marked 14: 9 and counted.
void MarkUnitsOfRelation(const Unit* unit, int32_t relation, int32_t* count);
// The same for units of every side but 0, 3 and 5.
void MarkCombatants(int32_t* count);
// Ground height at a fixed-point point (256 per cell, 256 per height unit); props stand 2 high.
int32_t LineHeight(int32_t xf, int32_t zf);
