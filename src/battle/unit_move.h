// Moving a unit along its route, one cell step at a time, once a frame.
#pragma once
#include <cstdint>

#include "battle/map_data.h"
#include "battle/unit.h"

// What the battle's event and trap modules do when a unit reaches a cell. They fill these when they
// start; an empty entry means no scripted move, no event queued and no trap.
struct UnitMoveHooks {
  // 1 while a scripted move runs: reached cells then raise no events and spring no traps.
  int (*scriptedMoveRunning)();
  // Queues the "moved" event of the cell's event number.
  void (*queueMovedEvent)(Unit* unit, int32_t eventNumber);
  // Runs the trap check of the reached cell; 1 when it stopped the move.
  int (*trapCheck)(Unit* unit);
};

extern UnitMoveHooks gUnitMoveHooks;

// Starts the step into the next cell of the route: 1 when a step started, 0 when the route is done
// (the unit then stands in the centre of its cell).
int UnitNextRouteNode(Unit* unit, const MapObject* map);
// Advances the move by the frames in stepTimer: 1 when the move ended or was stopped, 0 while
// under way. 3 frames a straight step, 4 a diagonal one.
int UnitMoveStep(Unit* unit, const MapObject* map);
