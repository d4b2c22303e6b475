/*
 * Converts a unit to and from its flat little-endian record. UnitFields visits the fields once in
 * stored order, and the writer or reader passed to it decides which way each value travels. The
 * visiting order is the format: moving, adding or dropping a field shifts everything behind it and
 * makes existing records read wrongly.
 */
#include "battle/unit_record.h"

#include <cstring>
#include <initializer_list>

#include "base/byte_order.h"

namespace {

// p moves past each value, so no field needs an offset of its own. Nothing checks the end of the
// buffer; the caller must supply kUnitRecordBytes.
struct RecordWriter {
  uint8_t* p;
  void Word(const int32_t& v) { StoreU32LE(p, (uint32_t)v), p += 4; }
  void Real(const float& v) { StoreF32LE(p, v), p += 4; }
  // Copies the whole fixed-size array, whatever follows the terminator included.
  void Text(const char* t, uint32_t n) { std::memcpy(p, t, n), p += n; }
};

struct RecordReader {
  const uint8_t* p;
  void Word(int32_t& v) { v = LoadI32LE(p), p += 4; }
  void Real(float& v) { v = LoadF32LE(p), p += 4; }
  void Text(char* t, uint32_t n) { std::memcpy(t, p, n), p += n; }
};

// Both directions walk the same list, so the stored order is written down once.
template <class Io, class U>
void UnitFields(Io& io, U& u) {
  auto words = [&io](auto* w, int n) {
    for (int i = 0; i < n; ++i) io.Word(w[i]);
  };
  io.Word(u.index);
  io.Text(u.name, kUnitNameBytes);
  io.Text(u.subName, kUnitNameBytes);
  // The loop takes one pointer type, so each field listed must be an int32_t; floats and arrays
  // need their own calls.
  for (auto* w : {&u.side, &u.typeRow, &u.aiMode, &u.level, &u.unitClass, &u.typeWord26, &u.immobile,
                  &u.fixedFacing, &u.typeWord29, &u.propModel, &u.hp, &u.hpMax, &u.sp, &u.spMax, &u.ap, &u.apMax,
                  &u.dex, &u.strength, &u.defence, &u.magic, &u.element, &u.waited})
    io.Word(*w);
  words(u.skills, kUnitSkillCount);
  words(u.equipment, 8);
  words(u.items, 3);
  for (auto* w : {&u.targetShape, &u.attackRange, &u.attackKind, &u.attackElement, &u.attackCost, &u.weaponAttack,
                  &u.hitBonus, &u.typeWord76, &u.projectile, &u.typeWord78})
    io.Word(*w);
  io.Text(u.attackSound, kUnitSoundBytes);
  io.Text(u.hitSound, kUnitSoundBytes);
  io.Text(u.loopSound, kUnitLoopSoundBytes);
  io.Word(u.armourDefence);
  io.Word(u.countdown);
  words(u.statuses, kUnitStatusWords);
  io.Word(u.typeWord120);
  io.Word(u.word121);
  words(u.targetCell, 2);
  for (auto* w : {&u.skillInUse, &u.word125, &u.pose, &u.lastAttacker, &u.objectCode, &u.cellX, &u.cellZ,
                  &u.direction, &u.action, &u.animation, &u.frame, &u.spriteImage, &u.spriteWord, &u.prevX, &u.prevZ})
    io.Word(*w);
  // Flattens the pairs: x then z of cell 0, then of cell 1, for the full capacity and not just
  // routeCount.
  words(&u.route[0][0], kUnitRouteCells * 2);
  io.Word(u.routeCount);
  io.Word(u.loopChannel);
  io.Word(u.word653);
  for (int i = 0; i < 3; ++i) io.Real(u.position[i]);
  io.Word(u.stepTimer);
  words(u.aiParams, 3);
  for (auto* w : {&u.lifted, &u.pendingFacing, &u.invulnerable, &u.flags, &u.gauge, &u.points}) io.Word(*w);
  words(u.special, 4);
  io.Word(u.summoner);
}

}  // namespace

void UnitRecordWrite(uint8_t* out, const Unit& unit) {
  RecordWriter w{out};
  UnitFields(w, unit);
}

// Overwrites every field listed in UnitFields, including loopChannel, whose number dates from the
// time of writing.
void UnitRecordRead(const uint8_t* in, Unit* unit) {
  RecordReader r{in};
  UnitFields(r, *unit);
}
