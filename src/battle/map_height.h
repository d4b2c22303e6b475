// The ground height at any point of the map: the top face's triangle that holds the point,
// split along the cell's diagonal as the floor mesh is.
#pragma once
#include "battle/map_data.h"

// Row clamped to the last row; the column must lie on the map (0 <= x < width). 0 on an empty map.
float MapHeightAt(const MapObject* map, float x, float z);
