// The plain weapon attack of one unit on another: hit chance, damage and the weapon's status.
#include <cmath>

#include "base/error_message.h"
#include "base/game_rand.h"
#include "graphics/d3d/ls_math.h"
#include "strategy/battle_arithmetic.h"
#include "strategy/subframe_save_block.h"
#include "strategy/person.h"
#include "strategy/subframe_tables.h"
#include "battle/unit.h"
#include "battle/unit_status.h"

namespace {

// The stored degree-to-radian factor, slightly off pi / 180; the height term depends on it.
constexpr double kDegreeToRadian = 0.01745329231621442;

// Level 1 gives 1.0 and level 7 gives 2.0, so growth slows as levels rise.
double LevelFactor(int32_t level) { return std::sqrt((level + 1) * 0.5); }

int32_t StatusValue(Unit* unit, int32_t kind) { return UnitStatusValueOf(unit, kind); }

}  // namespace

int32_t ElementAffinity(int32_t attack, int32_t defend) {
  // The affinity is a percentage, 100 leaving damage as it is; an unknown element gives 0.
  if (attack < 0 || attack >= kElementCount || defend < 0 || defend >= kElementCount) return 0;
  return gAttributeMatrix[attack][defend];
}

void StatusModifiers(int32_t a, int32_t d, double* hit, double* damage) {
  Unit* A = gUnits.At(a);
  Unit* D = gUnits.At(d);
  if (!A || !D) return;
  // These states do not stack with each other, and charm counts only when none of the three is
  // active.
  if (UnitStatusActive(D, kStatusSleep) || UnitStatusActive(D, kStatusBind) || UnitStatusActive(D, kStatusParalysis)) {
    *hit *= 1.5;
    *damage *= 1.2;
  } else if (UnitStatusActive(D, kStatusCharm)) {
    *hit *= 1.5;
    *damage *= 1.5;
  }
  *hit += StatusValue(A, kStatusRequiem) - StatusValue(A, kStatusBlind);
  // The two songs work differently: the speed value replaces the hit by that percentage of it (80
  // turns 100 into 80), while the attack value is added on top (20 turns 50 into 60). A value of 0
  // means no song.
  if (int32_t v = StatusValue(D, kStatusSongSpeed)) *hit = v * *hit * 0.01;
  if (int32_t v = StatusValue(A, kStatusSongAttack)) *damage += v * *damage * 0.01;
}

void WeaponStatusOnHit(int32_t a, int32_t d) {
  Unit* A = gUnits.At(a);
  Unit* D = gUnits.At(d);
  if (!A || !D) return;
  const int32_t item = A->equipment[kHandRight];
  const int32_t* w = item ? TableRow(kTableWeaponBase, (uint32_t)item) : nullptr;
  if (!w) return;
  const int32_t kind = w[kWbStatusKind];
  // An item marked for every status (7) protects against them all but inflicts none.
  if (kind < 1 || kind > 6 || w[kWbStatusTurns] < 0) return;
  const int32_t chance = w[kWbStatusChance] - CheckConditionChangeDefItem(d, kind);
  // A roll equal to the chance succeeds, so a chance of 0 has to be turned away beforehand.
  if (chance < 1 || RandomRange(0, 100) > chance) return;
  UnitStatusSet(A, D, kind, w[kWbStatusTurns], w[kWbStatusValue], 0);
}

// Returns the damage without taking it from the target's hp, which is left to the caller. Still, a
// call has effects: it may inflict a status, let a last-stand guard set hp, and credit the
// attacker's result.
int32_t GetFirePower(int32_t a, int32_t d) {
  Unit* A = gUnits.At(a);
  if (!A) return ErrorMessage("GetFirePower", "AttackSide Number Error %d", a);
  Unit* D = gUnits.At(d);
  if (!D) return ErrorMessage("GetFirePower", "DeffenceSide Number Error %d", d);
  const int32_t item = A->equipment[kHandRight];
  const int32_t* w = TableRow(kTableWeaponBase, (uint32_t)item);
  if (!w) return ErrorMessage("GetFirePower", "武器データ番号に異常がある %d", item);
  // The target's dex is the divisor of the hit chance below.
  if (D->dex <= 0) return ErrorMessage("GetFirePower", "防御側のDEXが1以下");

  // Dex 30 against 40 with a hit bonus of 80 gives 60.
  double hit = (double)A->dex / D->dex * GetUnitHitBonus(a);

  double defence = LevelFactor(D->level) * (GetUnitArmour(d) + D->defence);
  const int32_t guard = StatusValue(D, kStatusSongDefence) + StatusValue(D, kStatusDefence) + StatusValue(D, kStatusProtection);
  // The guards add up as percentages: 20 and 10 together raise 50 to 65.
  defence += guard * defence * 0.01;

  const int32_t power = RandomRange(w[kWbPowerLow], w[kWbPowerHigh]);
  // At level 1, strength 40 and weapon attack 20 make 70; less defence 30 that is 40, and power
  // 150 turns it into 60. A strong defence can make this negative, which the floor further down
  // catches.
  double damage = power *
                  (LevelFactor(A->level) * (A->strength * 1.25 + GetUnitWeaponAttack(a)) -
                   defence) *
                  0.01;

  if (RandomRange(0, 100) < GetUnitOutfitBoxPara(a, 3)) damage = w[kWbCriticalPercent] * damage * 0.01;

  const int32_t element = w[kWbElement];
  // Boost and affinity are summed before scaling: 20 and 100 turn 60 into 72.
  damage = (GetOutfitAttrBonus(a, element) + ElementAffinity(element, D->element)) * damage * 0.01;

  // Striking down gains up to half, striking up loses up to half; each unit of distance costs 1 %.
  double dist = GetDistance3D(A->position, D->position);
  if (dist < 0) dist = 0;
  const double rise = (double)D->position[1] - A->position[1];
  const double angle = GetVectorAngle((float)dist, (float)rise);
  // The cosine of angle + 90 is minus the sine of the angle, so an angle of 30 takes off a
  // quarter.
  damage = damage + damage * 50 * std::cos((angle + 90) * kDegreeToRadian) * 0.01;
  damage = damage - dist * damage * 0.01;
  // Also catches distances above 100, where the line before turns damage negative. Status
  // multipliers come after this floor.
  if (damage <= 0) damage = 1.0;

  StatusModifiers(a, d, &hit, &damage);
  // Applied after the status changes, so blindness cannot push the chance below 25.
  if (hit < 25) hit = 25;
  // A miss leaves before the guards and the weapon's status, so neither has any effect.
  if (RandomRange(0, 100) > hit) return 0;

  int32_t dealt = ApplyOutfitDefence(d, element, WholePart(damage));
  WeaponStatusOnHit(a, d);

  const int32_t p = a < 10 ? UnitPerson(a) : -1;
  if (p >= 0) {
    // Read after ApplyOutfitDefence, which may have changed it. The credit stops at the hp left: a
    // blow of 50 against 30 hp counts 30, though 50 is returned.
    const int32_t hp = D->hp;
    gSubFrameSave.results[p].value += dealt >= hp ? hp : dealt;
  }
  return dealt;
}
