// What a skill does when it lands, by its kind: attacks, support, recovery, summoning and traps,
// with the chests a thief opens; and the effects that start and carry a skill's motion.
#pragma once
#include <cstdint>

#include "battle/unit.h"

int SkillExecute(Unit* unit);
// The skill's effect on its target cells, by its area.
int SkillEffects(Unit* unit);
int OpenChest(Unit* unit, int32_t chance);
int ChestTrap(Unit* unit, int32_t level);
// second 0: the start of the motion; 1: its second part (after the first part's effect ended).
int SkillStartMotion(Unit* unit, int32_t second);
// The flying and standing effects of flight code (pattern x 100000 + speed index x 10000 + effect).
int SkillFlight(Unit* unit, int32_t code);
// The battle's own effects that some flight patterns start beside the skill's: the small shards of
// the area burst (20), the fall onto every marked cell (24), the great fall onto the target (25) and
// the lift under the targets (26).
constexpr int32_t kBurstShardEffect = 6032, kShowerEffect = 6035, kGreatFallEffect = 6038, kLiftEffect = 6033;
// The one of them that pattern starts; 0 for the other patterns.
int32_t FlightPatternOwnEffect(int32_t pattern);
// The level's sound (start 9, hit 10) of the unit's skill in use.
void SkillSoundPlay(const Unit* unit, int word);
// A sound an effect carries (its start, launch and burst sound words hold a text of the skill
// table), played on the battle's effect ring; nothing for 0.
void EffectSoundPlay(int32_t nameWord);
