/*
 * Computes the values a person has with equipment and keeps them within their limits.
 * CalcPersonParam starts again from the bases each time, adds the bonuses of the worn items,
 * raises values that fell too low and ends with LimitPersonParam. GetPersonParam reads the results
 * and adds the level-point bonus on the fly, without storing it, so it can be called repeatedly
 * without the bonus adding up.
 */
#include "strategy/person.h"

#include <initializer_list>

#include "scenario/script_scene.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_save_block.h"
#include "strategy/subframe_tables.h"

namespace {

int32_t AtMost(int32_t v, int32_t limit) { return v > limit ? limit : v; }

}  // namespace

int CalcPersonParam(int32_t person) {
  if (person < 0 || person >= kPersonCount) return 0;
  Person& p = gPersons[person];
  p.hp = p.hpBase;
  p.ap = p.apBase;
  p.sp = p.spBase;
  // The stats at 4, 5 and 7 get no equipment bonus, and their current values are left as they are.
  for (int k : {kStatDex, kStatStrength, kStatDefence, kStatMagic, kStat6}) p.stat[k].current = p.stat[k].base;
  for (int hp = 0; hp < kHardPointCount; ++hp) {
    int32_t item = p.hardPoint[hp];
    if (item == 0) continue;
    const int32_t* w = TableRow(kTableWeaponBase, (uint32_t)item);
    if (!w) continue;
    // A two-handed item fills both hands but counts once, at the first.
    if (hp == kHandRight && w[kWbTwoHanded] == 1 && p.hardPoint[kHandLeft] == item) continue;
    p.hp += w[kWbHp];
    p.ap += w[kWbAp];
    p.sp += w[kWbSp];
    p.stat[kStatDex].current += w[kWbDex];
    p.stat[kStatStrength].current += w[kWbStrength];
    p.stat[kStatDefence].current += w[kWbDefence];
    p.stat[kStatMagic].current += w[kWbMagic];
    p.stat[kStat6].current += w[kWbStat6];
  }
  // Item bonuses can be negative; HP, AP and SP then stop at 1, the stats below at 0.
  for (int32_t* v : {&p.hp, &p.ap, &p.sp}) {
    if (*v <= 0) *v = 1;
  }
  for (int k : {kStatDex, kStatStrength, kStatDefence, kStatMagic, kStat6}) {
    if (p.stat[k].current <= 0) p.stat[k].current = 0;
  }
  LimitPersonParam(person);
  return 1;
}

void LimitPersonParam(int32_t person) {
  if (person < 0 || person >= kPersonCount) return;
  Person& p = gPersons[person];
  if (p.level >= kLevelMax) {
    p.level = kLevelMax;
    p.exp = 0;
  }
  p.hpBase = AtMost(p.hpBase, 999);
  p.hp = AtMost(p.hp, 999);
  p.spBase = AtMost(p.spBase, 999);
  p.sp = AtMost(p.sp, 999);
  p.statPoints = AtMost(p.statPoints, 999);
  p.apBase = AtMost(p.apBase, 99);
  p.ap = AtMost(p.ap, 99);
  p.skillPoints = AtMost(p.skillPoints, 999);
  const int32_t* limit = TableRow(kTableStLimit, (uint32_t)person);
  if (!limit) return;
  // The StLimit row holds a limit and a step for each stat, so the limits are at the even words 0,
  // 2, 4 and 6.
  for (int k = 0; k < 4; ++k) p.stat[k].base = AtMost(p.stat[k].base, limit[2 * k]);
}

int32_t GetPersonParam(int32_t kind, int32_t person) {
  if (kind < 0 || kind > 6 || person < 0 || person >= kPersonCount) return -1;
  const Person& p = gPersons[person];
  const int32_t* F = gScriptScene.F;
  const int32_t* L = TableRow(kTableLvPtData, (uint32_t)person);
  const bool active = L && L[kLvPtEnabled] != 0 && F[kFBonusFlag + person] != 0;
  switch (kind) {
    // The bonus is a percentage of the base stat without equipment, rounded down: defence 45 at 25
    // percent gives 11 HP. The limit is applied again because the sum may pass 999.
    case 0: return AtMost(p.hp + (active ? p.stat[kStatDefence].base * L[kLvPtHpPercent] / 100 : 0), 999);
    case 1: return AtMost(p.ap + (active ? L[kLvPtApBonus] : 0), 99);
    case 2: return AtMost(p.sp + (active ? p.stat[kStatMagic].base * L[kLvPtSpPercent] / 100 : 0), 999);
    default: {
      const PersonStat& s = p.stat[kind - 3];
      // Kinds 3 to 6 are stats 0 to 3. Trust 35 and a base of 48 give 83 / 10 = 8 on top of the
      // current value.
      return s.current + (active ? (F[kFTrust + person] + s.base) / 10 : 0);
    }
  }
}
