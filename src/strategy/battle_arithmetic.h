// The arithmetic the tactical battle borrows from the strategy part: party and enemy persons made
// into battle units, the plain weapon attack, the equipment sums, the previews of the status
// screens and the battle's accounts.
//
// 32-bit signed integers; formulas through floating point run in double precision and keep the
// whole part (fraction dropped towards zero). Every random draw goes through RandomRange, so the
// order of the draws is part of the behaviour. Errors are reported with ErrorMessage and give the
// stated result.
#pragma once
#include <cstdint>

#include "base/number_helpers.h"  // WholePart

struct Person;
struct Unit;

// The WeaponBase words the battle reads (the strategy words are in subframe_tables.h).
enum WeaponBattleWord : uint32_t {
  kWbTargetShape = 21,
  kWbElement = 22,    // 6: every element
  kWbGuardKind = 24,  // 1 element guard, 2 element boost, 254 last stand, 255 full guard
  kWbStatusKind = 25,  // 1..6 inflicted or resisted; 7 on a resisting item: every kind
  kWbStatusTurns = 26,
  kWbStatusChance = 27,
  kWbStatusValue = 28,  // also the guard or boost percent
  kWbHpRegen = 40,
  kWbSpRegen = 41,
  kWbPowerLow = 42,
  kWbPowerHigh = 43,
  kWbRange = 44,  // range - 1
  kWbAttackBonus = 46,
  kWbArmour = 47,
  kWbHitBonus = 48,
  kWbCritical = 49,
  kWbCriticalPercent = 50,
  kWbAttackCost = 51,
  kWbEffectLow = 53,
  kWbEffectHigh = 54,
  kWbModelHigh = 63,
  kWbModelLow = 64,
  kWbProjectileHigh = 73,
  kWbProjectileLow = 74,
};
constexpr uint32_t kWbAttackSoundByte = 220, kWbHitSoundByte = 260;

// Slot 0: the sortie (F[110 + p] of 2 or 3, in person order) into units 1..6, the rest of 1..6
// cleared. Another slot: person type - 1 (1..15) or the enemy row type - 1 (16 on) in that slot.
void SetBattleCharaData(int32_t slot, int32_t type);
// Fills one unit from a person record; row is the person number or the enemy's PersonBase row.
void PersonToUnit(const Person* record, int32_t slot, int32_t row);
// The unit's plain attack from the weapon in its hand (WeaponBase row `hand`): target shape, range,
// cost, the effects at its own cell (word 76) and at the hit cell (word 78), the projectile and the
// attack and hit sounds.
void UnitTakeWeapon(Unit* u, int32_t hand);
// The unit's word for a carried item: the item number, and from the thousands on the skill its use
// casts (level x 1000 + skill number, WeaponBase words 54 and 53).
int32_t CarriedItemWord(int32_t item);

// The element affinity in percent of an attack element on a defending one; 0 outside the table.
int32_t ElementAffinity(int32_t attack, int32_t defend);
// Damage of a plain weapon attack of unit a on unit d; 0 for a miss or an error.
int32_t GetFirePower(int32_t a, int32_t d);
// Status effects on a plain attack's hit chance and damage.
void StatusModifiers(int32_t a, int32_t d, double* hit, double* damage);
// The status the attacker's weapon inflicts after a hit, by chance.
void WeaponStatusOnHit(int32_t a, int32_t d);

// Equipment sums, kind 0 armour, 1 hit, 2 attack, 3 critical chance, 4 HP and 5 SP regeneration;
// a two-handed item counts once. 0 on a bad item.
int32_t GetOutfitBoxPara(int32_t person, int32_t kind);
int32_t GetUnitOutfitBoxPara(int32_t slot, int32_t kind);
int32_t GetUnitHitBonus(int32_t slot);
int32_t GetUnitArmour(int32_t slot);
int32_t GetUnitWeaponAttack(int32_t slot);
// Resistance in percent of a unit's equipment to status kind 1..6.
int32_t CheckConditionChangeDefItem(int32_t slot, int32_t kind);
// Element boost in percent of a unit's equipment (both hands of a two-handed item count).
int32_t GetOutfitAttrBonus(int32_t slot, int32_t element);
// The damage after the equipment's element guards, last stand and full guard.
int32_t ApplyOutfitDefence(int32_t slot, int32_t element, int32_t damage);
// Regeneration of the equipment at the unit's turn; 0 on a bad slot.
int UpdateOutfitEffect(int32_t slot);

// Attack and defence values shown for person 0..15.
int32_t GetAttackVal(int32_t person);
int32_t GetDefenceVal(int32_t person);

// The battle's accounts, kept in the strategy save block and F[155].
void AddExpAndMoney(int32_t a, int32_t d);
void AddResultSpUsed(int32_t a, int32_t sp);
void AddLvPtGauge(int32_t a, int32_t d, int32_t direct);
void ClearBattleResult();
void AddGetItem(int32_t item);
void StoreUnitResults();
// The person a party unit fights for (a summoned unit in slot 7..9: its summoner's); -1 when none.
int32_t UnitPerson(int32_t slot);

// WeaponBase record n; null (with a message) when n is not a row.
const int32_t* GetWeaponPtr(int32_t n);
// Victory-condition text F[178] of the map's BVInfo record; null (with a message) when none.
const char* GetMessageConditionVictory(int32_t map);
const char* GetSkillName(int32_t skill);
const char* GetSkillHelp(int32_t skill);
int GetSkillCosts(int32_t skill, int32_t* ap, int32_t* sp);
// Points needed to raise the skill from level: its SP cost x 1.5 per level, at least 1.
int32_t GetSkillLevelCost(int32_t skill, int32_t level);
