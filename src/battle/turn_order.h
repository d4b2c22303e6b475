// Rounds and turns: the order of the units by speed, the turn start with its regeneration, the
// per-frame turn controller, the end of an action with poison and status count-down, and the
// removal of units whose time is up.
#pragma once
#include <cstdint>

#include "battle/unit.h"

// Ends the current turn and starts the next; newRound 1 forces a new round.
int NextTurn(int32_t newRound);
// The turn order of a new round: units in use of sides 1, 2 and 4, fastest first, equal speeds by
// the lower slot.
int TurnOrderBuild();
// A unit added during the round acts in it (sides 1, 2 and 4 only).
int TurnOrderAppend(int32_t slot);
// Speed of the unit in the turn order: DEX raised by the speed song.
int32_t UnitSpeed(Unit* unit);
// One frame of the current turn.
int TurnController();
// The current unit has finished acting (or cannot act).
int EndOfAction();
void StatusCountDown(Unit* unit);
// Percent of the maximum back (at least 1), capped at the maximum; and plain additions.
void RegenerateHp(Unit* unit, int32_t percent);
void RegenerateSp(Unit* unit, int32_t percent);
void AddHp(Unit* unit, int32_t n);
void AddSp(Unit* unit, int32_t n);
// The unit leaves the battle: its effect, its fading picture, the slot freed.
int UnitRemove(Unit* unit);
