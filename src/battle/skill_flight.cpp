// The effects that carry a skill's motion: its start effect and the flight patterns of its shots.
#include <cmath>

#include "base/game_rand.h"
#include "battle/battle_frame.h"
#include "battle/damage.h"
#include "battle/effect_instance.h"
#include "battle/map_height.h"
#include "battle/model_holders.h"
#include "battle/move_range.h"
#include "battle/range_overlay.h"
#include "battle/sim_hooks.h"
#include "battle/sim_state.h"
#include "battle/skill_rules.h"
#include "battle/skill_table.h"
#include "sound/sound_play.h"

namespace {

// Turns a skill's start word and flight code into entries of the battle's effect list.
// SkillStartMotion places the start effect and may call SkillFlight, which splits the code into
// its parts and has Pattern create the shots and standing effects. Shot and Standing note the
// newest effect in Flight::last, and SkillFlight sets kWordRunSkill on whichever effect is there
// at the end; a pattern that arranges this differently clears last or points it elsewhere. An
// effect that cannot be added gives null or 0, which is passed up to the caller.
constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kTarget = 9;
// Added to both ends of a raised shot, so its path is lifted without changing its slope.
constexpr float kRaised = 0.42f;

// Effect words the battle frame runs on.
enum : int {
  kWordTick = 6,
  kWordFlightFrames = 20,
  kWordDelay = 21,
  kWordStartSound = 22,
  kWordHold = 23,
  kWordLaunchSound = 24,
  kWordScaleAnim = 25,
  kWordFadeIn = 27,
  kWordFadeOut = 28,
  kWordRunSkill = 33,
  kWordCarryMode = 34,
  kWordCarryLength = 35,
  // First of three consecutive words for x, y and z: the start fills 36 to 38, the goal 39 to 41.
  kWordCarryStart = 36,
  kWordCarryGoal = 39,
  kWordBurst = 59,
  kWordBurstSound = 60,
};

// What the helpers share while one flight code is carried out. last points into the effect list,
// so it can go stale when a further effect makes the list grow. b is not null inside Pattern,
// because SkillFlight puts a block of zeros in its place.
struct Flight {
  Unit* unit;
  int32_t group, number, speed, speedIndex, level;
  const int32_t* b;
  EffectInstance* last = nullptr;
};

// The group is the thousands digit: code 6032 belongs to group 6.
int32_t GroupOf(int32_t code) { return (code / 1000) % 10; }

// A shot from the unit's cell to the target cell; null when the list cannot grow.
EffectInstance* Shot(Flight& f, CellPoint target, int32_t delay, int raised, float scale = 2.0f) {
  const CellPoint from = {f.unit->cellX, f.unit->cellZ};
  if (!EffectAdd(f.group, f.number, &from, scale, f.unit->index, 0, &target, f.speed, delay, -f.speedIndex, 0, 0))
    return nullptr;
  EffectInstance* e = EffectLast();
  if (raised) {
    e->start[1] += kRaised;
    e->target[1] += kRaised;
  }
  return f.last = e;
}

// An effect without target or speed, which stays on its cell. An owner of -1 stands for the acting
// unit; pattern 26 passes the slot of the unit being lifted instead.
EffectInstance* Standing(Flight& f, CellPoint cell, int32_t number, int32_t delay, float scale = 2.0f,
                         int32_t owner = -1) {
  if (!EffectAdd(f.group, number, &cell, scale, owner < 0 ? f.unit->index : owner, 0, nullptr, 0, delay, 0, 0, 0))
    return nullptr;
  return f.last = EffectLast();
}

// A held shot takes the level's start sound as its launch sound, which is why SkillStartMotion can
// leave that sound out when there is a flight.
void Hold(Flight& f, EffectInstance* e, int32_t frames) {
  EffectWord(*e, kWordHold) = frames;
  EffectWord(*e, kWordLaunchSound) = f.b[kLevelStartSound];
}

CellPoint TargetCell(const Unit* unit) { return {unit->targetCell[0], unit->targetCell[1]}; }

// The cell `steps` cells from the unit along its facing, stopping before the map's edge.
CellPoint CellAhead(const Unit* unit, int32_t steps) {
  CellPoint cell = {unit->cellX, unit->cellZ};
  // The mask keeps the index within 0 to 7 for the direction tables.
  const int32_t d = unit->direction & 7;
  for (int32_t i = 0; i < steps; i++) {
    const int32_t x = cell.x + kDirectionDx[d], z = cell.z + kDirectionDz[d];
    // Leaves the last cell that is on the map: 5 steps with only 2 cells ahead end on the second.
    // With 0 steps the result is the unit's own cell.
    if (!MapCellAt(x, z)) break;
    cell = {x, z};
  }
  return cell;
}

// Visits the cells of the range overlay with a mark (any, or only the given one).
template <class Visit>
int ForMarked(int32_t only, Visit&& visit) {
  for (int32_t z = 0; z < static_cast<int32_t>(gRangeOverlay.height); z++)
    for (int32_t x = 0; x < static_cast<int32_t>(gRangeOverlay.width); x++) {
      const uint8_t mark = OverlayMarkAt(x, z);
      // A visitor returning false ends the walk and turns the result to 0, which is how a failed
      // effect gets out of the lambdas. An overlay without marks gives 1.
      if (mark && (!only || mark == only) && !visit(CellPoint{x, z})) return 0;
    }
  return 1;
}

// A falling effect onto the cell from `height` above in 10 frames.
EffectInstance* Falling(Flight& f, CellPoint cell, int32_t code, float height, int32_t scaleAnim) {
  // Start and target are the same cell, so raising the start makes a straight drop. f.last is not
  // touched, so a falling effect is not the one marked to run the skill.
  if (!EffectAdd(EffectCodeGroup(code), EffectCodeNumber(code), &cell, 2.0f, 0, 0, &cell, 0, 0, 0, 0, 0))
    return nullptr;
  EffectInstance* e = EffectLast();
  e->start[1] += height;
  // The speed passed above is 0, so the flight time is set by hand.
  e->flightFrames = 10;
  EffectWord(*e, kWordScaleAnim) = scaleAnim;
  return e;
}

// Creates the effects of one pattern and stops at the first that cannot be added; those already
// made stay in the list. What f.last holds on return decides which effect runs the skill, so a new
// pattern must leave it right.
int Pattern(Flight& f, int32_t pattern) {
  Unit* unit = f.unit;
  const int32_t lvl = f.level;
  EffectInstance* e = nullptr;
  switch (pattern) {
    case 0: return Shot(f, TargetCell(unit), 0, 1) != nullptr;
    case 1:
      if (!(e = Shot(f, CellAhead(unit, f.b[kLevelAreaSize]), 0, 1, 0.0f))) return 0;
      // Two numbers share the word: at level 2 with 12 flight frames it is 30 * 10000 + 12 * 100 =
      // 301200.
      EffectWord(*e, kWordScaleAnim) = (20 + 5 * lvl) * 10000 + e->flightFrames * 100;
      return 1;
    case 2:
      // One shot at level 0 and three at level 2, with delays of 0, 1 and 2.
      for (int32_t i = 0; i <= lvl; i++)
        if (!Shot(f, TargetCell(unit), i, 1)) return 0;
      return 1;
    case 3:
      return ForMarked(0, [&](CellPoint c) {
        // The effects spread outwards: each step away along x or z adds 3 to the delay, so a cell
        // 2 across and 1 down waits 9.
        const int32_t distance = std::abs(c.x - unit->cellX) + std::abs(c.z - unit->cellZ);
        return Standing(f, c, f.number, 3 * distance) != nullptr;
      });
    // The scale follows the area size: 3 gives 1.5.
    case 4: return Standing(f, {unit->cellX, unit->cellZ}, f.number, 0, f.b[kLevelAreaSize] * 0.5f) != nullptr;
    case 5:
      if (!(e = Shot(f, TargetCell(unit), 0, 0))) return 0;
      // Only the start is raised, so the shot comes down onto the target.
      e->start[1] += 4.0f;
      Hold(f, e, 40);
      return 1;
    case 6:
      // One shot for each hit, with delays of 9, 13, 17 and so on.
      for (int32_t i = 0; i < f.b[kLevelHits]; i++) {
        if (!(e = Shot(f, TargetCell(unit), 9 + 4 * i, 1))) return 0;
        Hold(f, e, 6);
      }
      return 1;
    case 7:
    case 8:
      if (!(e = Shot(f, TargetCell(unit), 0, 1))) return 0;
      Hold(f, e, pattern == 7 ? 44 : 64);
      return 1;
    case 9:
      if (!(e = Shot(f, TargetCell(unit), 0, 1))) return 0;
      Hold(f, e, 61);
      return 1;
    case 20:
      if (!(e = Shot(f, TargetCell(unit), 0, 0))) return 0;
      e->start[1] += 0.6f;
      // The shot aims above the target, by 3.0 at level 0 and 4.0 at level 2, and takes three
      // times its usual flight time to get there.
      e->target[1] += 3.0f + 0.5f * lvl;
      e->flightFrames *= 3;
      Hold(f, e, 60);
      EffectWord(*e, kWordBurst) = 1;
      EffectWord(*e, kWordBurstSound) = f.b[kLevelStartSound];
      f.last = nullptr;  // the burst's last small effect runs the skill
      return 1;
    case 21: return Standing(f, TargetCell(unit), f.number, 0) != nullptr;
    case 22: {
      if (!(e = Shot(f, TargetCell(unit), 45, 0))) return 0;
      // Directions are eighths of a turn: 2 gives 90 degrees, where the sine is 1 and the cosine
      // 0, so the start moves half a cell along x.
      const double angle = unit->direction * kPi / 4;
      e->start[0] += static_cast<float>(0.5 * std::sin(angle));
      e->start[2] += static_cast<float>(0.5 * std::cos(angle));
      e->start[1] += 0.8f;
      e->target[1] += 0.6f;
      return 1;
    }
    case 23:
      if (!ForMarked(0, [&](CellPoint c) {
            // Picks at random between the effect and the one numbered after it, so both must exist
            // for this pattern.
            const int32_t number = f.number + (GameRand(0) & 1);
            EffectInstance* s = Standing(f, c, number, 40);
            if (!s) return false;
            // A random starting tick keeps neighbouring cells from animating in step.
            EffectWord(*s, kWordTick) = GameRand(0);
            EffectWord(*s, kWordFadeIn) = 30000;
            EffectWord(*s, kWordFadeOut) = 75060000;
            return true;
          }))
        return 0;
      // One effect alone carries the start sound; on every cell it would be started once per cell.
      if (f.last) EffectWord(*f.last, kWordStartSound) = f.b[kLevelStartSound];
      return 1;
    case 24:
      return ForMarked(0, [&](CellPoint c) {
        // The delay of 10 equals the fall's 10 flight frames, so the standing effect begins as the
        // fall arrives.
        return Falling(f, c, kShowerEffect, 6.0f, 50000 * lvl + 201000) && Standing(f, c, f.number, 10);
      });
    case 25: {
      const CellPoint c = TargetCell(unit);
      if (!Falling(f, c, kGreatFallEffect, 10.0f, 400000 * lvl + 600500) || !Standing(f, c, f.number, 12)) return 0;
      // The standing effect is marked here already, and last is cleared below so that SkillFlight
      // has nothing more to mark.
      EffectWord(*f.last, kWordRunSkill) = 1;
      SpecialSequenceStart(9, 1000, 16001000, 0);
      f.last = nullptr;
      return 1;
    }
    case 26: {
      const CellPoint c = TargetCell(unit);
      if (!EffectAdd(EffectCodeGroup(kLiftEffect), EffectCodeNumber(kLiftEffect), &c, 2.0f * (lvl + 1), unit->index, 0,
                     nullptr, 0, 0, 0, 0, 1))
        return 0;
      f.last = nullptr;
      SoundBattleSePlay("SE_107", nullptr);
      for (int32_t slot = 1; slot < gUnits.count; slot++) {
        Unit* u = UnitInUse(slot);
        // The same units an attack would hit: on a cell marked 9 and in relation 3 to the caster.
        if (!u || OverlayMarkAt(u->cellX, u->cellZ) != kTarget || SideRelation(unit->side, u->side) != 3) continue;
        EffectInstance* s = Standing(f, {u->cellX, u->cellZ}, f.number, 40, 2.0f, slot);
        if (!s) return 0;
        EffectWord(*s, kWordCarryMode) = 3;
        // The carry runs from the unit's position to a point 2.0 above it; the other two
        // coordinates stay the same.
        EffectWord(*s, kWordCarryLength) = GetEffectLength(f.group, f.number) - 1;
        for (int i = 0; i < 3; i++) {
          EffectSetFloat(*s, kWordCarryStart + i, u->position[i]);
          EffectSetFloat(*s, kWordCarryGoal + i, u->position[i] + (i == 1 ? 2.0f : 0.0f));
        }
      }
      // Standing has set last for each lifted unit. Clearing it keeps these effects from being
      // marked to run the skill.
      f.last = nullptr;
      return 1;
    }
    case 27: {
      for (int32_t slot = 1; slot < gUnits.count; slot++) {
        const Unit* u = UnitInUse(slot);
        if (u && OverlayMarkAt(u->cellX, u->cellZ) == kTarget && !Standing(f, {u->cellX, u->cellZ}, f.number, 0))
          return 0;
      }
      // With no unit on a marked cell there is no effect to run the skill and end the action, so
      // the running flag is dropped here.
      if (!f.last) gActionRunning = 0;
      return 1;
    }
    case 28: {
      if (!Shot(f, TargetCell(unit), 0, 1)) return 0;
      // Kept as an index because the Standing calls below may grow the list and move its storage.
      // The shot's flight frames become their delay, so they begin as it arrives.
      const int32_t shot = gEffects.count - 1, frames = gEffects.data[shot].flightFrames;
      if (!ForMarked(0, [&](CellPoint c) { return Standing(f, c, f.number + 1, frames) != nullptr; })) return 0;
      f.last = &gEffects.data[shot];  // the shot is the one that arrives
      return 1;
    }
    default: {
      // 10..19: pattern - 9 shots rising one above the other.
      for (int32_t i = 0; i < pattern - 9; i++) {
        if (!(e = Shot(f, TargetCell(unit), i + 1, 0))) return 0;
        // Delay and hold add up to 26 for every shot: 1 + 25 for the first, 2 + 24 for the second.
        // Pattern 12 makes three, starting 2.0, 2.7 and 3.4 higher.
        Hold(f, e, 25 - i);
        e->start[1] += 2.0f + 0.7f * i;
        EffectWord(*e, kWordScaleAnim) = 101000;
      }
      return 1;
    }
  }
}

}  // namespace

// Has to agree with the effects Pattern uses: a pattern given an effect of its own there needs a
// case here.
int32_t FlightPatternOwnEffect(int32_t pattern) {
  switch (pattern) {
    case 20: return kBurstShardEffect;
    case 24: return kShowerEffect;
    case 25: return kGreatFallEffect;
    case 26: return kLiftEffect;
    default: return 0;
  }
}

// Reads the code by its digits: 1216032 is pattern 12, speed index 1, group 6 and effect 32. A
// group or number of 0, or a pattern above 28, means no flight and is not a failure.
int SkillFlight(Unit* unit, int32_t code) {
  const int32_t pattern = (code / 100000) % 100;
  const int32_t speedIndex = (code / 10000) % 10;
  static const int32_t kSpeeds[4] = {10, 10, 14, 14};
  Flight f{unit, GroupOf(code), code % 1000, speedIndex < 4 ? kSpeeds[speedIndex] : 10, speedIndex,
           SkillInUseLevel(unit), SkillInUseBlock(unit)};
  if (f.group == 0 || f.number == 0 || pattern > 28) return 1;
  static const int32_t kNone[kSkillLevelWords] = {};
  if (!f.b) f.b = kNone;  // a plain attack's projectile has no skill behind it
  if (!Pattern(f, pattern)) return 0;
  if (f.last) EffectWord(*f.last, kWordRunSkill) = 1;
  return 1;
}

// The start word holds mode, variant and effect code: 126032 is mode 1, variant 2, code 6032.
// Variants 2 and 3 belong to the second part alone, and 0, 1 and 4 to the first alone. In the
// second part the variant is raised by 10, so 2 becomes sprite word 12.
int SkillStartMotion(Unit* unit, int32_t second) {
  const int32_t* k = SkillInUseRecord(unit);
  const int32_t* b = SkillInUseBlock(unit);
  if (!k) return 1;
  const int32_t word = b[kLevelStartEffect];
  const int32_t code = word % 10000, mode = word / 100000;
  int32_t variant = (word / 10000) % 10;
  if (!second && (variant == 2 || variant == 3)) return 1;
  if (second) {
    if (variant == 0 || variant == 1 || variant == 4) return 1;
    variant += 10;
  }
  unit->spriteWord = variant;
  const int32_t group = GroupOf(code), number = code % 1000;
  if (group && number) {
    const CellPoint cell = {unit->cellX, unit->cellZ};
    // The facing travels in the effect's second parameter; its first is the start delay.
    if (!EffectAdd(group, number, &cell, 2.0f, unit->index, 0, nullptr, 0, 0, 0, unit->direction + 1000, 0)) return 0;
    EffectInstance* e = EffectLast();
    // Mode 1 adds a path to the cell ahead, and mode 2 starts the flight together with this
    // effect.
    EffectWord(*e, kWordCarryMode) = mode;
    if (mode == 1) {
      const CellPoint ahead = {unit->cellX + kDirectionDx[unit->direction & 7],
                               unit->cellZ + kDirectionDz[unit->direction & 7]};
      // Half a cell is added to aim at the cell's centre: cell 4 gives 4.5. The goal's height is
      // then read from the map at that point.
      const float gx = ahead.x + 0.5f, gz = ahead.z + 0.5f;
      EffectWord(*e, kWordCarryLength) = GetEffectLength(group, number);
      const float goal[3] = {gx, MapHeightAt(&gMapObject, gx, gz), gz};
      for (int i = 0; i < 3; i++) {
        EffectSetFloat(*e, kWordCarryStart + i, unit->position[i]);
        EffectSetFloat(*e, kWordCarryGoal + i, goal[i]);
      }
    } else if (mode == 2 && !SkillFlight(unit, b[kLevelFlight])) {
      return 0;
    }
  }
  // A skill with a flight code stays silent here unless its record asks for the sound always,
  // since several patterns hang the start sound on their own effects.
  if (!(b[kLevelFlight] != 0 && k[kSkillStartSoundAlways] == 0)) SkillSoundPlay(unit, kLevelStartSound);
  return 1;
}
