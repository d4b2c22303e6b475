// "SIMULATION" 10, 12 and 13: the script's camera moves, unit moves, animations, effects and fades,
// each running over frames while the battle is drawn but not run.
#include <cmath>

#include "base/app_frame.h"
#include "battle/camera_orbit.h"
#include "battle/effect_instance.h"
#include "battle/grid_search.h"
#include "battle/map_height.h"
#include "battle/move_range.h"
#include "battle/sim_acts.h"
#include "battle/sim_hooks.h"
#include "battle/sim_ops.h"
#include "battle/sim_state.h"
#include "battle/unit_action.h"
#include "battle/unit_move.h"
#include "scenario/script_scene.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// State of the one running act. A counter of 0 marks the first frame, when the handlers do their
// set-up; SimOpAct clears the struct at the end so the next act starts from 0.
struct ActState {
  int32_t counter = 0;
  Vec3 startTarget = {};
  float startYaw = 0.0f;
  double goalYaw = 0.0;
  int32_t steps = 0;
  int32_t fadeStarted = 0;  // act 8 keeps its own flag: it counts by the colour quad
};
ActState gAct;

struct CameraStore {
  int32_t present = 0;
  float yaw = 0.0f, distance = 0.0f;
  Vec3 target = {};
};
CameraStore gCameraStore;

int32_t gScriptedMover = 0;  // slot of the unit a scripted move walks, 0 none

// Limits v to 0..size - 1. The size must not be 0, which would give -1; CameraToCell leaves before
// this on an empty map.
int32_t Clamp(int32_t v, uint32_t size) {
  if (v < 0) return 0;
  return static_cast<uint32_t>(v) >= size ? static_cast<int32_t>(size) - 1 : v;
}

float HighestCorner(int32_t x, int32_t z) {
  const MapCell* cell = MapCellAt(x, z);
  if (!cell) return 0.0f;
  float h = cell->heights[0];
  for (float c : cell->heights) h = c > h ? c : h;
  return h;
}

// An empty slot counts as standing, so a wait for a unit that has gone still ends.
int Stands(int32_t slot) {
  const Unit* unit = UnitInUse(slot);
  return !unit || unit->action == kUnitActionStand;
}

// Units without hp are passed over, so a fallen one cannot hold up the script.
int AllStand() {
  for (int32_t slot = 1; slot < gUnits.count; ++slot) {
    const Unit* unit = UnitInUse(slot);
    if (unit && unit->hp > 0 && unit->action != kUnitActionStand) return 0;
  }
  return 1;
}

// Waits for p[1] frames, else for unit p[2], else for all units. With p[1] = 30 and one count a
// frame it ends on the call that finds the counter at 31; a slot out of range ends it at once.
int Wait(const int32_t* p) {
  if (p[1]) return gAct.counter > p[1];
  if (p[2]) return p[2] < 1 || p[2] >= gUnits.count || Stands(p[2]);
  return AllStand();
}

int CameraToCell(const int32_t* p) {
  if (gAct.counter == 0) gAct.startTarget = gCameraTarget;
  CellPoint cell = {p[2], p[3]};
  // An event area in p[5] goes before the script variables chosen by p[4]. If the area has no
  // first cell, the cell from p[2] and p[3] stays.
  if (p[5]) {
    CellPoint first;
    if (EventAreaFirstCell(p[5], &first)) cell = first;
  } else if (p[4]) {
    cell = {gScriptScene.V[26], gScriptScene.V[27]};
  }
  if (gMapObject.width == 0 || gMapObject.height == 0) return 1;
  cell.x = Clamp(cell.x, gMapObject.width);
  cell.z = Clamp(cell.z, gMapObject.height);
  const Vec3 goal = {cell.x + 0.5f, HighestCorner(cell.x, cell.z), cell.z + 0.5f};
  if (p[1] == 0) {
    gCameraTarget = goal;
    if (gSimHooks.cameraJump) gSimHooks.cameraJump(goal);
    return 1;
  }
  // The count is capped because the skip key can carry it past p[1]; the last step then lands
  // exactly on the goal. With p[1] = 10, a count of 5 is halfway.
  const int32_t c = gAct.counter > p[1] ? p[1] : gAct.counter;
  const float t = static_cast<float>(c) / static_cast<float>(p[1]);
  const Vec3& s = gAct.startTarget;
  gCameraTarget = {s.x + (goal.x - s.x) * t, s.y + (goal.y - s.y) * t, s.z + (goal.z - s.z) * t};
  CameraPlace();
  return gAct.counter > p[1];
}

// Acts 3 and 4: the goal yaw from the current one, degrees (act 3) or millionths of a radian.
int TurnCamera(const int32_t* p, int raw) {
  // p[3] multiplies the present yaw: 0 makes the angle absolute, 1 makes it relative.
  const double angle = raw ? p[2] * 0.000001 : p[2] * kPi / 180.0;
  if (p[1] == 0) {
    gCameraYaw = static_cast<float>(p[3] * static_cast<double>(gCameraYaw) + angle);
    if (!raw) CameraPlace();
    return 1;
  }
  if (gAct.counter == 0) {
    gAct.startYaw = gCameraYaw;
    gAct.goalYaw = p[3] * static_cast<double>(gAct.startYaw) + angle;
    // p[1] is the number of frames for a full turn, so the speed is the same for any angle: with
    // p[1] = 120 a quarter turn takes about 30 steps. A turn of less than one step ends here,
    // which also keeps the division below from dividing by 0.
    gAct.steps = static_cast<int32_t>(std::fabs((gAct.startYaw - gAct.goalYaw) * p[1] / kTwoPi));
    if (gAct.steps == 0) return 1;
  }
  const double start = gAct.startYaw, goal = gAct.goalYaw;
  const int32_t c = gAct.counter > gAct.steps ? gAct.steps : gAct.counter;
  gCameraYaw = static_cast<float>(std::fmod(start + (goal - start) * c / gAct.steps, kTwoPi));
  CameraPlace();
  return gAct.counter > gAct.steps;
}

int MoveUnit(const int32_t* p) {
  Unit* unit = UnitInUse(p[1]);
  if (gAct.counter == 0) {
    gScriptScene.V[31] = 0;
    if (!unit || !CellInsideMap(p[2], p[3])) return 1;
    // FloodPath reads the fill that MoveFill has just made, so the order matters. If a step fails,
    // the act ends with V[31] still 0, which tells the script that no walk began.
    if (!MoveFill(unit->cellX, unit->cellZ, 255, unit->side) || !FloodPath(p[2], p[3]) ||
        !UnitSetRoute(unit, gFloodWork.path, static_cast<int32_t>(gFloodWork.pathLength)))
      return 1;
    UnitNextRouteNode(unit, &gMapObject);
    UnitSetAction(unit, kUnitActionMove, nullptr);
    unit->pendingFacing = p[4] + 10;
    if (gSimHooks.unitMoveVoice) gSimHooks.unitMoveVoice(p[1]);
    gScriptedMover = p[1];
    gScriptScene.V[31] = 1;
    return 0;
  }
  // With p[6] set the act ends on its second call and the unit walks on; gScriptedMover stays set
  // so that ScriptedMoveRunning still reports the walk.
  if (p[6]) return 1;
  if (p[5] && gSimHooks.showFocusedUnit) gSimHooks.showFocusedUnit(p[1]);
  return !unit || unit->action == kUnitActionStand;
}

int PlayAnimation(const int32_t* p) {
  Unit* unit = UnitInUse(p[1]);
  if (gAct.counter == 0) {
    if (!unit) return 1;
    unit->direction = p[3];
    unit->action = kUnitActionScripted;
    UnitSetAnimation(unit, p[2]);
    // With p[4] set the script goes on at once; otherwise the act lasts until the unit's action is
    // back to standing.
    return p[4] != 0;
  }
  return !unit || unit->action == kUnitActionStand;
}

int EffectAtCell(const int32_t* p) {
  if (gAct.counter == 0) {
    const int32_t group = EffectCodeGroup(p[1]);
    if (p[1] < 0 || group < 1 || group > 6 || !CellInsideMap(p[2], p[3])) return 1;
    const CellPoint cell = {p[2], p[3]};
    EffectAdd(group, EffectCodeNumber(p[1]), &cell, 2.0f, 0, 0, nullptr, 0, p[4], 0, 0, 0);
  }
  // The effect is added on the first frame alone. Without p[5] the act then holds the script until
  // the counter reaches 2.
  return p[5] != 0 || gAct.counter >= 2;
}

// Act 8 keeps its own count: the colour quad's.
int Fade(const int32_t* p) {
  if (!gSimHooks.fadeFinished || !gSimHooks.fadeStart || !gSimHooks.drawFrame) return 1;
  // A fade still running from before must finish first. The flag then keeps this act from starting
  // its own fade again on later frames.
  if (!gAct.fadeStarted && gSimHooks.fadeFinished()) {
    gSimHooks.fadeStart(p[1], p[2]);
    gAct.fadeStarted = 1;
  }
  if (gSimSkipKey && gSimHooks.fadeAdvance) gSimHooks.fadeAdvance(2);
  if (!gSimHooks.drawFrame(1, p[3])) return 1;
  return gAct.fadeStarted && gSimHooks.fadeFinished();
}

int RunAct(const int32_t* p) {
  switch (p[0]) {
    case 1: return Wait(p);
    case 2: return CameraToCell(p);
    case 3: return TurnCamera(p, 0);
    case 4: return TurnCamera(p, 1);
    case 5: return MoveUnit(p);
    case 6: return PlayAnimation(p);
    case 7: return EffectAtCell(p);
    default: return 1;
  }
}

}  // namespace

int SimDrawFrame() { return gSimHooks.drawFrame ? gSimHooks.drawFrame(0, 0) : 0; }

int ScriptedMoveRunning() {
  const Unit* unit = gScriptedMover ? UnitInUse(gScriptedMover) : nullptr;
  if (unit && unit->action == kUnitActionMove) return 1;
  // Forgotten as soon as the walk is over, so a later ordinary move of the same unit is not taken
  // for a scripted one.
  gScriptedMover = 0;
  return 0;
}

int ActCountEndedEffect() {
  // The counter must not leave 0 here: on an act's first frame that would skip its set-up.
  if (gAct.counter == 0) return 0;
  ++gAct.counter;
  return 1;
}

void SimActsReset() {
  gAct = {};
  gCameraStore = {};
  gScriptedMover = 0;
}

// Returns 0 while the act needs more frames and 1 when it is done.
int SimOpAct(const int32_t* a) {
  gSkipScreenDraw = 1;
  const int32_t* p = &a[1];  // p[0] the act, p[1..6] its parameters
  if (p[0] == 8) {
    if (!Fade(p)) return 0;
    gAct = {};
    return 1;
  }
  // An act this battle does not know ends at once (a 0 would have the script run it for ever).
  if (p[0] < 1 || p[0] > 8) return 1;
  SimDrawFrame();
  if (!RunAct(p)) {
    // Holding the skip key makes counted acts run three times as fast.
    gAct.counter += gSimSkipKey ? 3 : 1;
    return 0;
  }
  gAct = {};
  return 1;
}

int SimOpCameraToArea(const int32_t* a) {
  // Lays the operands out for act 2: a[2] becomes its frame count p[1] and a[1] its event area
  // p[5].
  const int32_t act[11] = {10, 2, a[2], 0, 0, 0, a[1], 0, 0, 0, 0};
  return SimOpAct(act);
}

int SimOpCameraStore(const int32_t* a) {
  // A stored camera is put back once. A restore with nothing stored falls through and stores the
  // present camera instead.
  if (a[1] && gCameraStore.present) {
    gCameraYaw = gCameraStore.yaw;
    gCameraDistance = gCameraStore.distance;
    gCameraTarget = gCameraStore.target;
    CameraPlace();
    gCameraStore.present = 0;
    SimDrawFrame();
    return 1;
  }
  gCameraStore = {1, gCameraYaw, gCameraDistance, gCameraTarget};
  return 1;
}
