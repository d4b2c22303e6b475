// The unit types of "TYPE.CSV": one row per type, from which the battle makes its units. Row N is
// record N. Rows are 38 words of 32 bits; word 14 is never read and stays 0.
#pragma once
#include <cstdint>

#include "battle/grow_array.h"
#include "battle/sim_table.h"

enum UnitTypeWord : int {
  kTypeNumber = 0,
  kTypeName = 1,        // text, at most 39 characters reach the unit
  kTypeSecondName = 2,  // text
  kTypeClass = 3,       // class keyword
  kTypeElement = 4,     // element keyword
  kTypeHp = 5,
  kTypeAp = 6,
  kTypeMaxSp = 7,
  kTypeDex = 8,
  kTypeStrength = 9,
  kTypeDefence = 10,
  kTypeMagic = 11,
  kTypeWord12 = 12,  // carried, not copied into units
  kTypeWord13 = 13,  // unit word 120
  kTypeArmourDefence = 15,
  kTypeTargetShape = 16,    // target-shape keyword
  kTypeAttackRange = 17,
  kTypeAttackKind = 18,     // attack-kind keyword, empty 0
  kTypeAttackElement = 19,  // element keyword, empty 0
  kTypeAttackWords = 20,    // six words: unit words 73..78
  kTypeAttackSound = 26,    // text, at most 9 characters reach the unit
  kTypeHitSound = 27,       // text, at most 9
  kTypeLoopSound = 28,      // text, at most 11
  kTypeUnitWords = 29,      // five words: unit words 26..30
  kTypeSpecialWords = 34,   // four words: unit special-attack words 667..670
  kUnitTypeWords = 38,
};

struct UnitType {
  int32_t word[kUnitTypeWords];
};

extern GrowArray<UnitType> gUnitTypes;
extern SimTableFile gUnitTypeFile;  // the file block the text words point into

// Loads "TYPE.CSV" into gUnitTypes; a failure shows the "TypeDataLoad" box and gives 0.
int TypeDataLoad();

// The text of a text word of a row; null when the cell and record 0's were empty.
const char* UnitTypeText(const UnitType* type, int word);
