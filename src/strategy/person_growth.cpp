/*
 * Turns gathered EXP into levels, spends stat and skill points, and teaches skills, all on the
 * records in gPersons. The needs, gains, limits and required levels come from tables in which each
 * person has a fixed place. Level-ups raise the HP and SP bases and hand out stat points;
 * RaiseStat spends those and has the current values computed again. CheckSkillLearn joins
 * FindLearnableSkill, which picks a row, with LearnSkill, which fills a slot.
 */
#include "strategy/person_growth.h"

#include "battle/skill_table.h"
#include "strategy/battle_arithmetic.h"
#include "strategy/person.h"
#include "strategy/subframe_save_block.h"
#include "strategy/subframe_tables.h"

namespace {

// Entry word w (0 need, 1..3 gains) of ExpData record `record` for the person.
int32_t ExpWord(uint32_t record, int32_t person, uint32_t w) {
  return TableWord(kTableExpData, record, (uint32_t)person * kExpEntryWords + w, 0);
}

bool ValidPerson(int32_t person) { return person >= 0 && person < kPersonCount; }

int HasSkill(const Person& p, int32_t id) {
  for (const PersonSkill& s : p.skill) {
    if (s.id == id) return 1;
  }
  return 0;
}

}  // namespace

int32_t GetNextExp(int32_t person) {
  if (!ValidPerson(person)) return 0;
  return ExpWord((uint32_t)(gPersons[person].level + 1), person, 0);
}

int32_t LevelUpPerson(int32_t person) {
  if (!ValidPerson(person)) return 0;
  Person& p = gPersons[person];
  const int32_t top = (int32_t)TableCount(kTableExpData) - 1;
  // L is the record whose need is paid next, one above the level. With level 4, 250 EXP and needs
  // of 100, 120 and 200 in records 5 to 7, the loop pays 100 and 120, stops at L = 7 and leaves
  // level 6 with 30 EXP.
  int32_t L = p.level + 1;
  if (L >= kLevelMax + 1) {
    p.level = kLevelMax;
    p.exp = 0;
    return p.level;
  }
  if (L >= top) {
    p.level = top < 0 ? 0 : top;
    p.exp = 0;
    return p.level;
  }
  // L stays below the last record because the gains are read from record L + 1.
  while (L < top && ExpWord((uint32_t)L, person, 0) <= p.exp) {
    p.exp -= ExpWord((uint32_t)L, person, 0);
    p.hpBase += ExpWord((uint32_t)L + 1, person, 2);
    p.spBase += ExpWord((uint32_t)L + 1, person, 3);
    p.statPoints += ExpWord((uint32_t)L + 1, person, 1);
    L += 1;
  }
  p.level = L - 1;
  // Only the bases have grown; hp and sp follow when CalcPersonParam runs next.
  LimitPersonParam(person);
  return p.level;
}

int RaiseStat(int32_t person, int32_t stat) {
  if (!ValidPerson(person) || stat < 0 || stat > 3) return 0;
  Person& p = gPersons[person];
  const int32_t* row = TableRow(kTableStLimit, (uint32_t)person);
  if (p.statPoints < 1 || !row) return 0;
  const int32_t limit = row[2 * stat], step = row[2 * stat + 1];
  PersonStat& s = p.stat[stat];
  // The limit is tested before the point is spent, so a stat at its limit costs nothing.
  if (s.base >= limit) return 0;
  s.progress += 1;
  p.statPoints -= 1;
  if (s.progress >= step) {
    s.progress = 0;
    s.base += 1;
    CalcPersonParam(person);
  }
  return 1;
}

int RaiseSkill(int32_t person, int32_t slot) {
  if (!ValidPerson(person) || slot < 0 || slot >= kPersonSkillCount) return 0;
  Person& p = gPersons[person];
  PersonSkill& s = p.skill[slot];
  if (p.skillPoints < 1 || s.id == 0 || s.level >= 2) return 0;
  s.progress += 1;
  p.skillPoints -= 1;
  // The cost is looked up with the present level, before it rises; progress then starts again at 0
  // for the next one.
  if (s.progress >= GetSkillLevelCost(s.id, s.level)) {
    s.level += 1;
    s.progress = 0;
  }
  return 1;
}

int32_t FindLearnableSkill(int32_t person) {
  if (!ValidPerson(person)) return -1;
  for (uint32_t row = 0; row < TableCount(kTablePsSkill); ++row) {
    int32_t id = TableWord(kTablePsSkill, row, 2 * (uint32_t)person, 0);
    if (id != 0 && !HasSkill(gPersons[person], id)) return (int32_t)row;
  }
  return -1;
}

int LearnSkill(int32_t person, int32_t id) {
  if (!ValidPerson(person) || id == 0) return 0;
  Person& p = gPersons[person];
  if (HasSkill(p, id)) return 0;
  for (PersonSkill& s : p.skill) {
    if (s.id == 0) {
      s = {id, 0, 0};
      return 1;
    }
  }
  return 0;
}

int CheckSkillLearn(int32_t person) {
  int32_t row = FindLearnableSkill(person);
  if (row < 0) return 0;
  // Only the first missing skill is considered: while its required level is too high, later rows
  // are not tried, even if theirs is reached.
  if (TableWord(kTablePsSkill, (uint32_t)row, 2 * (uint32_t)person + 1, 0) > gPersons[person].level) return 0;
  return LearnSkill(person, TableWord(kTablePsSkill, (uint32_t)row, 2 * (uint32_t)person, 0));
}
