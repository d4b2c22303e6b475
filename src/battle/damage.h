// The battle's damage: the one entry through which every hit, trap, poison and knock-out passes,
// the damage numbers floating over the units, and the bonuses of the special attacks.
#pragma once
#include <cstdint>

#include "battle/grow_array.h"
#include "battle/map_data.h"
#include "battle/unit.h"
#include "graphics/d3d/texture_object.h"

// One floating number, 9 words: alive, delay in frames, the unit's position, two words the
// drawing keeps, the absolute value, and 1 for a recovery (a negative value).
struct DamagePopup {
  int32_t alive;
  int32_t delay;
  float position[3];
  int32_t words5[2];
  int32_t value;
  int32_t recovery;
};
static_assert(sizeof(DamagePopup) == 9 * 4, "9 words");

extern GrowArray<DamagePopup> gDamagePopups;
extern TextureObject gDamageTexture;  // "SYSTEM\DAMAGE.tga", loaded with the first number

// Defender D takes amount from attacker A (null for none). direct non-zero: amount as it stands,
// a negative amount meaning the attacker's weapon damage; direct 0: the damage of A's skill in use.
// 0 only when a damage number cannot be shown.
int ApplyDamage(Unit* D, int32_t amount, Unit* A, int32_t delay, int32_t direct);
// A damage number over the unit; negative values are recoveries. 0 when it cannot be added.
int DamagePopupAdd(const Unit* unit, int32_t value, int32_t delay);
// 1 while any damage number is alive.
int DamageNumbersShowing();
// Ages and draws the numbers of this frame (in the battle's 3D pass, over the units); once none is
// left, a running action is let go. 0 when a number cannot be drawn.
int DrawDamagePopups();
// Forgets every number (a new battle).
void ClearDamagePopups();
// The effect of code (group x 1000 + number) at the cell; a code without group or number shows
// nothing.
int EffectAtCell(int32_t x, int32_t z, int32_t code, float scale);
// A unit hit in AI mode 1 wakes into mode 2.
void WakeAi(Unit* unit);
// The special attack's x1.5 or x1.2, and the pair bonus of the leader and its partner.
void SpecialAttackBonus(const Unit* attacker, int32_t* damage);
int32_t PairBonus(const Unit* caster, const Unit* target, int32_t value);
// Picks every unit's sprite image for the camera's direction (once a frame).
void UnitsFaceCamera();
// The voice and sound of the unit's current action.
void UnitVoice(Unit* unit);
// The skill record and the level block of the unit's skill in use (level digit capped at 2); null
// when the skill is not a row of the table.
const int32_t* SkillInUseRecord(const Unit* unit);
const int32_t* SkillInUseBlock(const Unit* unit);
int32_t SkillInUseLevel(const Unit* unit);
