// Occupancy of the cells by units as one side sees them, and the movement range of a unit.
#pragma once
#include <cstdint>

#include "battle/grid_2d.h"
#include "battle/unit.h"

// Relation of the unit standing on each cell (2 friendly, 3 hostile, 4 neutral), 0 none; objects
// are not entered.
extern Grid2D<uint8_t> gOccupancy;

int OccupancyBuild(int32_t side);
// The step rule of movement: no stopping or passing on hostile or neutral units, else MapCanStep.
int MoveStepRule(int32_t x0, int32_t z0, int32_t x1, int32_t z1);
int MoveFill(int32_t x, int32_t z, int32_t range, int32_t side);
int MoveRangeShow(int32_t x, int32_t z, int32_t range, int32_t side, int32_t showBlocked, int32_t* count);
int UnitMoveRangeShow(const Unit* unit, int32_t showBlocked);
int MarkMoveRange(int32_t x, int32_t z, int32_t showBlocked, int32_t* count);
int32_t MarkUnitRoute(const Unit* unit);
int CellHasNoUnit(int32_t x, int32_t z);

// Occupancy at (x, z) with the row clamped; 0 outside the columns or on an empty grid.
uint8_t OccupancyAt(int32_t x, int32_t z);
// The unit in slot i when it is in use (own index non-zero), else null.
Unit* UnitInUse(int32_t i);
// The first unit in use and not down standing on (x, z); null when none.
Unit* UnitAtCell(int32_t x, int32_t z);
