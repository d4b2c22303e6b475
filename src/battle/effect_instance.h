// The battle's visual effects: every one is an EffectInstance in gEffects, drawn and advanced by the
// battle frame. An effect is named by a group (1..9) and a number (1..999), often written as one
// code group x 1000 + number.
#pragma once
#include <cstdint>
#include <type_traits>

#include "battle/grow_array.h"
#include "battle/map_data.h"
#include "platform/d3dx.h"

constexpr int32_t kEffectOwnerNotSlot = 1000000;  // owners from here on are not unit slots

struct EffectInstance {
  int32_t alive;          // 0
  int32_t group;          // 1
  int32_t number;         // 2
  float position[3];      // 3..5: cell centre, ground height + 0.25
  int32_t words6[2];      // 6, 7
  int32_t owner;          // 8: unit slot, 0 none
  int32_t ownerAction;    // 9: the owner's action state at the start
  int32_t unitSlot;       // 10: the unit a status effect belongs to
  float start[3];         // 11..13: start of a flight
  float target[3];        // 14..16: end of a flight, at ground height
  int32_t targetCell[2];  // 17, 18
  int32_t word19;         // 19
  int32_t flightFrames;   // 20
  int32_t param;          // 21
  int32_t words22[4];     // 22..25
  float scale;            // 26: the caller's scale x 0.7
  int32_t words27[2];     // 27, 28
  float opacity;          // 29: 1.0 at the start, then what the fades make of it
  int32_t statusKind;     // 30: the status shown, 0 none
  int32_t negatedKind;    // 31: the negated status argument when it was negative
  int32_t param2;         // 32
  int32_t param3;         // 33
  int32_t words34[27];    // 34..60 (43..58: the world matrix it is drawn with)
};
static_assert(sizeof(EffectInstance) == 61 * 4 && std::is_trivially_copyable_v<EffectInstance>,
              "61 words of 32 bits");

extern GrowArray<EffectInstance> gEffects;

// The group and number of an effect code; digits above the group's are not part of the code.
inline int32_t EffectCodeGroup(int32_t code) { return code / 1000 % 10; }
inline int32_t EffectCodeNumber(int32_t code) { return code % 1000; }

// Starts effect (group, number) at cell, flying to target when one is given. Nothing happens (and
// the result is 1) for group or number 0 or no cell; 0 only when gEffects cannot grow.
int EffectAdd(int32_t group, int32_t number, const CellPoint* cell, float scale, int32_t owner, int32_t unitSlot,
              const CellPoint* target, int32_t speed, int32_t param, int32_t statusKind, int32_t param2,
              int32_t param3);

// Word w (0..60) of the record, for the run-time words the battle frame keeps: integer words only
// (the float words are the named position, start, target and scale fields, or EffectSetFloat).
inline int32_t& EffectWord(EffectInstance& e, int w) { return reinterpret_cast<int32_t*>(&e)[w]; }
void EffectSetFloat(EffectInstance& e, int w, float value);
// Words 43..58: the world matrix of the effect's drawing, its scale (word 26) about its position.
// Set when the effect starts and again after each of its frames, so it is drawn where it runs.
void EffectPlace(EffectInstance& e);
void EffectWorld(const EffectInstance& e, Matrix4* world);
// The record appended last.
EffectInstance* EffectLast();
// 1 while an effect of the unit in `slot` (of any unit for kAnyUnit) is still to act: one that
// runs its skill when it arrives or ends (the run flag), or a shot whose landing bursts into the
// effects that will.
constexpr int32_t kAnyUnit = -1;
int EffectsStillToAct(int32_t slot);
