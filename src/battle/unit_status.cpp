/*
 * Keeps a unit's timed statuses as plain words in its statuses block and ties them to the effects
 * shown on it. Two tables turn a kind into its duration and value words, and setter and countdown
 * both reach the words through them. UnitStatusSet writes the words, then StatusEffectAttach shows
 * or updates the effect; UnitStatusCountDown changes words alone and leaves the effect list as it
 * is.
 */
#include "battle/unit_status.h"

#include "battle/effect_instance.h"
#include "battle/unit_action.h"

namespace {

// Word numbers in the tables are offset by this one: word 89 is statuses[0], word 119 is
// statuses[30].
constexpr int32_t kFirstStatusWord = 89;
constexpr int32_t kDurationWord[kStatusKinds + 1] = {0,   89,  92,  93,  94,  95,  96,  97,  99,  101,
                                                     103, 105, 107, 108, 110, 112, 114, 116, 118};
// 0 marks a kind without a value word, for which UnitStatusValue gives null.
constexpr int32_t kValueWord[kStatusKinds + 1] = {0,   90,  0, 0, 0,   0,   0,   98,  100, 102,
                                                  104, 106, 0, 109, 111, 113, 115, 117, 119};
constexpr int32_t kPoisonCauserWord = 91;

// Base effect code of each kind's status effect; 0 = the kind shows none.
constexpr int32_t kStatusEffectBase[kStatusKinds + 1] = {0,    1064, 1061, 1063, 1066, 1087, 1062, 1069, 1065, 1071,
                                                         1070, 1072, 0,    1067, 1073, 1091, 1075, 1076, 1077};

constexpr int32_t kImmuneClasses[] = {11, 13, 28, 39, 44, 48, 50, 59};

int ValidKind(int32_t kind) { return kind >= 1 && kind <= kStatusKinds; }

int32_t* StatusWord(Unit* unit, int32_t word) { return &unit->statuses[word - kFirstStatusWord]; }

}  // namespace

int32_t* UnitStatusTurns(Unit* unit, int32_t kind) {
  return ValidKind(kind) ? StatusWord(unit, kDurationWord[kind]) : nullptr;
}

int32_t* UnitStatusValue(Unit* unit, int32_t kind) {
  return ValidKind(kind) && kValueWord[kind] ? StatusWord(unit, kValueWord[kind]) : nullptr;
}

int32_t* UnitPoisonCauser(Unit* unit) { return StatusWord(unit, kPoisonCauserWord); }

int32_t UnitStatusValueOf(Unit* unit, int32_t kind) {
  const int32_t* value = UnitStatusValue(unit, kind);
  return value ? *value : 0;
}

int UnitStatusActive(const Unit* unit, int32_t kind) {
  return ValidKind(kind) && unit->statuses[kDurationWord[kind] - kFirstStatusWord] != 0;
}

int UnitSongActive(const Unit* unit) {
  return UnitStatusActive(unit, kStatusRequiem) || UnitStatusActive(unit, kStatusSongAttack) ||
         UnitStatusActive(unit, kStatusSongDefence) || UnitStatusActive(unit, kStatusSongSpeed);
}

int UnitClassImmune(int32_t unitClass) {
  for (int32_t c : kImmuneClasses)
    if (c == unitClass) return 1;
  return 0;
}

// Overwrites a running status instead of adding to it. Three turns at level 2 are stored as 2003,
// so turns must stay below 1000 or they spill into the level.
int UnitStatusSet(const Unit* causer, Unit* unit, int32_t kind, int32_t turns, int32_t value, int32_t level) {
  if (UnitClassImmune(unit->unitClass)) return 1;
  if (!ValidKind(kind)) return 0;
  *UnitStatusTurns(unit, kind) = turns + level * 1000;
  const int32_t causerSlot = causer ? causer->index : 0;
  int32_t* valueWord = UnitStatusValue(unit, kind);
  if (kind == kStatusPoison) {
    // The product is taken in 64 bits so that a large hpMax cannot overflow. With hpMax 250 and
    // value 10 the loss is 25; with 50 and 1 it rounds to 0 and is raised to 1.
    const int64_t perTurn = static_cast<int64_t>(unit->hpMax) * value / 100;
    *valueWord = perTurn < 1 ? 1 : static_cast<int32_t>(perTurn);
    *UnitPoisonCauser(unit) = causerSlot;
  } else if (kind == kStatusProvoke) {
    *valueWord = causerSlot;
  } else if (valueWord) {
    *valueWord = value;
  }
  if (kind == kStatusCharm || kind == kStatusConfusion || kind == kStatusParalysis || kind == kStatusSleep ||
      kind == kStatusProvoke)
    unit->waited = 0;
  // The words are already written here, so a 0 means only that the effect could not be added.
  return StatusEffectAttach(unit, kind, level);
}

int StatusEffectAttach(Unit* unit, int32_t kind, int32_t level) {
  if (!ValidKind(kind) || !kStatusEffectBase[kind]) return 1;
  const int32_t code = kStatusEffectBase[kind] + 2000 + level * 1000;
  const int32_t group = EffectCodeGroup(code), number = EffectCodeNumber(code);
  // A living effect of the same unit and kind is switched in place, so renewing a status does not
  // stack a second one.
  for (int32_t i = 0; i < gEffects.count; i++) {
    EffectInstance& e = gEffects.data[i];
    if (e.alive && e.unitSlot == unit->index && e.statusKind == kind) {
      e.group = group;
      e.number = number;
      return 1;
    }
  }
  const CellPoint cell = {unit->cellX, unit->cellZ};
  if (!EffectAdd(group, number, &cell, 2.0f, 0, unit->index, nullptr, 0, 0, kind, 0, 0)) return 0;
  UnitUpdatePose(unit);
  return 1;
}

void UnitStatusCountDown(Unit* unit) {
  for (int32_t kind = 1; kind <= kStatusKinds; kind++) {
    if (kind == kStatusProvoke) continue;
    int32_t* turns = UnitStatusTurns(unit, kind);
    // An inactive word must be skipped: taken down to -1 it would count as active.
    if (*turns == 0) continue;
    *turns -= 1;
    // At level 2 the word runs 2003, 2002, 2001, 2000; there the remainder is 0 and the whole word
    // is cleared, level included.
    if (*turns % 1000 != 0) continue;
    *turns = 0;
    if (int32_t* value = UnitStatusValue(unit, kind)) *value = 0;
    if (kind == kStatusPoison) *UnitPoisonCauser(unit) = 0;
  }
}
