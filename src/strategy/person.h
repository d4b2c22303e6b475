// The party's person records and the rules that change them: a new person from "PersonBase.dat",
// equipping, the values derived from the base values and the equipment.
//
// Results are 1/0 as said; bad arguments are reported with ErrorMessage and change nothing.
#pragma once
#include <cstdint>

constexpr int kPersonCount = 16;
constexpr int kPersonStatCount = 8;   // 0 DEX, 1 strength, 2 defence, 3 magic, 4..7 further stats
constexpr int kPersonSkillCount = 16;
constexpr int kHardPointCount = 16;   // 0..7 equipment (5 and 6 the hands), 8..10 carried items
constexpr int kPersonTextBytes = 40;
constexpr int32_t kLevelMax = 98;     // 0-based

struct PersonStat {
  int32_t base, current, reserved, progress;
};
struct PersonSkill {
  int32_t id;  // 0 = empty
  int32_t level;  // 0..2
  int32_t progress;
};

// 145 words; the stored form is written field by field (subframe_save_block.h).
struct Person {
  char name[kPersonTextBytes];
  char secondName[kPersonTextBytes];
  char pictureName[kPersonTextBytes];
  int32_t element;
  int32_t level;  // 0-based; the battle uses level + 1
  int32_t exp;    // gathered toward the next level
  int32_t hpBase, hp;  // hp: with equipment
  int32_t apBase, ap;
  int32_t spBase, sp;
  int32_t statPoints;
  int32_t battleValueSum;  // sum of the battle results' further value
  PersonStat stat[kPersonStatCount];
  int32_t skillPoints;
  int32_t reserved74;
  PersonSkill skill[kPersonSkillCount];
  int32_t hardPoint[kHardPointCount];  // WeaponBase index, 0 = none
  int32_t hotel[2];     // values shown and raised by the hotel
  int32_t defeated[2];  // defeated enemies, counted twice
  int32_t levelGauge;   // 0..1000, carried into the battle unit and back
  int32_t exported;     // further value exported to the script
};
static_assert(sizeof(Person) == 145 * 4, "Person is 145 words");

enum PersonStatIndex : int { kStatDex, kStatStrength, kStatDefence, kStatMagic, kStat6 = 6 };
constexpr int kHandLeft = 5, kHandRight = 6;

// Fills a person from PersonBase row `row`; an enemy's equipment takes no possession counts.
// 0 when the row is not there.
int SetPersonData(int enemy, Person* person, uint32_t row);
// Equips `item` at hard point `hp` (a two-handed item in a hand takes both hands), returning what
// was there to the possession counts and taking one of the item.
int SetOutfit(Person* person, int32_t hp, int32_t item);
// Takes the item off, back into the possession counts; 0 for an empty hard point.
int DelOutfit(Person* person, int32_t hp);
// Puts the item there without counts or the two-hand rule.
int SetEnemyOutfit(Person* person, int32_t hp, int32_t item);

// Current values from the bases plus the equipment bonuses, then the limits. 0 for a person
// outside 0..15.
int CalcPersonParam(int32_t person);
void LimitPersonParam(int32_t person);
// What the screens show and the battle copies: kind 0 HP, 1 AP, 2 SP, 3..6 DEX, strength, defence,
// magic, each with the level-point bonus when it is active. -1 for a bad kind or person.
int32_t GetPersonParam(int32_t kind, int32_t person);
