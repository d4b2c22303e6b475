/*
 * Supplies the figures and positions of one row at a time, and pays out the points that row 1
 * announces. Both jobs read the award through the same helper, so the number shown and the number
 * granted agree.
 */
#include "strategy/level_mode_rows.h"

#include "scenario/script_scene.h"
#include "strategy/person.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_save_block.h"
#include "strategy/subframe_tables.h"

static int32_t SkillPointsOfStay(int32_t person) {
  return TableWord(kTableLvPtData, (uint32_t)person, kLvPtSkillPoints, 0);
}

int GetLvModeRow(int32_t person, int row, LvModeRow* out) {
  if (person < 0 || person >= kPersonCount || row < 1 || row > kLvModeRowCount) return 0;
  const Person& ps = gPersons[person];
  *out = LvModeRow{};
  if (row == 1 || row == 2) {
    out->leftX = 128;
    out->leftY = row == 1 ? 44 : 96;
    out->left = row == 1 ? SkillPointsOfStay(person) : gScriptScene.F[kFTrust + person];
    return 1;
  }
  // Rows 3..5 HP, AP, SP; rows 6..9 the four stats, after a gap of one line.
  static const int32_t kY[kLvModeRowCount - 2] = {150, 174, 198, 246, 270, 294, 318};
  const int32_t withEquipment[kLvModeRowCount - 2] = {
      ps.hp, ps.ap, ps.sp, ps.stat[kStatDex].current, ps.stat[kStatStrength].current,
      ps.stat[kStatDefence].current, ps.stat[kStatMagic].current};
  // One index serves the y table, the value table and the parameter number of GetPersonParam, so
  // all three must keep the same order: row 6 gives i = 3, which is DEX at y 246.
  int i = row - 3;
  out->leftX = 92;
  out->leftY = out->rightY = kY[i];
  out->left = withEquipment[i];
  out->hasRight = 1;
  out->rightX = 164;
  out->right = GetPersonParam(i, person);
  out->rightRaised = out->right > out->left;
  return 1;
}

// Every call adds the points again, so it belongs in a set-up that runs once per stay.
// InitLvModeFunc calls it only after the layout has loaded.
void GrantLvModeSkillPoints(int32_t person) {
  if (person < 0 || person >= kPersonCount) return;
  gPersons[person].skillPoints += SkillPointsOfStay(person);
  gPersons[0].skillPoints += SkillPointsOfStay(0);
}
