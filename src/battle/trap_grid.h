// The traps laid on the map: one 28-byte cell per map cell, kept until they expire, are disarmed
// or spring on a hostile unit that walks onto them.
#pragma once
#include <cstdint>

#include "battle/grid_2d.h"
#include "battle/unit.h"

// Seven words: expiry (0 = no trap) = (round of setting + turns) x 10000 + turn position at
// setting; kind 1 poison, 2 bind, 3 damage; owner slot (0 none); owner side (2 without owner);
// three parameters: (turns, value, level) of the status, or for kind 3 the damage percent in p2.
struct TrapCell {
  int32_t expiry;
  int32_t kind;
  int32_t owner;
  int32_t ownerSide;
  int32_t params[3];
};
static_assert(sizeof(TrapCell) == 28, "the stored trap cell");

extern Grid2D<TrapCell> gTrapGrid;

// A new, cleared grid of the map's size; 0 on an empty map or a failed allocation.
int TrapGridCreate();
// Kind 1..3 lays a trap; kind 0 disarms one of another side than the owner's. 0 outside the grid
// or for another kind.
int TrapSet(int32_t x, int32_t z, int32_t kind, int32_t turns, int32_t owner, int32_t p1, int32_t p2, int32_t p3);
// Removes every trap whose expiry has come (every turn start).
int TrapsExpire();
// The trap disappears with its effect.
int TrapRemove(TrapCell* trap);
// The cell of a trap cell of the grid.
void TrapCellPosition(const TrapCell* trap, int32_t* x, int32_t* z);
// A moving unit reached its cell: a hostile trap there stops and hits it. stopped = 1 when it did.
int TrapCheck(Unit* unit, int* stopped);
