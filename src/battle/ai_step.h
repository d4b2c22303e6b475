// The computer-controlled units: each frame of their turn runs one step of the decision machine
// (decide, attack, counter, move or wait, skill), and the counter attack of a unit that was hit.
#pragma once
#include <cstdint>

#include "battle/unit.h"

int AiStep(Unit* unit);
// start 1: the defender may strike back at the attacker; later calls (start 0, both null) run the
// counter on. running = 1 while it goes on.
int CounterAttack(Unit* defender, Unit* attacker, int32_t* running, int32_t start);
// Walks the unit at most `steps` cells (its own cell counted) along its route to the first free
// cell from the far end; 1 when it moved.
int MoveAlongRoute(Unit* unit, int32_t steps);
// Among the units on cells marked as targets, the one the unit reaches first (the later slot on
// equal distances); null when none.
Unit* AiBestTarget(Unit* unit);
