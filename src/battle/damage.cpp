/*
 * Turns an attack into lost hp. ApplyDamage is the way in: it deals with a blocked cell, wakes the
 * defender, may pass the hit to the leader through Cover, then takes either a ready amount or the
 * result of SkillDamage, both of which queue their numbers in gDamagePopups. A unit left without
 * hp goes through Defeat before its new action and voice are set. The skill helpers split
 * skillInUse into a table row and a level block, and gCommandState decides whether a special
 * attack or pair bonus applies.
 */
#include "battle/damage.h"

#include <cmath>

#include "base/game_rand.h"
#include "battle/effect_instance.h"
#include "battle/move_range.h"
#include "battle/sim_file.h"
#include "battle/sim_state.h"
#include "battle/skill_table.h"
#include "battle/unit_action.h"
#include "battle/unit_status.h"
#include "sound/sound_play.h"
#include "strategy/battle_arithmetic.h"

GrowArray<DamagePopup> gDamagePopups;
TextureObject gDamageTexture;

namespace {

constexpr int32_t kCoverEffect = 6059;
constexpr int32_t kFlagPartner = 2;  // bit 1: protected by the leader; the x1.5 special attack
constexpr int32_t kFlagSpecial = 1;  // bit 0: the x1.2 special attack
constexpr int32_t kSpecialAttackState = 4, kPairState = 5;  // command states of the special attacks
constexpr int32_t kSpecialIgnoreDefence = 1, kSpecialCrimsonSlash = 31;
constexpr int32_t kMagicAttack = 3;

// 1 at level 1 and 2 at level 7, where (7 + 1) x 0.5 = 4.
double LevelFactor(int32_t level) { return std::sqrt((level + 1) * 0.5); }

// The leader covers a unit it protects: the leader takes the damage in its place.
Unit* Cover(Unit* D) {
  Unit* leader = UnitInUse(1);
  // The leader must be alive in slot 1; the effect still plays at the cell of the unit it
  // protects.
  if (!(D->flags & kFlagPartner) || !leader || leader->hp <= 0 || leader->typeRow != 1) return D;
  EffectAtCell(D->cellX, D->cellZ, kCoverEffect, 2.0f);
  SoundBattleSePlay("SE_109", nullptr);
  return leader;
}

// The damage of A's skill on D, its numbers shown hit by hit; 0 for a miss (shown as 0).
int SkillDamage(Unit* D, Unit* A, int32_t* total) {
  const int32_t* k = SkillInUseRecord(A);
  const int32_t* b = SkillInUseBlock(A);
  if (!k || !b) return 1;
  const int32_t hits = b[kLevelHits] > 0 ? b[kLevelHits] : 1;  // a block without hits lands once
  int64_t chance = b[kLevelChance] + UnitStatusValueOf(A, kStatusRequiem) - UnitStatusValueOf(A, kStatusBlind);
  int32_t attack, defence, element;
  if (k[kSkillAttackKind] == 0) {
    const int64_t dex = D->dex > 0 ? D->dex : 1;  // a defender without DEX is hit as with 1
    // With hitBonus 100 and equal dex the chance stays as it is; dex 20 against 40 turns 80 into
    // 100 x 20 x 80 / 40 / 100 = 40.
    chance = (static_cast<int64_t>(A->hitBonus) * A->dex * chance / dex) / 100;
    attack = WholePart(LevelFactor(A->level) * (A->strength * 1.25 + A->weaponAttack) * b[kLevelPower] * 0.01);
    defence = WholePart(LevelFactor(D->level) * (D->armourDefence + D->defence));
    element = A->attackElement;
  } else {
    attack = WholePart(LevelFactor(A->level) * A->magic * b[kLevelPower] * 0.025);
    defence = WholePart(LevelFactor(D->level) * D->magic * 2);
    element = k[kSkillElement];
  }
  if (k[kSkillSpecial] == kSpecialCrimsonSlash) {
    // The attack shrinks with the sp left: 30 of 120 turns 200 into 50. The sp is spent before the
    // hit roll, so a miss costs it too.
    attack = A->spMax > 0 ? static_cast<int32_t>(static_cast<int64_t>(A->sp) * attack / A->spMax) : 0;
    A->sp = 0;
  }
  if (chance < 10) chance = 10;
  // Result 2 lets ApplyDamage end a miss as a success with hp untouched; 0 means the number could
  // not be added.
  if (!GameChance(static_cast<int>(chance > 100000 ? 100000 : chance))) return DamagePopupAdd(D, 0, 0) ? 2 : 0;
  attack += static_cast<int32_t>(static_cast<int64_t>(attack) * UnitStatusValueOf(A, kStatusSongAttack) / 100);
  int64_t guard = UnitStatusValueOf(D, kStatusSongDefence) + UnitStatusValueOf(D, kStatusDefence) +
                  UnitStatusValueOf(D, kStatusProtection);
  if (k[kSkillAttackKind] == kMagicAttack) guard += UnitStatusValueOf(D, kStatusBarrier);
  defence += static_cast<int32_t>(defence * guard / 100);
  // Comes after the percentages, so no status brings the defence back.
  if (k[kSkillSpecial] == kSpecialIgnoreDefence) defence = 0;
  // Attack 300 on defence 120 with affinity 100 and outfit bonus 20 gives 180 x 120 / 100 = 216.
  int32_t damage = static_cast<int32_t>(static_cast<int64_t>(attack - defence) *
                                        (ElementAffinity(element, D->element) + GetOutfitAttrBonus(A->index, element)) /
                                        100);
  damage = ApplyOutfitDefence(D->index, element, damage);
  SpecialAttackBonus(A, &damage);
  const int32_t perHit = damage / hits;
  for (int32_t i = 0; i < hits; i++) {
    // A GameRand value of 0 to 32767 rolls 80 to 110 percent: 100 damage in 3 hits makes perHit 33
    // and each hit 26 to 36.
    int32_t value = static_cast<int32_t>((static_cast<int64_t>(GameRand(0)) * 31 / 32768 + 80) * perHit / 100);
    if (value < 1) value = 1;
    // Three hits get the delays 10, 5 and 0, so the one added last shows first; their sum follows
    // at 3 x 5 + 20 = 35.
    if (!DamagePopupAdd(D, value, (hits - 1 - i) * 5)) return 0;
    *total += value;
  }
  if (hits > 1 && !DamagePopupAdd(D, *total, hits * 5 + 20)) return 0;
  return 1;
}

void Defeat(Unit* D, Unit* A) {
  D->gauge = 0;
  for (int32_t& word : D->statuses) word = 0;
  D->waited = D->ap = D->sp = D->hp = 0;
  D->countdown = 10;
  D->lastAttacker = 0;
  if (A && A->index) {
    D->lastAttacker = A->index;
    AddExpAndMoney(A->index, D->index);
  }
  // The provoke status keeps the provoker's index as its value, so units provoked by the fallen
  // one are released here.
  for (int32_t slot = 1; slot < gUnits.count; slot++) {
    Unit* u = UnitInUse(slot);
    if (!u || u->action == kUnitActionDown || !UnitStatusActive(u, kStatusProvoke)) continue;
    if (*UnitStatusValue(u, kStatusProvoke) != D->index) continue;
    *UnitStatusTurns(u, kStatusProvoke) = 0;
    *UnitStatusValue(u, kStatusProvoke) = 0;
  }
}

}  // namespace

const int32_t* SkillInUseRecord(const Unit* unit) {
  // The lower three digits are the table row and the rest the level: 2045 is row 45 at level 2.
  const SkillData* skill = unit ? gSkillTable.At(unit->skillInUse % 1000) : nullptr;
  return skill ? skill->word : nullptr;
}

int32_t SkillInUseLevel(const Unit* unit) {
  const int32_t level = unit->skillInUse / 1000;
  return level > 2 ? 2 : (level < 0 ? 0 : level);
}

const int32_t* SkillInUseBlock(const Unit* unit) {
  const int32_t* k = SkillInUseRecord(unit);
  // The level blocks lie one behind the other, so the clamp to 0..2 keeps this index within three
  // blocks.
  return k ? &k[kSkillLevels + kSkillLevelWords * SkillInUseLevel(unit)] : nullptr;
}

int EffectAtCell(int32_t x, int32_t z, int32_t code, float scale) {
  const CellPoint cell = {x, z};
  return EffectAdd(EffectCodeGroup(code), EffectCodeNumber(code), &cell, scale, 0, 0, nullptr, 0, 0, 0, 0, 0);
}

void WakeAi(Unit* unit) {
  if (unit->aiMode == 1) unit->aiMode = 2;
}

void SpecialAttackBonus(const Unit* attacker, int32_t* damage) {
  if (gCommandState != kSpecialAttackState) return;
  if (attacker->flags & kFlagPartner)
    *damage = WholePart(*damage * 1.5);
  else if (attacker->flags & kFlagSpecial)
    *damage = WholePart(*damage * 1.2);
}

int32_t PairBonus(const Unit* caster, const Unit* target, int32_t value) {
  if (gCommandState != kPairState) return value;
  if ((caster->typeRow == 1 && (target->flags & kFlagPartner)) || (target->typeRow == 1 && (caster->flags & kFlagPartner)))
    return WholePart(value * 1.2);
  return value;
}

int DamagePopupAdd(const Unit* unit, int32_t value, int32_t delay) {
  if (!gDamageTexture.texture) {
    if (!SimTextureLoad(&gDamageTexture, "SYSTEM\\DAMAGE.tga", 0)) return 0;
  }
  if (!gDamagePopups.data && !gDamagePopups.Reserve(10, 10)) return 0;
  DamagePopup popup = {};
  popup.alive = 1;
  popup.delay = delay;
  // The position is copied, so the number stays where the unit stood when it was hit.
  for (int i = 0; i < 3; i++) popup.position[i] = unit->position[i];
  popup.value = value < 0 ? -value : value;
  popup.recovery = value < 0;
  return gDamagePopups.Append(popup);
}

int DamageNumbersShowing() {
  // A number still waiting out its delay is alive and counts too.
  for (int32_t i = 0; i < gDamagePopups.count; i++)
    if (gDamagePopups.data[i].alive) return 1;
  return 0;
}

int ApplyDamage(Unit* D, int32_t amount, Unit* A, int32_t, int32_t direct) {
  const MapCell* cell = MapCellAt(D->cellX, D->cellZ);
  // On a blocked cell the unit falls whatever the amount, with no number and no cover.
  if (cell && cell->blocked) {
    D->hp = 0;
  } else {
    WakeAi(D);
    UnitGetUp(D);
    if (D->invulnerable) {
      gActionRunning = 0;
      return 1;
    }
    // From here on D may be the leader, who then takes the number, the hp loss and the action.
    D = Cover(D);
    int32_t total = 0;
    if (direct) {
      if (amount < 0) amount = A ? GetFirePower(A->index, D->index) : 0;
      if (!DamagePopupAdd(D, amount, 0)) return 0;
      if (amount == 0) return 1;
      total = amount;
    } else {
      const int result = SkillDamage(D, A, &total);
      if (result != 1) return result == 2;
    }
    if (total != 0) {
      // Damage from anyone but the provoker breaks the provocation.
      if (UnitStatusActive(D, kStatusProvoke) && A && A->index != *UnitStatusValue(D, kStatusProvoke)) {
        *UnitStatusTurns(D, kStatusProvoke) = 0;
        *UnitStatusValue(D, kStatusProvoke) = 0;
      }
      D->hp -= total;
    }
  }
  if (D->hp <= 0) Defeat(D, A);
  if (A) AddLvPtGauge(A->index, D->index, direct);
  // The action is set first because UnitVoice goes by the unit's current action.
  UnitSetAction(D, D->hp > 0 ? kUnitActionDamaged : kUnitActionDown, nullptr);
  UnitVoice(D);
  return 1;
}
