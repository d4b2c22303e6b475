// The skills of "SKILL.CSV": skill number N is record N (callers take a skill entry modulo 1000).
// Records are 81 words of 32 bits.
#pragma once
#include <cstdint>

#include "battle/grow_array.h"
#include "battle/sim_table.h"

enum SkillWord : int {
  kSkillNumber = 0,
  kSkillName = 1,         // text, never empty
  kSkillKind = 2,         // kind keyword, empty 0
  kSkillElement = 3,      // element keyword, empty 0
  kSkillAttackKind = 4,   // attack-kind keyword, empty 0
  kSkillSpecial = 5,      // special-handling keyword, empty 0
  kSkillApCost = 6,
  kSkillSpCost = 7,
  kSkillTargetShape = 8,  // target-shape keyword
  kSkillArea = 9,         // area keyword
  kSkillWord10 = 10,
  kSkillWord11 = 11,
  kSkillUser = 12,        // a number, or 6000 + a user keyword
  kSkillText13 = 13,      // text
  kSkillStartSoundAlways = 14,  // 1 when level 1's first sound name was marked with '+'
  kSkillHelp = 15,        // text, its surrounding quotes removed
  kSkillLevels = 16,      // five level blocks of kSkillLevelWords words
  kSkillTail = 71,        // ten numbers
  kSkillWords = 81,
};

// A level block: nine numbers, then the sound names played when the motion starts and on the hit.
enum SkillLevelWord : int {
  kLevelRange = 0,
  kLevelAreaSize = 1,
  kLevelPower = 2,
  kLevelHits = 3,
  kLevelTurns = 4,
  kLevelChance = 5,
  kLevelStartEffect = 6,
  kLevelFlight = 7,
  kLevelEffect = 8,
  kLevelStartSound = 9,  // text
  kLevelHitSound = 10,   // text
  kSkillLevelNumbers = 9,
  kSkillLevelWords = 11,
  kSkillLevelCount = 5,
};

// The user column's keywords are stored from this value on.
constexpr int32_t kSkillUserKeywordBase = 6000;

struct SkillData {
  int32_t word[kSkillWords];
};

extern GrowArray<SkillData> gSkillTable;
extern SimTableFile gSkillFile;  // the file block the text words point into

// Loads "SKILL.CSV" into gSkillTable; a failure shows the "SkillDataLoad" box and gives 0.
int SkillDataLoad();

// The text of a text word of a record; null when there is none.
const char* SkillText(const SkillData* skill, int word);
