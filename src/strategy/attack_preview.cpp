// The attack and defence values the status screens show for a person.
#include <cmath>

#include "base/error_message.h"
#include "strategy/battle_arithmetic.h"
#include "strategy/person.h"
#include "strategy/subframe_save_block.h"

namespace {

// The preview uses the person's 0-based level; in battle the unit's level is one higher.
double PreviewLevelFactor(int32_t person) { return std::sqrt((gPersons[person].level + 1) * 0.5); }

}  // namespace

int32_t GetAttackVal(int32_t person) {
  if (person < 0 || person >= kPersonCount) return ErrorMessage("GetAttackVal", "person %d", person);
  return WholePart(PreviewLevelFactor(person) * (GetPersonParam(4, person) * 1.25 + GetOutfitBoxPara(person, 2)));
}

int32_t GetDefenceVal(int32_t person) {
  if (person < 0 || person >= kPersonCount) return 0;
  return WholePart(PreviewLevelFactor(person) * (GetPersonParam(5, person) + GetOutfitBoxPara(person, 0)));
}
