// Record look-ups of the battle menus and the status screens: weapons, victory conditions, skills.
#include "base/error_message.h"
#include "battle/skill_table.h"
#include "scenario/script_scene.h"
#include "strategy/battle_arithmetic.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_tables.h"

namespace {

constexpr uint32_t kVictoryTextBytes = 128;
constexpr int32_t kVictoryConditionCount = 3;

// Callers pass rows of the skill table; a number outside it reads as an empty record.
const SkillData* SkillRecord(int32_t skill) {
  // Static, so the address handed out for an unknown skill stays valid after the call. Its cost
  // words read as zero.
  static const SkillData kNone{};
  const SkillData* s = gSkillTable.At(skill);
  return s ? s : &kNone;
}

}  // namespace

// The sign is tested before the cast, since -1 as uint32_t would ask for row 4294967295. A missing
// row is reported and comes back as null, which callers must expect.
const int32_t* GetWeaponPtr(int32_t n) {
  const int32_t* w = n >= 0 ? TableRow(kTableWeaponBase, (uint32_t)n) : nullptr;
  if (!w) ErrorMessage("GetWeaponPtr", "番号エラー %d", n);
  return w;
}

// A map's row holds three texts of 128 bytes, one per condition 0..2. The row pointer is cast to
// char before the offset is added, so condition 2 starts at byte 256.
const char* GetMessageConditionVictory(int32_t map) {
  const int32_t c = gScriptScene.F[kFVictoryCondition];
  if (c < 0 || c >= kVictoryConditionCount) {
    ErrorMessage("GetMessageConditionVictory", "勝利条件番号異常 = %d", c);
    return nullptr;
  }
  const int32_t* row = map >= 0 ? TableRow(kTableBVInfo, (uint32_t)map) : nullptr;
  if (!row) {
    ErrorMessage("GetMessageConditionVictory", "マップ番号異常 = %d", map);
    return nullptr;
  }
  return reinterpret_cast<const char*>(row) + c * kVictoryTextBytes;
}

const char* GetSkillName(int32_t skill) { return SkillText(SkillRecord(skill), kSkillName); }

const char* GetSkillHelp(int32_t skill) { return SkillText(SkillRecord(skill), kSkillHelp); }

int GetSkillCosts(int32_t skill, int32_t* ap, int32_t* sp) {
  *ap = SkillRecord(skill)->word[kSkillApCost];
  *sp = SkillRecord(skill)->word[kSkillSpCost];
  return 1;
}

// Multiplies the skill's SP cost by 1.5 per level and takes the whole part once, at the end: cost
// 10 at level 2 passes through 15 to 22.5. The result is at least 1.
int32_t GetSkillLevelCost(int32_t skill, int32_t level) {
  double cost = SkillRecord(skill)->word[kSkillSpCost];
  for (int32_t l = 0; l < level; ++l) cost *= 1.5;
  const int32_t whole = WholePart(cost);
  return whole <= 0 ? 1 : whole;
}
