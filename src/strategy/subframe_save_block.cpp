/*
 * Holds the strategy state that goes into save slots, converts it to and from its stored bytes,
 * and changes the possession counts. TransferBlock and TransferPerson walk the fields once for
 * both directions, with BlockWriter or BlockReader as the cursor, so the two cannot drift apart.
 * The order of the calls is the stored format: moving, adding or dropping one makes existing saves
 * unreadable.
 */
#include "strategy/subframe_save_block.h"

#include <cstring>
#include <initializer_list>

#include "base/byte_order.h"
#include "strategy/battle_arithmetic.h"

SubFrameSaveBlock gSubFrameSave;
Person* const gPersons = gSubFrameSave.persons;

namespace {

// One field list serves both directions: the writer stores, the reader loads.
struct BlockWriter {
  // Moves on past each field and checks no bounds; the buffer must hold kSubFrameSaveBytes.
  uint8_t* p;
  void Word(const int32_t& v) {
    StoreU32LE(p, (uint32_t)v);
    p += 4;
  }
  void Text(const char* s, uint32_t n) {
    memcpy(p, s, n);
    p += n;
  }
};
struct BlockReader {
  const uint8_t* p;
  void Word(int32_t& v) {
    v = (int32_t)LoadU32LE(p);
    p += 4;
  }
  void Text(char* s, uint32_t n) {
    memcpy(s, p, n);
    p += n;
  }
};

// P is const when writing and plain when reading; auto follows it, so one body compiles for both.
template <class Io, class P>
void TransferPerson(Io& io, P& q) {
  io.Text(q.name, kPersonTextBytes);
  io.Text(q.secondName, kPersonTextBytes);
  io.Text(q.pictureName, kPersonTextBytes);
  for (auto* w : {&q.element, &q.level, &q.exp, &q.hpBase, &q.hp, &q.apBase, &q.ap, &q.spBase, &q.sp,
                  &q.statPoints, &q.battleValueSum})
    io.Word(*w);
  for (auto& s : q.stat) {
    io.Word(s.base);
    io.Word(s.current);
    io.Word(s.reserved);
    io.Word(s.progress);
  }
  io.Word(q.skillPoints);
  io.Word(q.reserved74);
  for (auto& s : q.skill) {
    io.Word(s.id);
    io.Word(s.level);
    io.Word(s.progress);
  }
  for (auto& w : q.hardPoint) io.Word(w);
  for (auto* w : {&q.hotel[0], &q.hotel[1], &q.defeated[0], &q.defeated[1], &q.levelGauge, &q.exported})
    io.Word(*w);
}

// After the persons come 1 + 80 + 128 + 300 + 300 = 809 words; the other 2320 of the 3129 are 145
// for each of 16 persons.
template <class Io, class B>
void TransferBlock(Io& io, B& b) {
  for (auto& person : b.persons) TransferPerson(io, person);
  io.Word(b.rewardTotal);
  for (auto& g : b.gainedItems) {
    io.Word(g.item);
    io.Word(g.count);
  }
  for (auto& r : b.results) {
    for (auto* w : {&r.hp, &r.exp, &r.value, &r.spUsed, &r.defeated, &r.items[0], &r.items[1], &r.items[2]})
      io.Word(*w);
  }
  for (auto& w : b.possession) io.Word(w);
  for (auto& w : b.shopStock) io.Word(w);
}

}  // namespace

void WriteSubFrameSaveBlock(const SubFrameSaveBlock* block, uint8_t* out) {
  BlockWriter w{out};
  TransferBlock(w, *block);
}

void ReadSubFrameSaveBlock(const uint8_t* in, SubFrameSaveBlock* block) {
  BlockReader r{in};
  TransferBlock(r, *block);
}

int AddPossession(int32_t item, int32_t n) {
  // An unknown item is ignored but still reports 1.
  if (item < 0 || item >= kItemCount) return 1;
  int64_t v = (int64_t)gSubFrameSave.possession[item] + n;
  // 60 + 10 is stored as 64, and 3 - 5 as 0. The sum is 64-bit, so a huge n cannot wrap round
  // before it is limited.
  gSubFrameSave.possession[item] = (int32_t)(v < 0 ? 0 : v > kPossessionMax ? kPossessionMax : v);
  return 1;
}

// Both branches return 1, which the dispatcher takes as finished, so the item is given once per
// command.
int GiveItem(int32_t mode, int32_t item) {
  if (mode == 0) return AddPossession(item, 1);
  AddGetItem(item);
  return 1;
}
