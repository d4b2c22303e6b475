// The battle's accounts: points, money, kills, damage, SP used, gained items and the level-point
// gauge, and the sortie's state written back after the battle.
#include <cstring>

#include "base/error_message.h"
#include "scenario/script_scene.h"
#include "strategy/battle_arithmetic.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_save_block.h"
#include "strategy/subframe_tables.h"
#include "battle/unit.h"

namespace {

constexpr int32_t kGaugeMax = 1000;
// Slots 7..9 hold summoned units, and the slots from 10 on belong to the computer's side.
constexpr int32_t kSummonFirst = 7, kSummonLast = 9, kPartyEnd = 10;
// Word numbers in a person's LvPtData row. Each gain is a pair: the word named here, and the next
// one for a unit whose flag bit 2 is set.
enum : uint32_t { kLvPtGaugeOn = 1, kLvPtHitSkill = 11, kLvPtHitAttack = 13, kLvPtDefeatSkill = 15,
                  kLvPtDefeatAttack = 17, kLvPtBeingHit = 19 };

// The unit's type is 1-based and the tables 0-based, so a cleared unit (type 0) gives -1 just as a
// missing one does.
int32_t TypeRowOf(int32_t slot) {
  const Unit* u = gUnits.At(slot);
  return u ? u->typeRow - 1 : -1;
}

// The slot whose person a unit fights for: a summoned unit's summoner.
int32_t PersonSlot(int32_t slot) {
  if (slot >= kSummonFirst && slot <= kSummonLast) {
    const Unit* u = gUnits.At(slot);
    // The last three digits are the summoner's slot: 2003 means slot 3.
    return u ? u->summoner % 1000 : -1;
  }
  return slot;
}

void AddGauge(Unit* u, int32_t gain) {
  int32_t& g = u->gauge;
  g += gain;
  if (g > kGaugeMax) g = kGaugeMax;
}

// A computer unit hit party unit d.
void GaugeOfHitPartyUnit(int32_t d) {
  // AddLvPtGauge has already checked that the unit exists and has a type, so neither is tested
  // again here.
  Unit* D = gUnits.At(d);
  const int32_t r = TypeRowOf(d);
  if (d >= kPartyEnd || r >= kPersonCount) return;
  const int32_t* L = TableRow(kTableLvPtData, (uint32_t)r);
  if (!L || L[kLvPtGaugeOn] == 0) return;
  const int32_t flags = D->flags;
  if (L[kLvPtEnabled] != 0 && flags == 8) return;
  // Comes before the test of bit 16, so a fallen unit loses its gauge even where that bit would
  // stop a gain.
  if (D->hp < 1) {
    D->gauge = 0;
    return;
  }
  int32_t c = 0;
  if (L[kLvPtEnabled] != 0) {
    if (flags & 16) return;
    if (flags & 2) c = 1;
  }
  AddGauge(D, L[kLvPtBeingHit + c]);
}

}  // namespace

// Follows a summoned unit to its summoner first: slot 8 with summoner 3 gives the person of slot
// 3, so type 5 there means person 4. Types beyond the party give -1.
int32_t UnitPerson(int32_t slot) {
  const int32_t p = TypeRowOf(PersonSlot(slot));
  return p >= 0 && p < kPersonCount ? p : -1;
}

// Called for a defeat of unit d by unit a. Kills by the computer's units earn nothing, and a
// summoned unit's kill goes to its summoner. The points are booked under the person, not the slot,
// and the money is pooled in F until SetBattleExp pays it out.
void AddExpAndMoney(int32_t a, int32_t d) {
  if (a >= kPartyEnd) return;
  const int32_t slot = PersonSlot(a);
  const int32_t p = TypeRowOf(slot);
  const int32_t r = TypeRowOf(d);
  const int32_t* row = r >= 0 ? TableRow(kTablePersonBase, (uint32_t)r) : nullptr;
  if (p < 0 || p >= kPersonCount || !row) {
    ErrorMessage("AddExpAndMoney", "AttackID = %d  DestoryID = %d", slot, d);
    return;
  }
  BattleResult& result = gSubFrameSave.results[p];
  result.exp += row[kPbPoints];
  result.defeated += 1;
  gScriptScene.F[kFBattleMoney] += row[kPbMoney];
}

void AddResultSpUsed(int32_t a, int32_t sp) {
  if (a < 0 || a >= kPartyEnd) return;
  const int32_t p = UnitPerson(a);
  if (p >= 0) gSubFrameSave.results[p].spUsed += sp;
}

// Call it after the damage is taken off, because the target's remaining HP chooses between the hit
// and the defeat gain. An attacker from slot 10 on fills the gauge of the party unit it hit
// instead.
void AddLvPtGauge(int32_t a, int32_t d, int32_t direct) {
  Unit* A = gUnits.At(a);
  if (!A || !gUnits.At(d) || TypeRowOf(a) < 0 || TypeRowOf(d) < 0) return;
  if (a >= kPartyEnd) return GaugeOfHitPartyUnit(d);

  Unit* credited = A;
  int32_t r = TypeRowOf(a);
  if (a >= kSummonFirst) {
    // A summoned unit's hits are credited to person 5 when that person fights.
    credited = nullptr;
    for (int32_t s = 0; s <= 5 && !credited; ++s) {
      // Type 6 is person 5, as types are one higher than persons.
      if (gUnits.At(s) && gUnits.At(s)->typeRow == 6) credited = gUnits.At(s);
    }
    if (!credited && A->typeRow == 6) credited = A;
    if (!credited) return;
    // The gain must come from the row of the unit credited, not from the summoned unit's own.
    r = 5;
  }
  if (r >= kPersonCount) return;
  const int32_t* L = TableRow(kTableLvPtData, (uint32_t)r);
  if (!L || L[kLvPtGaugeOn] == 0) return;
  int32_t c = 0;
  if (L[kLvPtEnabled] != 0) {
    const int32_t flags = credited->flags;
    if (flags & 8) return;
    if (flags & 2) c = 1;
  }
  const bool standing = gUnits.At(d)->hp >= 1;
  // For example, a direct attack that leaves 0 HP takes word 17, or 18 when the credited unit has
  // flag bit 2.
  const uint32_t word = standing ? (direct ? kLvPtHitAttack : kLvPtHitSkill) : (direct ? kLvPtDefeatAttack : kLvPtDefeatSkill);
  AddGauge(credited, L[word + c]);
}

// Run it before enemies are placed: SetBattleCharaData adds each one's points to rewardTotal, and
// clearing later would lose them.
void ClearBattleResult() {
  gScriptScene.F[kFBattleMoney] = 0;
  gSubFrameSave.rewardTotal = 0;
  std::memset(gSubFrameSave.gainedItems, 0, sizeof gSubFrameSave.gainedItems);
  std::memset(gSubFrameSave.results, 0, sizeof gSubFrameSave.results);
}

void AddGetItem(int32_t item) {
  if (item < 0 || (uint32_t)item >= TableCount(kTableWeaponBase)) {
    ErrorMessage("AddGetItem", "item_number Error = %d", item);
    return;
  }
  for (GainedItem& g : gSubFrameSave.gainedItems) {
    // Entries fill from the front and are not removed singly, so an item already held is met
    // before the first free entry and its count grows there.
    if (g.item == 0 || g.item == item) {
      g.item = item;
      g.count += 1;
      return;
    }
  }
  ErrorMessage("AddGetItem", "取得アイテムエリアに空きがありません");
}

// Must run before SetBattleExp, which copies the items in the results back to the persons; without
// it their carried items would be overwritten with the cleared zeros. Empty slots and units that
// are not party persons are skipped.
void StoreUnitResults() {
  for (int32_t slot = 1; slot <= 6; ++slot) {
    const Unit* u = gUnits.At(slot);
    const int32_t p = TypeRowOf(slot);
    if (!u || p < 0 || p >= kPersonCount) continue;
    BattleResult& result = gSubFrameSave.results[p];
    result.hp = u->hp;
    for (int i = 0; i < 3; ++i) result.items[i] = u->items[i];
    gPersons[p].levelGauge = u->gauge;
  }
}
