// What the equipment gives: the sums over a person's or a unit's eight equipment slots, status
// resistance, element boosts and guards, and the regeneration at a unit's turn.
#include <cmath>

#include "base/error_message.h"
#include "strategy/battle_arithmetic.h"
#include "strategy/person.h"
#include "strategy/subframe_save_block.h"
#include "strategy/subframe_tables.h"
#include "battle/unit.h"

namespace {

// The position in this array is the `kind` that callers pass as a plain number: 0 armour, 1 hit, 2
// attack, 3 critical, 4 HP and 5 SP regeneration. Reordering it changes what those calls return.
constexpr uint32_t kSumWord[6] = {kWbArmour, kWbHitBonus, kWbAttackBonus, kWbCritical, kWbHpRegen, kWbSpRegen};
// Guard kinds of an item: 1 cuts damage of its element, 2 raises the wearer's own attacks, 254
// survives a deadly blow, 255 blocks all damage.
constexpr int32_t kGuardElement = 1, kGuardBoost = 2, kGuardLastStand = 254, kGuardFull = 255;
constexpr int32_t kEveryElement = 6, kEveryStatus = 7;

Unit* SlotUnit(int32_t slot) { return gUnits.At(slot); }
constexpr int kEquipmentCount = 8;

// Walks eight equipment words, adding word(item) of each item that counts. A two-handed item in
// the second hand is skipped when skipTwoHanded is set. 0 and a box on an item outside the table.
template <class Word>
int32_t SumEquipment(const int32_t* equipment, bool skipTwoHanded, const char* title, Word word) {
  int32_t sum = 0;
  for (int i = 0; i < kEquipmentCount; ++i) {
    int32_t item = equipment[i];
    if (item == 0) continue;
    const int32_t* w = TableRow(kTableWeaponBase, (uint32_t)item);
    // One bad item gives up the whole sum, including what earlier slots added.
    if (!w) return ErrorMessage(title, "武器データ番号に異常がある %d", item);
    // Without this, a two-handed item entered in both hands would count twice.
    if (skipTwoHanded && i == kHandRight && w[kWbTwoHanded] == 1) continue;
    sum += word(w);
  }
  return sum;
}

int32_t SumKind(const int32_t* equipment, int32_t kind) {
  if (kind < 0 || kind >= 6) return 0;
  return SumEquipment(equipment, true, "GetOutfitBoxPara", [kind](const int32_t* w) { return w[kSumWord[kind]]; });
}

}  // namespace

int32_t GetOutfitBoxPara(int32_t person, int32_t kind) {
  if (person < 0 || person >= kPersonCount) return 0;
  return SumKind(gPersons[person].hardPoint, kind);
}

int32_t GetUnitOutfitBoxPara(int32_t slot, int32_t kind) {
  Unit* u = SlotUnit(slot);
  return u ? SumKind(u->equipment, kind) : 0;
}

int32_t GetUnitHitBonus(int32_t slot) { return GetUnitOutfitBoxPara(slot, 1); }
int32_t GetUnitArmour(int32_t slot) { return GetUnitOutfitBoxPara(slot, 0); }
int32_t GetUnitWeaponAttack(int32_t slot) { return GetUnitOutfitBoxPara(slot, 2); }

// WeaponStatusOnHit takes this sum off the weapon's chance: guards of 15 and 10 turn a chance of
// 40 into 15.
int32_t CheckConditionChangeDefItem(int32_t slot, int32_t kind) {
  Unit* u = SlotUnit(slot);
  if (!u) return 0;
  return SumEquipment(u->equipment, true, "CheckConditionChangeDefItem", [kind](const int32_t* w) {
    return w[kWbStatusKind] == kind || w[kWbStatusKind] == kEveryStatus ? w[kWbStatusChance] : 0;
  });
}

int32_t GetOutfitAttrBonus(int32_t slot, int32_t element) {
  Unit* u = SlotUnit(slot);
  if (!u) return 0;
  int32_t sum = 0;
  // Unlike SumEquipment, an item without a table row is passed over with no box, and a two-handed
  // item counts in either hand.
  for (int32_t item : u->equipment) {
    const int32_t* w = TableRow(kTableWeaponBase, (uint32_t)item);
    if (!w || w[kWbGuardKind] != kGuardBoost) continue;
    if (w[kWbElement] == element || w[kWbElement] == kEveryElement) sum += w[kWbStatusValue];
  }
  return sum;
}

int32_t ApplyOutfitDefence(int32_t slot, int32_t element, int32_t damage) {
  Unit* u = SlotUnit(slot);
  if (!u) return damage;
  // Guards work in slot order on the damage left by the slots before: 100 through cuts of 20 and
  // 10 percent becomes 80, then 72.
  for (int32_t item : u->equipment) {
    const int32_t* w = TableRow(kTableWeaponBase, (uint32_t)item);
    if (!w) continue;
    const int32_t kind = w[kWbGuardKind];
    if (kind == kGuardElement && (w[kWbElement] == element || w[kWbElement] == kEveryElement)) {
      // A cut takes at least 1, so damage 3 at 20 percent drops to 2, and the floor of 1 below
      // keeps an element guard from stopping a blow entirely.
      int32_t cut = (int32_t)((int64_t)damage * w[kWbStatusValue] / 100);
      damage -= cut < 1 ? 1 : cut;
      if (damage < 1) damage = 1;
    } else if (kind == kGuardLastStand) {
      // With armour 30 and defence 24 this takes off 34. If the rest would still kill, the unit's
      // hp is set to 2 right here and no damage is reported, so calling this function can change
      // the unit.
      damage -= GetUnitArmour(slot) + u->defence / 6;
      if ((int64_t)u->hp - damage < 1) {
        u->hp = 2;
        return 0;
      }
      if (damage < 1) damage = 1;
    } else if (kind == kGuardFull) {
      return 0;
    }
  }
  return damage;
}

int UpdateOutfitEffect(int32_t slot) {
  Unit* u = SlotUnit(slot);
  // Slot 0 is refused here, although the sums above accept it.
  if (slot < 1 || !u) return ErrorMessage("UpdateOutfitEffect", "index番号異常 index = %d", slot);
  u->hp += GetUnitOutfitBoxPara(slot, 4);
  // Regeneration stops at the maximum: 95 of 100 with 10 regained ends at 100.
  if (u->hp > u->hpMax) u->hp = u->hpMax;
  u->sp += GetUnitOutfitBoxPara(slot, 5);
  if (u->sp > u->spMax) u->sp = u->spMax;
  return 1;
}
