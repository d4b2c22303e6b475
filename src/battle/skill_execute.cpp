// The skills acting on their marked target cells.
#include "base/game_rand.h"
#include "battle/ai_step.h"
#include "battle/battle_setup.h"
#include "battle/damage.h"
#include "battle/effect_instance.h"
#include "battle/move_range.h"
#include "battle/range_overlay.h"
#include "battle/sim_hooks.h"
#include "battle/sim_state.h"
#include "battle/skill_rules.h"
#include "battle/skill_table.h"
#include "battle/trap_grid.h"
#include "battle/turn_order.h"
#include "battle/unit_action.h"
#include "battle/unit_export.h"
#include "battle/unit_status.h"
#include "sound/sound_play.h"
#include "strategy/battle_arithmetic.h"

namespace {

// Applies a skill that has landed: SkillExecute reads the caster's skill record and level block
// and passes them, by kind, to an attack, support, recovery, summon or trap handler. Attack,
// support and healing find their units through the range overlay, so its marks must still stand
// when they run, while resurrection and summoning go by the caster's target cell. A handler
// returns 0 when a step failed and 1 when the skill is done, even if it touched nobody.
constexpr int32_t kTarget = 9;
constexpr int32_t kMagicAttack = 3;

// Values of the record's kSkillKind word. Kinds 2 and 3 share SupportSkill, and kinds 6 and 7
// share TrapSkill.
enum SkillKind : int32_t {
  kKindAttack = 1,
  kKindSupportAttack = 2,
  kKindSupport = 3,
  kKindRecovery = 4,
  kKindSummon = 5,
  kKindTrap = 6,
  kKindSupportTrap = 7,
};

// Values of the record's kSkillSpecial word. Their meaning depends on the kind: kPoison rolls for
// a status in SupportOn but lays a trap in TrapSkill.
enum Special : int32_t {
  kConditionalConfusion = 4,
  kCharm = 5,
  kSleep = 6,
  kConfuse = 7,
  kPoison = 8,
  kBlind = 9,
  kParalyse = 10,
  kSpecial11 = 11,
  kDefenceUp = 12,
  kProvoke = 13,
  kRequiemSong = 14,
  kDefenceSong = 15,
  kAttackSong = 16,
  kSpeedSong = 17,
  kProtect = 18,
  kCure = 19,
  kBlessOrCurse = 20,
  kBarrier = 21,
  kResurrect = 22,
  kAnimate = 23,
  kLastStatusSpecial = 25,
  kBindTrap = 26,
  kPitfall = 27,
  kChestOpen = 28,
  kDisarm = 29,
  kSelfDamage = 30,
  kSkillPoints = 32,
};

// Only mark 9 counts as a target; a cell with another mark is shown but not hit.
int OnTarget(const Unit* u) { return OverlayMarkAt(u->cellX, u->cellZ) == kTarget; }

// Not every status has a value beside its turns, hence the null test. Poison also records who
// caused it, and that must go too, or a causer would outlive the poison.
void ClearStatus(Unit* unit, int32_t kind) {
  *UnitStatusTurns(unit, kind) = 0;
  if (int32_t* value = UnitStatusValue(unit, kind)) *value = 0;
  if (kind == kStatusPoison) *UnitPoisonCauser(unit) = 0;
}

// The skill screen waits for gActionRunning to drop before it returns to the action list. The
// marks go as well, so OnTarget is of no use after this call.
void EndSkill() {
  gActionRunning = 0;
  OverlayClear();
}

// Hits living units on marked cells whose side is in relation 3 to the caster's, the relation that
// SupportOn curses. The price some specials ask of the caster is taken after the loop, whether or
// not anyone was hit.
int AttackSkill(Unit* caster, const int32_t* k, const int32_t* b, int32_t level) {
  SkillSoundPlay(caster, kLevelHitSound);
  // The pattern is the flight word's digits above 100000: 1216032 / 100000 % 100 is 12. Pattern 1
  // skips the area effects, leaving only the effect on each unit hit.
  if ((b[kLevelFlight] / 100000) % 100 != 1 && !SkillEffects(caster)) return 0;
  int hit = 0;
  for (int32_t slot = 1; slot < gUnits.count; slot++) {
    Unit* u = UnitInUse(slot);
    if (!u || u->hp == 0 || !OnTarget(u) || SideRelation(caster->side, u->side) != 3) continue;
    // A barrier stops only attack kind 3. The unit is passed over completely, so it does not count
    // as a hit either.
    if (UnitStatusActive(u, kStatusBarrier) && k[kSkillAttackKind] == kMagicAttack) continue;
    if (k[kSkillSpecial] == kConditionalConfusion && !UnitStatusSet(caster, u, kStatusConfusion, b[kLevelTurns], 0, level))
      return 0;
    if (k[kSkillSpecial] == kSpecial11 && !UnitStatusSet(caster, u, kStatusSpecial11, b[kLevelTurns], 0, level))
      return 0;
    if (!EffectAtCell(u->cellX, u->cellZ, b[kLevelEffect], 2.0f) || !ApplyDamage(u, 0, caster, 1, 0)) return 0;
    hit = 1;
  }
  // With nobody hit, the action is closed here. After a hit this function leaves the running flag
  // and the marks alone, as SkillExecute returns an attack's result without calling EndSkill.
  if (!hit) EndSkill();
  if (k[kSkillSpecial] == kConditionalConfusion) {
    // The caster is confused for half the turns, rounded down: 5 turns for the targets make 2 for
    // the caster.
    if (!EffectAtCell(caster->cellX, caster->cellZ, b[kLevelEffect], 2.0f) ||
        !UnitStatusSet(caster, caster, kStatusConfusion, b[kLevelTurns] / 2, 0, level))
      return 0;
    gAiState = 1;
  } else if (k[kSkillSpecial] == kSelfDamage) {
    // The amount passed is a quarter of the caster's maximum, rounded down: hpMax 130 gives 32.
    if (!EffectAtCell(caster->cellX, caster->cellZ, b[kLevelEffect], 2.0f) ||
        !ApplyDamage(caster, caster->hpMax / 4, nullptr, 2, 1))
      return 0;
  }
  return 1;
}

// Applies the special to one unit. A lost roll, or a song on a unit that already has one, returns
// 1, because 0 would make SupportSkill abandon the remaining targets.
int SupportOn(Unit* caster, Unit* u, const int32_t* k, const int32_t* b, int32_t level) {
  auto set = [&](int32_t kind) { return UnitStatusSet(caster, u, kind, b[kLevelTurns], b[kLevelPower], level); };
  auto chance = [&](int32_t kind) { return GameChance(b[kLevelChance]) ? set(kind) : 1; };
  auto song = [&](int32_t kind) { return UnitSongActive(u) ? 1 : set(kind); };
  switch (k[kSkillSpecial]) {
    // The target's defence and magic lower the chance: 80 against defence 15 and magic 20 rolls at
    // 45.
    case kCharm: return GameChance(b[kLevelChance] - u->defence - u->magic) ? set(kStatusCharm) : 1;
    case kSleep: return chance(kStatusSleep);
    case kConfuse: return chance(kStatusConfusion);
    case kPoison: return chance(kStatusPoison);
    case kBlind: return chance(kStatusBlind);
    case kParalyse: return chance(kStatusParalysis);
    case kDefenceUp: return set(kStatusDefence);
    case kProvoke: return set(kStatusProvoke);
    case kRequiemSong: return song(kStatusRequiem);
    case kDefenceSong: return song(kStatusSongDefence);
    case kAttackSong: return song(kStatusSongAttack);
    case kSpeedSong: return song(kStatusSongSpeed);
    case kProtect: return set(kStatusProtection);
    // Higher levels cure more: level 0 lifts poison, charm and sleep, level 1 blindness too, and
    // level 2 also paralysis.
    case kCure:
      ClearStatus(u, kStatusPoison);
      ClearStatus(u, kStatusCharm);
      ClearStatus(u, kStatusSleep);
      if (level >= 1) ClearStatus(u, kStatusBlind);
      if (level >= 2) ClearStatus(u, kStatusParalysis);
      UnitUpdatePose(u);
      return 1;
    // One skill serves both sides: relation 2 is blessed, relation 3 cursed, and any other is left
    // alone.
    case kBlessOrCurse: {
      const int relation = SideRelation(caster->side, u->side);
      if (relation == 2) return set(kStatusBlessing);
      return relation == 3 ? set(kStatusCurse) : 1;
    }
    case kBarrier: return set(kStatusBarrier);
    default: return 1;
  }
}

// Neither side nor HP is tested here, so a special that should tell friend from foe must do so in
// SupportOn, as kBlessOrCurse does.
int SupportSkill(Unit* caster, const int32_t* k, const int32_t* b, int32_t level) {
  SkillSoundPlay(caster, kLevelHitSound);
  for (int32_t slot = 1; slot < gUnits.count; slot++) {
    Unit* u = UnitInUse(slot);
    if (!u || !OnTarget(u)) continue;
    if (UnitStatusActive(u, kStatusBarrier) && k[kSkillAttackKind] == kMagicAttack) continue;
    // The effect also appears on a unit whose roll was lost, since SupportOn returns 1 for it.
    // After a failure, units in earlier slots keep what they received.
    if (!SupportOn(caster, u, k, b, level) || !EffectAtCell(u->cellX, u->cellZ, b[kLevelEffect], 2.0f)) return 0;
  }
  return 1;
}

int RecoverySkill(Unit* caster, const int32_t* k, const int32_t* b, int32_t level) {
  // Resurrection needs its own search, because the healing loop below passes over units without
  // HP.
  if (k[kSkillSpecial] == kResurrect) {
    for (int32_t slot = 1; slot < gUnits.count; slot++) {
      Unit* u = UnitInUse(slot);
      if (!u || u->hp != 0 || u->cellX != caster->targetCell[0] || u->cellZ != caster->targetCell[1]) continue;
      UnitSetAction(u, kUnitActionStand, nullptr);
      // Restores (level + 2) * 25 percent: 50 at level 0, 75 at level 1, 100 at level 2. With
      // hpMax 90 at level 1 that is 67. The 64-bit product cannot overflow on the way.
      u->hp = static_cast<int32_t>(static_cast<int64_t>(u->hpMax) * (level + 2) * 25 / 100);
      return 1;
    }
    return 1;
  }
  for (int32_t slot = 1; slot < gUnits.count; slot++) {
    Unit* u = UnitInUse(slot);
    if (!u || u->hp <= 0 || !OnTarget(u) || SideRelation(caster->side, u->side) != 2) continue;
    switch (k[kSkillSpecial]) {
      case 0: {
        const int32_t n = PairBonus(caster, u, b[kLevelPower]);
        AddHp(u, n);
        // Recovery goes to the popup as a negative amount: 30 points healed are passed as -30.
        if (!DamagePopupAdd(u, -n, 0)) return 0;
        break;
      }
      case kAnimate:
        ClearStatus(u, kStatusCharm);
        ClearStatus(u, kStatusSleep);
        if (level >= 1) ClearStatus(u, kStatusConfusion);
        if (level >= 2) ClearStatus(u, kStatusBind);
        UnitUpdatePose(u);
        break;
      case kSkillPoints: {
        // Here the bonus is a percentage of spMax, not a number of points: 15 with spMax 40 gives
        // 6.
        int32_t n = static_cast<int32_t>(static_cast<int64_t>(u->spMax) * PairBonus(caster, u, b[kLevelPower]) / 100);
        // Rounding down can reach 0, as 15 percent of 6 does, so at least one point is given.
        if (n < 1) n = 1;
        AddSp(u, n);
        if (!DamagePopupAdd(u, -n, 0)) return 0;
        break;
      }
      default: break;
    }
  }
  return 1;
}

// Summoned units live in slots 7 to 9, the same three that SkillUsable checks. With all of them
// taken nothing is summoned, which is not a failure.
int Summon(Unit* caster, const int32_t* b) {
  int32_t slot = 7;
  while (slot <= 9 && UnitInUse(slot)) slot++;
  if (slot > 9) return 1;
  const uint8_t ai[3] = {0, 0, 0};
  if (!UnitMakeAt(slot, kSideAlly, b[kLevelHits], caster->direction, caster->targetCell[0], caster->targetCell[1], ai))
    return gUnits.count > slot;  // a type row that does not exist summons nothing
  Unit* u = &gUnits.data[slot];
  u->aiMode = 2;
  u->countdown = b[kLevelTurns];
  u->aiParams[2] = caster->index;
  // Packs the caster and the skill into one number: caster 4 with skillInUse 2013 gives 4 + 1000 *
  // 13 = 13004.
  u->summoner = caster->index + 1000 * (caster->skillInUse % 1000);
  SetBattleCharaData(slot, b[kLevelHits]);
  if (!TurnOrderAppend(slot)) return 0;
  if (gSimHooks.spriteSetLoad) gSimHooks.spriteSetLoad(u->unitClass);
  UnitDisplayRequestAdd(1, slot, nullptr, nullptr, 32);
  return 1;
}

// Lays one trap kind on the caster's cell and its eight neighbours, not on the target cell.
// Disarming takes the same path with kind 0.
int TrapSkill(Unit* caster, const int32_t* k, const int32_t* b, int32_t level) {
  int32_t kind;
  switch (k[kSkillSpecial]) {
    case kPoison: kind = 1; break;
    case kBindTrap: kind = 2; break;
    case kPitfall: kind = 3; break;
    case kDisarm: kind = 0; break;
    case kChestOpen: return OpenChest(caster, b[kLevelChance]);
    // The status and support specials lay no trap; any other makes no trap skill at all.
    default: return k[kSkillSpecial] >= kBlind && k[kSkillSpecial] <= kLastStatusSpecial ? 1 : 0;
  }
  for (int32_t dz = -1; dz <= 1; dz++)
    for (int32_t dx = -1; dx <= 1; dx++)
      TrapSet(caster->cellX + dx, caster->cellZ + dz, kind, b[kLevelTurns], caster->index, b[kLevelHits],
              b[kLevelPower], level);
  return 1;
}

}  // namespace

void SkillSoundPlay(const Unit* unit, int word) {
  if (const int32_t* b = SkillInUseBlock(unit)) EffectSoundPlay(b[word]);
}

void EffectSoundPlay(int32_t nameWord) {
  const char* name = SimTableText(gSkillFile, nameWord);
  if (name && name[0]) SoundBattleSePlay(name, nullptr);
}

// Area 1 shows one effect on the target cell, area 9 one on the unit's own cell, and the listed
// areas one on each cell marked 9. Other areas show nothing and still return 1.
int SkillEffects(Unit* unit) {
  const int32_t* k = SkillInUseRecord(unit);
  const int32_t* b = SkillInUseBlock(unit);
  if (!k) return 1;
  const int32_t code = b[kLevelEffect];
  switch (k[kSkillArea]) {
    case 1: return EffectAtCell(unit->targetCell[0], unit->targetCell[1], code, 2.0f);
    case 9: return EffectAtCell(unit->cellX, unit->cellZ, code, 2.0f);
    case 3: case 6: case 7: case 8: case 10: case 11: case 13: case 14: case 15:
      for (int32_t z = 0; z < static_cast<int32_t>(gRangeOverlay.height); z++)
        for (int32_t x = 0; x < static_cast<int32_t>(gRangeOverlay.width); x++)
          if (OverlayMarkAt(x, z) == kTarget && !EffectAtCell(x, z, code, 2.0f)) return 0;
      return 1;
    default: return 1;
  }
}

// EndSkill has to follow the handler, which may still need the marks, and it runs even when that
// handler failed. Attacks return directly because AttackSkill decides for itself whether the
// action is over.
int SkillExecute(Unit* unit) {
  const int32_t* k = SkillInUseRecord(unit);
  const int32_t* b = SkillInUseBlock(unit);
  if (!k) return 1;
  const int32_t level = SkillInUseLevel(unit);
  int ok = 1;
  switch (k[kSkillKind]) {
    case kKindAttack: return AttackSkill(unit, k, b, level);
    case kKindSupportAttack:
    case kKindSupport: ok = SupportSkill(unit, k, b, level); break;
    case kKindRecovery: ok = RecoverySkill(unit, k, b, level); break;
    case kKindSummon: ok = Summon(unit, b); break;
    case kKindTrap:
    case kKindSupportTrap: ok = TrapSkill(unit, k, b, level); break;
    default: return 1;
  }
  EndSkill();
  return ok;
}

// An object's chest level sits in the thousands of its objectCode: 2013 is level 2 on object 13.
// Opening leaves 13, so the chest cannot be opened again.
int OpenChest(Unit* unit, int32_t chance) {
  int32_t level = 0;
  for (int32_t slot = 1; slot < gUnits.count; slot++) {
    Unit* u = UnitInUse(slot);
    if (!u || u->side != kSideObject || u->cellX != unit->targetCell[0] || u->cellZ != unit->targetCell[1]) continue;
    if (u->objectCode < 1000) continue;
    level = u->objectCode / 1000;
    u->objectCode %= 1000;
  }
  // The roll decides only whether the trap is avoided; the chest is open either way. A level of 0
  // means no chest was found, and nothing is rolled.
  if (level && !GameChance(chance)) return ChestTrap(unit, level);
  return 1;
}

// OpenChest passes a level of at least 1, so the status level starts at 0. A level 2 chest gives 3
// turns at status level 1.
int ChestTrap(Unit* unit, int32_t level) {
  static const int32_t kKinds[3] = {kStatusPoison, kStatusParalysis, kStatusSleep};
  // Splits a value from 0 to 32767 into thirds: 10922 * 3 / 32768 is 0 and 10923 * 3 / 32768 is 1.
  // A larger value would index past the table.
  const int32_t kind = kKinds[static_cast<int64_t>(GameRand(0)) * 3 / 32768];
  return UnitStatusSet(nullptr, unit, kind, level + 1, 10, level - 1);
}
