/*
 * Settles a finished battle and serves figures and names to other code. SetBattleExp moves the
 * accounts gathered in gSubFrameSave and F into the persons, the item stock and the money.
 * ExportPersonStatus copies a person's figures into consecutive script words, and GetPoseName
 * finds a name in the pose table.
 */
#include "base/error_message.h"
#include "scenario/script_scene.h"
#include "strategy/battle_arithmetic.h"
#include "strategy/money.h"
#include "strategy/person.h"
#include "strategy/person_growth.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_save_block.h"
#include "strategy/subframe_tables.h"

// Call it once a battle, after StoreUnitResults. The results and gained items are not cleared
// here, so a second call would add them again.
void SetBattleExp() {
  int32_t* F = gScriptScene.F;
  for (int32_t p = 0; p < kPersonCount; ++p) {
    const int32_t sortie = F[kFSortie + p];
    // States 2 and 3 are the ones SetBattleCharaData sends into battle.
    if (sortie != 2 && sortie != 3) continue;
    Person& person = gPersons[p];
    const BattleResult& r = gSubFrameSave.results[p];
    person.exp += r.exp;
    person.defeated[0] += r.defeated;
    person.defeated[1] += r.defeated;
    person.battleValueSum += r.value;
    // Drops the skill that CarriedItemWord packed above the item number: 2012045 is item 45 with
    // skill 12 at level 2.
    for (int i = 0; i < 3; ++i) person.hardPoint[8 + i] = r.items[i] % 1000;
    // Comes after the points are added, so that the level follows the new total.
    LevelUpPerson(p);
  }
  for (const GainedItem& g : gSubFrameSave.gainedItems) {
    if (g.item == 0 || g.count == 0) continue;
    if (g.item >= 0 && g.item < kItemCount) {
      gSubFrameSave.possession[g.item] += g.count;
    } else {
      ErrorMessage("SetBattleExp", "Item Number Error %d ", g.item);
    }
  }
  AddMoney(F[kFBattleMoney]);
  // Emptied once paid, so the same money is not added again.
  F[kFBattleMoney] = 0;
  if (F[kFKeepBonus] == 0) {
    for (int i = 0; i <= 13; ++i) F[kFBonusFlag + i] = 0;
  }
  F[kFLevelUpB] = 0;
}

int ExportPersonStatus(int32_t person) {
  // A bad number leaves the script words untouched, yet the result is 1 as well.
  if (person < 0 || person >= kPersonCount) return 1;
  // The script reads the same figures the screens show, summed afresh.
  CalcPersonParam(person);
  const Person& p = gPersons[person];
  int32_t* out = gScriptScene.F + kFStatusExport;
  out[0] = GetPersonParam(0, person);
  out[1] = p.hpBase;
  out[2] = GetPersonParam(1, person);
  out[3] = p.apBase;
  out[4] = GetPersonParam(2, person);
  out[5] = p.spBase;
  // Four pairs in words 6..13, the current value and then the base: k = 2 fills 10 and 11.
  for (int k = 0; k < 4; ++k) {
    out[6 + 2 * k] = GetPersonParam(3 + k, person);
    out[7 + 2 * k] = p.stat[k].base;
  }
  out[14] = GetAttackVal(person);
  out[15] = GetDefenceVal(person);
  out[16] = p.level;
  out[17] = p.exp;
  out[18] = p.exported;
  out[19] = p.defeated[1];
  out[20] = p.defeated[0];
  out[21] = p.hotel[0];
  out[22] = p.hotel[1];
  return 1;
}

const char* GetPoseName(int32_t row, int32_t pose) {
  if (row < 0 || pose < 0 || pose >= (int32_t)kPoseCount) return nullptr;
  const int32_t* r = TableRow(kTablePose, (uint32_t)row);
  if (!r) return nullptr;
  // The row is a run of fixed-width names, so the offset is counted in bytes and the result points
  // into the table.
  return reinterpret_cast<const char*>(r) + pose * kPoseNameBytes;
}
