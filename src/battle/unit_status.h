// The 18 timed statuses of a unit. Each has a duration word holding level x 1000 + turns left
// (0 = inactive) and most a value word; both live in the unit's statuses block.
#pragma once
#include <cstdint>

#include "battle/unit.h"

enum StatusKind : int32_t {
  kStatusPoison = 1,
  kStatusCharm = 2,
  kStatusConfusion = 3,
  kStatusParalysis = 4,
  kStatusBind = 5,
  kStatusSleep = 6,
  kStatusRequiem = 7,     // song: + value to the hit chance of the unit's skills
  kStatusBlind = 8,       // - value from the hit chance of the unit's skills
  kStatusSongAttack = 9,  // song: attack + value percent
  kStatusSongDefence = 10,
  kStatusSongSpeed = 11,
  kStatusSpecial11 = 12,  // set by the attack special 11
  kStatusDefence = 13,
  kStatusProtection = 14,
  kStatusProvoke = 15,    // target lock: the value word is the unit it must attack
  kStatusBlessing = 16,
  kStatusCurse = 17,
  kStatusBarrier = 18,    // magic defence + value percent; magic support skills do not reach it
  kStatusKinds = 18,
};

// The duration word of a kind (1..18), its value word (null for kinds without one), and the
// poisoner's slot.
int32_t* UnitStatusTurns(Unit* unit, int32_t kind);
int32_t* UnitStatusValue(Unit* unit, int32_t kind);
int32_t* UnitPoisonCauser(Unit* unit);
int UnitStatusActive(const Unit* unit, int32_t kind);
// The value word of a kind, 0 for kinds without one.
int32_t UnitStatusValueOf(Unit* unit, int32_t kind);
// 1 while one of the songs (kinds 7, 9, 10, 11) holds the unit; a new song is then refused.
int UnitSongActive(const Unit* unit);

// 1 when the unit's class shrugs off every status.
int UnitClassImmune(int32_t unitClass);

// Starts status kind on unit for `turns` turns; causer may be null. Poison's value is a percent
// of the maximum HP. An immune unit keeps nothing and the call still succeeds.
int UnitStatusSet(const Unit* causer, Unit* unit, int32_t kind, int32_t turns, int32_t value, int32_t level);
// Shows the status's effect on the unit, or moves an effect it already shows to the new level.
int StatusEffectAttach(Unit* unit, int32_t kind, int32_t level);
// One of the unit's actions has ended: every status but the target lock loses a turn; a status
// whose turns run out is cleared with its value.
void UnitStatusCountDown(Unit* unit);
