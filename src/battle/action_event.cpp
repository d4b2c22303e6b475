/*
 * Carries out what an attack, skill or item does when its animation reaches an event tick.
 * UnitActionEvent picks the handler from the unit's action: Attack either launches a projectile or
 * strikes the target cell directly, while SkillActionEvent may hold a two-part motion before it
 * launches a flight or acts at once. The hold is kept in the unit's spriteWord, so the same event
 * can arrive several times with different results.
 */
#include "battle/action_event.h"

#include "battle/damage.h"
#include "battle/effect_instance.h"
#include "battle/move_range.h"
#include "battle/range_overlay.h"
#include "battle/sim_state.h"
#include "battle/skill_rules.h"
#include "battle/skill_table.h"
#include "battle/unit_action.h"
#include "battle/unit_status.h"
#include "sound/sound_play.h"

namespace {

constexpr int32_t kMagicAttack = 3;

// The stop mode of a two-part skill motion (the unit's second drawing word).
enum StopMode : int32_t { kNotStarted = 0, kFirstPart = 1, kGoOn = 2, kNoSecondPart = 4, kGoOnSecond = 12, kWaitAgain = 13 };

int Attack(Unit* unit) {
  const int ranged = unit->targetShape == 4 || unit->targetShape == 10;
  if (ranged) {
    if (unit->projectile == 0) unit->projectile = kDefaultProjectile;
    if (!SkillFlight(unit, unit->projectile)) return 0;
    SoundBattleSePlay(unit->attackSound, nullptr);
  } else {
    Unit* target = AttackTargetAt(unit, unit->targetCell[0], unit->targetCell[1]);
    // An empty cell, or a magic attack against a barrier, does no damage and ends the running
    // action here; the attacker's own effect and sound still follow.
    if (!target || (unit->attackKind == kMagicAttack && UnitStatusActive(target, kStatusBarrier))) {
      gActionRunning = 0;
      OverlayClear();
    } else if (!ApplyDamage(target, -1, unit, 1, 1) ||
               !EffectAtCell(unit->targetCell[0], unit->targetCell[1], unit->typeWord78, 2.0f)) {
      return 0;
    }
  }
  if (!EffectAtCell(unit->cellX, unit->cellZ, unit->typeWord76, 2.0f)) return 0;
  SoundBattleSePlay(unit->attackSound, nullptr);
  return 1;
}

// Effects come first; if they fail, the skill is not executed.
int ActAtOnce(Unit* unit) { return SkillEffects(unit) && SkillExecute(unit); }

}  // namespace

Unit* AttackTargetAt(const Unit* attacker, int32_t x, int32_t z) {
  const int confused = UnitStatusActive(attacker, kStatusConfusion);
  for (int32_t slot = 1; slot < gUnits.count; slot++) {
    Unit* u = UnitInUse(slot);
    if (!u || u->action == kUnitActionDown || u->cellX != x || u->cellZ != z) continue;
    // The lowest slot wins if several units match.
    if (confused || SideRelation(attacker->side, u->side) == 3) return u;
  }
  return nullptr;
}

int UnitActionEvent(Unit* unit) {
  switch (unit->action) {
    case kUnitActionAttack: return Attack(unit);
    case kUnitActionSkill:
    case kUnitActionItem: return SkillActionEvent(unit);
    default: return 1;
  }
}

int SkillActionEvent(Unit* unit) {
  const int32_t* b = SkillInUseBlock(unit);
  if (!b) return 1;
  const int32_t start = b[kLevelStartEffect];
  // For 213005 the variant is 1 and the mode 2.
  const int32_t variant = (start / 10000) % 10, mode = start / 100000;
  switch (unit->spriteWord) {
    case kNotStarted:
      if (!SkillStartMotion(unit, 0)) return 0;
      // The motion holds after its first part: later events return at kFirstPart until spriteWord
      // becomes kGoOn, kGoOnSecond or kWaitAgain.
      if (variant != 0 && unit->spriteWord != kNoSecondPart) {
        unit->spriteWord = kFirstPart;
        unit->stepTimer += 1;
        return 1;
      }
      break;
    case kFirstPart: return 1;
    case kGoOn:
    case kGoOnSecond: unit->spriteWord = kNotStarted; break;
    case kWaitAgain:
      unit->spriteWord = kFirstPart;
      unit->stepTimer += 1;
      return 1;
    default: break;
  }
  const int32_t flight = b[kLevelFlight];
  if (flight != 0) {
    // In mode 2 the flight is not launched from this event.
    if (mode == 2) return 1;
    const int32_t pattern = flight / 100000;
    if (variant != 0 && !(pattern >= 10 && pattern <= 19) && pattern != 20) SkillSoundPlay(unit, kLevelStartSound);
    const int32_t before = gEffects.count;
    if (!SkillFlight(unit, flight)) return 0;
    // A flight that lays no effect (no group or number, no such pattern, no unit to aim at) carries
    // nothing that could run the skill on arrival: it acts at once.
    if (gEffects.count == before) return ActAtOnce(unit);
    return 1;
  }
  return ActAtOnce(unit);
}
