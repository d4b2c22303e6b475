/*
 * Creates effect records and keeps their world matrices. EffectAdd fills a zeroed record from a
 * cell and an optional flight target, lets EffectPlace write its matrix and appends it to
 * gEffects. Code that later changes the position or scale must call EffectPlace again, because
 * EffectWorld only reads back the stored matrix.
 */
#include "battle/effect_instance.h"

#include <cmath>
#include <cstring>

#include "battle/map_height.h"
#include "battle/move_range.h"
#include "battle/unit.h"

GrowArray<EffectInstance> gEffects;

namespace {

constexpr int kWorldWord = 43;

// Cells are one unit wide, so cell (3, 5) has its centre at x 3.5, z 5.5.
void CellCentre(CellPoint cell, float out[3]) {
  out[0] = static_cast<float>(cell.x) + 0.5f;
  out[2] = static_cast<float>(cell.z) + 0.5f;
  out[1] = MapHeightAt(&gMapObject, out[0], out[2]);
}

}  // namespace

int EffectAdd(int32_t group, int32_t number, const CellPoint* cell, float scale, int32_t owner, int32_t unitSlot,
              const CellPoint* target, int32_t speed, int32_t param, int32_t statusKind, int32_t param2,
              int32_t param3) {
  if (group == 0 || number == 0 || !cell) return 1;
  EffectInstance e = {};
  e.alive = 1;
  e.group = group;
  e.number = number;
  CellCentre(*cell, e.position);
  e.position[1] += 0.25f;
  e.owner = owner;
  if (owner > 0 && owner < kEffectOwnerNotSlot)
    if (const Unit* unit = UnitInUse(owner)) e.ownerAction = unit->action;
  e.unitSlot = unitSlot;
  if (target) {
    // The start is taken after the 0.25 lift, while the target stays at ground height.
    for (int i = 0; i < 3; i++) e.start[i] = e.position[i];
    CellCentre(*target, e.target);
    e.targetCell[0] = target->x;
    e.targetCell[1] = target->z;
    const float dx = e.target[0] - e.start[0], dy = e.target[1] - e.start[1], dz = e.target[2] - e.start[2];
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Distance 5 at speed 10 takes 50 x 2 / 10 = 10 frames, so a larger speed value means a longer
    // flight.
    const int32_t frames = static_cast<int32_t>(distance * static_cast<float>(speed == 0 ? 1 : speed)) * 2 / 10;
    e.flightFrames = frames < 1 ? 1 : frames;
  }
  e.param = param;
  e.scale = scale * 0.7f;
  e.opacity = 1.0f;
  if (statusKind < 0)
    e.negatedKind = -statusKind;
  else
    e.statusKind = statusKind;
  e.param2 = param2;
  e.param3 = param3;
  // The matrix must be in the local record before it is appended.
  EffectPlace(e);
  return gEffects.Append(e);
}

void EffectSetFloat(EffectInstance& e, int w, float value) {
  std::memcpy(reinterpret_cast<unsigned char*>(&e) + 4 * w, &value, sizeof value);
}

void EffectPlace(EffectInstance& e) {
  Matrix4 scale, move, world;
  MatrixScaling(&scale, e.scale, e.scale, e.scale);
  MatrixTranslation(&move, e.position[0], e.position[1], e.position[2]);
  // Scaling comes before the move, so the position itself is not scaled.
  MatrixMultiply(&world, &scale, &move);
  std::memcpy(&EffectWord(e, kWorldWord), &world, sizeof world);
}

void EffectWorld(const EffectInstance& e, Matrix4* world) {
  std::memcpy(world, reinterpret_cast<const int32_t*>(&e) + kWorldWord, sizeof *world);
}

EffectInstance* EffectLast() { return gEffects.count > 0 ? &gEffects.data[gEffects.count - 1] : nullptr; }

int EffectsStillToAct(int32_t slot) {
  for (int32_t i = 0; i < gEffects.count; i++) {
    const EffectInstance& e = gEffects.data[i];
    // words34[25] is word 59 of the record, behind the matrix in words 43 to 58.
    if (e.alive && (slot == kAnyUnit || e.owner == slot) && (e.param3 || e.words34[25])) return 1;
  }
  return 0;
}
