/*
 * Fills a person record from a row of the person table and moves equipment between a person's hard
 * points and the shared possession counts. SetPersonData copies texts and values, then equips
 * through SetOutfit, or for an enemy through SetEnemyOutfit, which leaves the counts alone.
 * SetOutfit first empties the hard point with DelOutfit, so a replaced item returns to the counts
 * before the new one is taken. Equipment bonuses are not added here; CalcPersonParam does that.
 */
#include "strategy/person.h"

#include <cstring>

#include "base/error_message.h"
#include "strategy/subframe_save_block.h"
#include "strategy/subframe_tables.h"

namespace {

void CopyRowText(char* out, const int32_t* row, uint32_t byteOffset) {
  const char* text = reinterpret_cast<const char*>(row) + byteOffset;
  // At most 39 bytes are copied, so the terminator still fits into the 40; a text that fills its
  // whole field loses the last byte.
  size_t n = strnlen(text, kPersonTextBytes - 1);
  memcpy(out, text, n);
  out[n] = 0;
}

int IsTwoHanded(int32_t item) { return TableWord(kTableWeaponBase, (uint32_t)item, kWbTwoHanded, 0) == 1; }

int ItemInTable(int32_t item) { return item >= 0 && (uint32_t)item < TableCount(kTableWeaponBase); }

}  // namespace

int SetPersonData(int enemy, Person* person, uint32_t row) {
  const int32_t* r = TableRow(kTablePersonBase, row);
  if (!r) return 0;
  CopyRowText(person->name, r, 0);
  CopyRowText(person->secondName, r, kPbSecondName * 4);
  CopyRowText(person->pictureName, r, kPbPictureName * 4);
  person->element = r[kPbElement];
  person->level = r[kPbLevel];
  person->exp = 0;
  person->hpBase = person->hp = r[kPbHp];
  person->apBase = person->ap = r[kPbAp];
  person->spBase = person->sp = r[kPbSp];
  person->statPoints = 0;
  person->battleValueSum = 0;
  for (int k = 0; k < kPersonStatCount; ++k) person->stat[k] = {r[kPbStats + k], r[kPbStats + k], 0, 0};
  person->skillPoints = 0;
  person->reserved74 = 0;
  memset(person->skill, 0, sizeof person->skill);
  for (int i = 0; i < 4; ++i) {
    int32_t id = r[kPbSkills + 2 * i], level = r[kPbSkills + 2 * i + 1];
    if (id == 0) continue;
    if (level > 2) {
      ErrorMessage("DATA ERROR", "SKILL LEVELが %d  2以上は設定不可", level);
      level = 2;
    }
    person->skill[i] = {id, level, 0};
  }
  // The hard points must be zero before the loop, or DelOutfit inside SetOutfit would add leftover
  // values of the record to the possession counts.
  memset(person->hardPoint, 0, sizeof person->hardPoint);
  for (int hp = 0; hp <= 10; ++hp) {
    if (enemy) {
      SetEnemyOutfit(person, hp, r[kPbItems + hp]);
    } else {
      SetOutfit(person, hp, r[kPbItems + hp]);
    }
  }
  person->hotel[0] = person->hotel[1] = 0;
  person->defeated[0] = person->defeated[1] = 0;
  person->levelGauge = 0;
  person->exported = 0;
  return 1;
}

int SetOutfit(Person* person, int32_t hp, int32_t item) {
  if (hp < 0 || hp >= kHardPointCount) return ErrorMessage("SetOutfit", "point number error %d", hp);
  if (!ItemInTable(item)) return ErrorMessage("SetOutfit", "wp number error %d", item);
  if (item == 0) return 0;
  if ((hp == kHandLeft || hp == kHandRight) && IsTwoHanded(item)) {
    // If a two-handed item is held already, the first call clears both hands and the second finds
    // nothing, so the item is counted back only once.
    DelOutfit(person, kHandLeft);
    DelOutfit(person, kHandRight);
    person->hardPoint[kHandLeft] = person->hardPoint[kHandRight] = item;
  } else {
    DelOutfit(person, hp);
    person->hardPoint[hp] = item;
  }
  // Putting on the item already worn leaves its count as it was: 3 becomes 4 in DelOutfit and 3
  // again here. At a count of 0 the item is still equipped and the count stays 0.
  if (item < kItemCount && gSubFrameSave.possession[item] > 0) gSubFrameSave.possession[item] -= 1;
  return 1;
}

int DelOutfit(Person* person, int32_t hp) {
  if (hp < 0 || hp >= kHardPointCount) return ErrorMessage("DelOutfit", "point number error %d", hp);
  int32_t item = person->hardPoint[hp];
  if (item == 0) return 0;
  if (item > 0 && item < kItemCount) gSubFrameSave.possession[item] += 1;
  if ((hp == kHandLeft || hp == kHandRight) && IsTwoHanded(item)) {
    person->hardPoint[kHandLeft] = person->hardPoint[kHandRight] = 0;
  } else {
    person->hardPoint[hp] = 0;
  }
  return 1;
}

int SetEnemyOutfit(Person* person, int32_t hp, int32_t item) {
  if (!ItemInTable(item)) return ErrorMessage("SetEnemyOutfit", "wp number error %d", item);
  if (item == 0) return 0;
  if (hp < 0 || hp >= kHardPointCount) return ErrorMessage("SetEnemyOutfit", "point number error %d", hp);
  person->hardPoint[hp] = item;
  return 1;
}
