// The battle events the script hears of: a queue in push order, handed out one at a time into
// V[0..30].
#pragma once
#include <cstdint>

#include "battle/grow_array.h"
#include "battle/unit.h"

constexpr int kSimEventWords = 31;

enum SimEventKind : int32_t {
  kSimEventRoundStart = 1,
  kSimEventTurnStart = 2,
  kSimEventMoved = 3,     // moved onto an event cell
  kSimEventDefeated = 4,  // defeated or removed
  kSimEventTurnEnd = 5,
  kSimEventAfterDefeat = 6,  // follows every kind 4
};

// Word 0 is always 0, word 1 the kind; 2..5 the unit (slot, typeRow, x, z); 6, 7 the new round and
// its over-the-limit flag; 8, 9 the cell's event number and whether route cells remain; 10..13 the
// defeating unit; 14 the battle outcome after a defeat.
struct SimEvent {
  int32_t word[kSimEventWords];
};

extern GrowArray<SimEvent> gSimEvents;
// 1 while handing out is held back: from the start of a computer unit's attack, skill or counter
// until it has played out. Every turn start and a lost battle's defeat release it.
extern uint32_t gSimEventsHeld;

// 0 the battle goes on, 1 won, 2 lost.
int BattleOutcome();
// Queues an event. Kinds 2 and 3 take the current unit; the others take unit (kind 5 the current
// unit when unit is null). For kind 4 a non-zero outcome makes word 14 outcome - 100 instead of the
// outcome test, and a kind 6 copy follows. 0 when the queue cannot grow (the event is dropped).
int SimEventPush(int32_t kind, const Unit* unit, int32_t outcome);
// Hands the first deliverable event to V[0..30] and removes it: 1, or 0 when none is deliverable.
int SimEventPop();
