// The approach search of the computer-controlled units.
#pragma once
#include <cstdint>

#include "battle/grid_2d.h"
#include "battle/map_data.h"
#include "battle/unit.h"

// Fill values of the last search with friendly units' cells cleared and the searcher's cell 255.
extern Grid2D<uint8_t> gAiDistance;

// The nearest reachable hostile unit (onlyTarget 0 = any, else that slot; confused = everyone but
// the neutral side and objects is hostile), the steps to the cell beside it, and that cell; the
// route there becomes the unit's route. targetIndex 0 when none is reachable.
int AiFindNearestHostile(Unit* unit, int32_t* targetIndex, int32_t* steps, CellPoint* approachCell,
                         int32_t onlyTarget, int32_t confused);
// The best neighbour of the unit's cell by the last fill, +10 on cells the approach search reached.
int AiBestNeighbour(int32_t unitIndex, int32_t* score, CellPoint* cell);
