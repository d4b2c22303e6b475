// Persons made into battle units: the sortie at a battle's opening, single persons and enemy rows
// placed later.
#include <cstring>

#include "base/error_message.h"
#include "scenario/script_scene.h"
#include "strategy/battle_arithmetic.h"
#include "strategy/person.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_save_block.h"
#include "strategy/subframe_tables.h"
#include "battle/unit.h"

namespace {

constexpr int32_t kSortieSlots = 6;
constexpr uint32_t kPbLoopSoundByte = 296;
constexpr size_t kSoundSourceBytes = 32;  // the tables' sound name fields
// Share of an enemy's DEX by its slot's last digit.
constexpr int32_t kEnemyDexPercent[10] = {80, 85, 80, 90, 90, 95, 95, 100, 100, 100};

// A text into a unit's field, cut at the field and NUL-terminated.
void CopyText(char* out, size_t outBytes, const char* in, size_t inBytes) {
  std::memset(out, 0, outBytes);
  const size_t n = strnlen(in, inBytes);
  std::memcpy(out, in, n < outBytes - 1 ? n : outBytes - 1);
}

// A sound name from a table row; "Not" stands for no sound.
template <size_t N>
void CopySoundName(char (&out)[N], const int32_t* row, uint32_t rowByte) {
  static const int32_t kNoRow[1] = {0};
  const char* in = row ? reinterpret_cast<const char*>(row) + rowByte : reinterpret_cast<const char*>(kNoRow);
  if (std::strncmp(in, "Not", kSoundSourceBytes) == 0) in = "";
  CopyText(out, N, in, kSoundSourceBytes);
}

int32_t WeaponWord(int32_t item, uint32_t word) { return TableWord(kTableWeaponBase, (uint32_t)item, word, 0); }

// The person's value of GetPersonParam, or the record's own word for rows outside the party.
int32_t ParamOr(int32_t kind, int32_t row, int32_t own) {
  const int32_t v = GetPersonParam(kind, row);
  return v == -1 ? own : v;
}

// A party person goes into battle with the figures its bases and equipment give now: the values
// with equipment are only summed when a screen shows the person, and a person nobody looked at
// since the party started or levelled would fight with stale ones.
void PartyPersonToUnit(int32_t person, int32_t slot) {
  CalcPersonParam(person);
  PersonToUnit(&gPersons[person], slot, person);
}

}  // namespace

void UnitTakeWeapon(Unit* u, int32_t hand) {
  u->targetShape = WeaponWord(hand, kWbTargetShape);
  u->attackRange = WeaponWord(hand, kWbRange) + 1;
  u->attackKind = 0;
  u->attackCost = WeaponWord(hand, kWbAttackCost);
  u->typeWord76 = WeaponWord(hand, kWbEffectHigh) + WeaponWord(hand, kWbEffectLow) * 1000;
  u->projectile = WeaponWord(hand, kWbProjectileLow) + WeaponWord(hand, kWbProjectileHigh) * 1000;
  u->typeWord78 = WeaponWord(hand, kWbModelLow) + WeaponWord(hand, kWbModelHigh) * 1000;
  const int32_t* weapon = TableRow(kTableWeaponBase, (uint32_t)hand);
  CopySoundName(u->attackSound, weapon, kWbAttackSoundByte);
  CopySoundName(u->hitSound, weapon, kWbHitSoundByte);
}

int32_t CarriedItemWord(int32_t item) {
  return item + (WeaponWord(item, kWbEffectLow) + WeaponWord(item, kWbEffectHigh) * 1000) * 1000;
}

void PersonToUnit(const Person* record, int32_t slot, int32_t row) {
  Unit* u = gUnits.At(slot);
  if (!u || !record) return;
  const int32_t hand = record->hardPoint[kHandRight] == 0 ? 1 : record->hardPoint[kHandRight];

  CopyText(u->subName, sizeof u->subName, record->secondName, sizeof record->secondName);
  CopyText(u->name, sizeof u->name, record->pictureName, sizeof record->pictureName);
  u->typeRow = row + 1;
  u->level = record->level + 1;
  u->hp = u->hpMax = ParamOr(0, row, record->hp);
  u->ap = u->apMax = ParamOr(1, row, record->ap);
  u->sp = u->spMax = ParamOr(2, row, record->sp);
  const int32_t dex = record->stat[kStatDex].current;
  u->dex = row < kPersonCount ? ParamOr(3, row, dex) : WholePart(dex * kEnemyDexPercent[slot % 10] * 0.01);
  u->strength = ParamOr(4, row, record->stat[kStatStrength].current);
  u->defence = ParamOr(5, row, record->stat[kStatDefence].current);
  u->magic = ParamOr(6, row, record->stat[kStatMagic].current);
  u->element = record->element;
  u->word121 = 0;

  UnitTakeWeapon(u, hand);
  CopySoundName(u->loopSound, TableRow(kTablePersonBase, (uint32_t)row), kPbLoopSoundByte);

  for (int i = 0; i < kUnitSkillCount; ++i) u->skills[i] = record->skill[i].id + record->skill[i].level * 1000;
  for (int i = 0; i < 8; ++i) u->equipment[i] = record->hardPoint[i];
  if (u->equipment[kHandRight] == 0) u->equipment[kHandRight] = 1;
  for (int i = 0; i < 3; ++i) u->items[i] = CarriedItemWord(record->hardPoint[8 + i]);
  u->hitBonus = GetUnitHitBonus(slot);
  u->armourDefence = GetUnitArmour(slot);
  u->weaponAttack = GetUnitWeaponAttack(slot);
  if (row >= kPersonCount) return;

  int32_t* F = gScriptScene.F;
  u->points = F[kFTrust + row];
  u->gauge = record->levelGauge;
  const int32_t* L = TableRow(kTableLvPtData, (uint32_t)row);
  if (!L || L[1] == 0) {
    F[kFBonusFlag + row] = 0;
  } else {
    u->flags = L[kLvPtEnabled] != 0 && F[kFBonusFlag + row] != 0 ? 1 : 8;
  }
  const int32_t* sp = TableRow(kTableSpSkillData, (uint32_t)row);
  if (!sp) return;
  u->special[0] = sp[57];
  u->special[1] = sp[59] + sp[58] * 1000;
  u->special[2] = sp[0];
  u->special[3] = sp[2] + sp[1] * 1000;
}

void SetBattleCharaData(int32_t slot, int32_t type) {
  if (!gUnits.At(slot)) {
    ErrorMessage("SetBattleCharaData", "index番号異常 index = %d", slot);
    return;
  }
  if (slot == 0) {
    int32_t next = 1;
    for (int32_t p = 0; p < kPersonCount; ++p) {
      const int32_t state = gScriptScene.F[kFSortie + p];
      if (state != 2 && state != 3) continue;
      if (next > kSortieSlots) {
        ErrorMessage("SetBattleCharaData", "キャラクター出撃数が６人以上");
        break;
      }
      PartyPersonToUnit(p, next++);
    }
    for (; next <= kSortieSlots; ++next) {
      if (Unit* u = gUnits.At(next)) std::memset(u, 0, sizeof *u);
    }
    return;
  }
  const int32_t t = type - 1;
  if (t < 1 || (uint32_t)t >= TableCount(kTablePersonBase)) {
    ErrorMessage("SetBattleCharaData", "type番号異常 type = %d", type);
    return;
  }
  if (t < kPersonCount) {
    PartyPersonToUnit(t, slot);
    return;
  }
  Person enemy{};
  SetPersonData(1, &enemy, (uint32_t)t);
  PersonToUnit(&enemy, slot, t);
  gSubFrameSave.rewardTotal += TableWord(kTablePersonBase, (uint32_t)t, kPbPoints, 0);
}
