// The breadth-first flood fill over the map with a pluggable step rule and a limited range, and
// the walk back along the last fill that gives a unit its route.
#pragma once
#include <cstdint>

// May a unit step from (x0, z0) to the neighbour (x1, z1)? Non-zero = yes.
using StepRule = int (*)(int32_t x0, int32_t z0, int32_t x1, int32_t z1);

struct FloodWork {
  StepRule callback = nullptr;  // rule of the last fill; null = every step inside the grid
  uint32_t width = 0, height = 0;
  uint32_t bytes = 0;
  uint8_t* values = nullptr;  // range - d for a cell reached in d steps, 0 = not reached
  int32_t startX = 0, startZ = 0;
  uint8_t range = 0;
  uint32_t pathCapacity = 0;  // bytes of path
  uint32_t* path = nullptr;   // (x, z) pairs from the asked cell toward the start
  uint32_t pathLength = 0;    // index of the last entry

  FloodWork() = default;
  ~FloodWork();
  FloodWork(const FloodWork&) = delete;
  FloodWork& operator=(const FloodWork&) = delete;
};

extern FloodWork gFloodWork;

// Makes *data a block of w x h bytes when the stored size differs (or nothing is held), freeing
// the old one and storing the new size; the bytes are not cleared. 0 (nothing held, sizes 0) for
// an empty or too large size or a failed allocation. The byte grids of the searches share it.
int ByteGridMake(uint8_t** data, uint32_t* width, uint32_t* height, uint32_t* bytes, uint32_t w, uint32_t h);

// Fills from (x0, z0) with the range (taken as 0..255). 0 only when the grid cannot be made.
int FloodFill(uint32_t width, uint32_t height, StepRule callback, int32_t x0, int32_t z0, int32_t range);
// Walks from (x, z) back toward the last fill's start; an unreached cell gives an empty path.
int FloodPath(int32_t x, int32_t z);
// Value of the last fill at (x, z); 0 outside its grid.
uint8_t FloodValueAt(int32_t x, int32_t z);

// Heading 0..3 of the walk ((0,-1), (1,0), (0,1), (-1,0)) from one cell toward another.
int Direction4From(int32_t fromX, int32_t fromZ, int32_t toX, int32_t toZ);
// Direction 0..7 of the map's numbering, for cells and for world positions (x and z).
int Direction8From(int32_t fromX, int32_t fromZ, int32_t toX, int32_t toZ);
int Direction8From(float fromX, float fromZ, float toX, float toZ);
