// The strategy part's state saved with every save slot right after the script state: the persons,
// the battle's rewards and results, the possession counts and the shop stock.
#pragma once
#include <cstdint>

#include "strategy/person.h"

constexpr int kItemCount = 300;
constexpr int kGainedItemCount = 40;
constexpr int32_t kPossessionMax = 64;
constexpr uint32_t kSubFrameSaveBytes = 3129 * 4;

struct GainedItem {
  int32_t item, count;
};

// What one person's battle unit brought back.
struct BattleResult {
  int32_t hp;       // at the end of the battle, 0 = fell
  int32_t exp;      // points gained
  int32_t value;    // a further battle value, summed into the person
  int32_t spUsed;
  int32_t defeated;
  int32_t items[3];  // carried at the end: item + 1000 x n
};

struct SubFrameSaveBlock {
  Person persons[kPersonCount];
  int32_t rewardTotal;  // points of the enemies placed in the current battle
  GainedItem gainedItems[kGainedItemCount];
  BattleResult results[kPersonCount];
  int32_t possession[kItemCount];  // by WeaponBase index
  int32_t shopStock[kItemCount];
};

// All zero at program start; overwritten by every new party and every loaded save.
extern SubFrameSaveBlock gSubFrameSave;
extern Person* const gPersons;  // gSubFrameSave.persons

// The stored form: kSubFrameSaveBytes bytes, little-endian words, texts as their 40 bytes.
void WriteSubFrameSaveBlock(const SubFrameSaveBlock* block, uint8_t* out);
void ReadSubFrameSaveBlock(const uint8_t* in, SubFrameSaveBlock* block);

// count += n, kept within 0..64; item 0..299. Returns 1.
int AddPossession(int32_t item, int32_t n);
// Screen slot 27: mode 0 adds one to the possession count, any other mode records a battle gain.
int GiveItem(int32_t mode, int32_t item);
