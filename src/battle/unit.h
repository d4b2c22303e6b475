// The battle unit record: 672 signed 32-bit words, stored byte for byte in the battle snapshot, so
// the layout below is fixed. Words not named by a meaning carry their "TYPE.CSV" value or stay 0.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "battle/grow_array.h"

struct MapObject;

constexpr int32_t kUnitRouteCells = 256;
constexpr int32_t kUnitNameBytes = 40;
constexpr int32_t kUnitSoundBytes = 10;      // attack and hit sound names
constexpr int32_t kUnitLoopSoundBytes = 12;  // the moving sound's name
constexpr int32_t kUnitSkillCount = 15;
constexpr int32_t kUnitStatusWords = 31;     // words 89..119

enum UnitSide : int32_t { kSidePlayer = 1, kSideEnemy = 2, kSideNeutral = 3, kSideAlly = 4, kSideObject = 5 };

enum UnitAction : int32_t {
  kUnitActionScripted = 0,  // playing an animation the script chose; it stands when that ends
  kUnitActionStand = 1,
  kUnitActionMove = 2,
  kUnitActionAttack = 3,
  kUnitActionSkill = 4,
  kUnitActionItem = 5,
  kUnitActionWait = 6,
  kUnitActionDamaged = 7,
  kUnitActionDown = 8,  // defeated
};

struct Unit {
  int32_t index;                       // 0: own slot number; 0 = free slot
  char name[kUnitNameBytes];           // 1..10
  char subName[kUnitNameBytes];        // 11..20
  int32_t side;                        // 21: UnitSide
  int32_t typeRow;                     // 22: TYPE.CSV record; party members: person number + 1
  int32_t aiMode;                      // 23: computer behaviour 1..8
  int32_t level;                       // 24
  int32_t unitClass;                   // 25: class table number (voices, sprites, immunity)
  int32_t typeWord26;                  // 26
  int32_t immobile;                    // 27: set = never moves
  int32_t fixedFacing;                 // 28: set = keeps its facing while moving
  int32_t typeWord29;                  // 29
  int32_t propModel;                   // 30: non-zero = shown as a map prop
  int32_t hp, hpMax;                   // 31, 32
  int32_t sp, spMax;                   // 33, 34
  int32_t ap, apMax;                   // 35, 36: action points, refilled each turn
  int32_t dex;                         // 37: turn order and hit chance
  int32_t strength;                    // 38
  int32_t defence;                     // 39
  int32_t magic;                       // 40
  int32_t element;                     // 41
  int32_t waited;                      // 42: 1 after a "wait" action
  int32_t skills[kUnitSkillCount];     // 43..57: level x 1000 + skill number
  int32_t equipment[8];                // 58..65: word 64 is the hand slot
  int32_t items[3];                    // 66..68: item number + effect code x 1000
  int32_t targetShape;                 // 69
  int32_t attackRange;                 // 70
  int32_t attackKind;                  // 71: 0 plain, 1 song, 2 divine, 3 magic
  int32_t attackElement;               // 72
  int32_t attackCost;                  // 73: AP of a plain attack
  int32_t weaponAttack;                // 74
  int32_t hitBonus;                    // 75
  int32_t typeWord76;                  // 76
  int32_t projectile;                  // 77: effect code of a ranged attack; 0 means 6031
  int32_t typeWord78;                  // 78
  char attackSound[kUnitSoundBytes];   // bytes 316..325
  char hitSound[kUnitSoundBytes];      // bytes 326..335
  char loopSound[kUnitLoopSoundBytes]; // 84..86: loops while the unit moves
  int32_t armourDefence;               // 87
  int32_t countdown;                   // 88: turns left before a defeated unit is removed
  int32_t statuses[kUnitStatusWords];  // 89..119: see unit_status.h
  int32_t typeWord120;                 // 120
  int32_t word121;                     // 121
  int32_t targetCell[2];               // 122, 123: x, z the current action aims at
  int32_t skillInUse;                  // 124: level x 1000 + skill number
  int32_t word125;                     // 125
  int32_t pose;                        // 126: display pose 0..4
  int32_t lastAttacker;                // 127: slot of the unit that defeated this one
  int32_t objectCode;                  // 128: objects: contents (below 1000) + trap level x 1000
  int32_t cellX, cellZ;                // 129, 130
  int32_t direction;                   // 131: facing 0..7
  int32_t action;                      // 132: UnitAction
  int32_t animation;                   // 133
  int32_t frame;                       // 134
  int32_t spriteImage, spriteWord;     // 135, 136
  int32_t prevX, prevZ;                // 137, 138: the cell being left while moving
  int32_t route[kUnitRouteCells][2];   // 139..650: destination at 0, own cell at routeCount
  int32_t routeCount;                  // 651: cells still to enter
  int32_t loopChannel;                 // 652: channel of the looping sound, 0 none
  int32_t word653;                     // 653
  float position[3];                   // 654..656: x + 0.5, ground height, z + 0.5
  int32_t stepTimer;                   // 657: frames on the current step or animation
  int32_t aiParams[3];                 // 658..660
  int32_t lifted;                      // 661: 1 while carried into the air
  int32_t pendingFacing;               // 662: non-zero: facing (mod 10) at the next stand
  int32_t invulnerable;                // 663
  int32_t flags;                       // 664
  int32_t gauge;                       // 665: level-point gauge 0..1000
  int32_t points;                      // 666
  int32_t special[4];                  // 667..670: special attack data
  int32_t summoner;                    // 671: summoner's slot + 1000 x summoning skill
};
static_assert(sizeof(Unit) == 2688 && std::is_trivially_copyable_v<Unit>, "the stored unit record");
static_assert(offsetof(Unit, side) == 21 * 4 && offsetof(Unit, attackSound) == 316 &&
                  offsetof(Unit, hitSound) == 326 && offsetof(Unit, loopSound) == 336 &&
                  offsetof(Unit, statuses) == 89 * 4 && offsetof(Unit, route) == 139 * 4 &&
                  offsetof(Unit, position) == 654 * 4 && offsetof(Unit, summoner) == 671 * 4,
              "word positions of the stored record");

extern GrowArray<Unit> gUnits;

// Relation of a unit of side b as seen from side a: [a][b], 2 friendly, 3 hostile, 4 neutral,
// 1 object; row 6 is used for confused units.
extern const uint8_t gSideRelation[7][6];

// Relation from side `from` to side `to`; 0 for a side outside the table.
int SideRelation(int32_t from, int32_t to);

// Builds the unit from TYPE.CSV row typeRow standing at (x, z) on the map. ai holds the
// placement's three AI bytes. 0 (the record left cleared) when the row does not exist.
int UnitInit(Unit* unit, const MapObject* map, int32_t slot, int32_t x, int32_t z, int32_t facing, int32_t side,
             int32_t typeRow, const uint8_t ai[3]);
// Makes the units of the map's placement list, placement n into slot n.
int UnitsCreateFromPlacements();

// Gives the unit a route of n + 1 cells (destination first); n >= 255 fails.
int UnitSetRoute(Unit* unit, const uint32_t* cells, int32_t n);
// Puts the unit on (x, z) of the map; 0 outside the map.
int UnitSetCell(Unit* unit, const MapObject* map, int32_t x, int32_t z);
// The unit's position for standing in the centre of its cell.
void UnitPlaceAtCellCentre(Unit* unit, const MapObject* map);
