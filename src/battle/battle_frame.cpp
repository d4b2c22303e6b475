#include "battle/battle_frame.h"

#include <cmath>
#include <cstring>

#include "base/input.h"
#include "base/main_window.h"
#include "battle/battle_setup.h"
#include "battle/action_event.h"
#include "battle/camera_orbit.h"
#include "battle/command_menu.h"
#include "battle/damage.h"
#include "battle/effect_instance.h"
#include "battle/grid_search.h"
#include "battle/map_cursor.h"
#include "battle/map_height.h"
#include "battle/move_range.h"
#include "battle/radar_map.h"
#include "battle/range_overlay.h"
#include "battle/sim_acts.h"
#include "battle/sim_camera.h"
#include "battle/sim_draw.h"
#include "battle/sim_events.h"
#include "battle/sim_hooks.h"
#include "battle/sim_state.h"
#include "battle/status_window.h"
#include "battle/skill_rules.h"
#include "battle/skill_table.h"
#include "battle/turn_order.h"
#include "battle/unit.h"
#include "battle/unit_action.h"
#include "battle/unit_move.h"
#include "battle/unit_sprites.h"
#include "battle/unit_status.h"
#include "graphics/d3d/model_helpers.h"
#include "platform/input.h"
#include "sound/sound_play.h"

uint32_t gRightClick = 0;
int32_t gDragTotal[2] = {};
uint32_t gSpecialInProgress = 0;
uint32_t gSpecialSequence = 0;
int32_t gSpecialCounters[4] = {};

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kZoomMin = 30.0f, kZoomMax = 100.0f;
constexpr int32_t kEdge = 16;
constexpr int32_t kStepDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t kStepDz[8] = {1, 1, 0, -1, -1, -1, 0, 1};

struct Glide {
  int32_t left = 0;
  Vec3 start = {}, goal = {};
};
Glide gScroll, gDrag;
int32_t gRightDown[2] = {};

int32_t Step() { return gSimSkipKey ? 3 : 1; }

int32_t Clamp(int32_t v, int32_t size) { return v < 0 ? 0 : v >= size ? size - 1 : v; }

Vec3 CellTop(int32_t x, int32_t z) {
  const MapCell* c = MapCellAt(x, z);
  return {x + 0.5f, c ? Float4Max(c->heights) : 0.0f, z + 0.5f};
}

int32_t CameraOctant() {
  return Direction8From(gSimCamera.eye.x, gSimCamera.eye.z, gSimCamera.at.x, gSimCamera.at.z);
}

Unit* Owner(const EffectInstance& e) {
  if (e.owner <= 0 || e.owner >= kEffectOwnerNotSlot || e.owner >= gUnits.count) return nullptr;
  return &gUnits.data[e.owner];
}

// The sound names of an effect's words are kept by the skills that start it.
void PlayEffectSound(int32_t word) { EffectSoundPlay(word); }

// Finishes a carry: the owner back on its cell, or back on the ground.
void EndCarry(EffectInstance& e) {
  Unit* u = Owner(e);
  if (!u) return;
  if (e.words34[0] == 1) {
    u->position[0] = u->cellX + 0.5f;
    u->position[2] = u->cellZ + 0.5f;
    u->position[1] = MapHeightAt(&gMapObject, u->position[0], u->position[2]);
  } else if (e.words34[0] == 3) {
    u->position[1] = MapHeightAt(&gMapObject, u->position[0], u->position[2]);
    UnitSetAnimation(u, 8);
    u->lifted = 0;
    // It lies where it fell until the skill that threw it strikes, and that hit gets it up; when
    // the skill has acted already (the hit landed while it was in the air, or missed), nothing is
    // left to do that, and it would lie through its own turns.
    if (!EffectsStillToAct(kAnyUnit)) UnitGetUp(u);
  }
}

void Carry(EffectInstance& e) {
  Unit* u = Owner(e);
  const int32_t length = e.words34[1];
  if (!u || length <= 0) return;
  float start[3], goal[3];
  std::memcpy(start, &e.words34[2], sizeof start);
  std::memcpy(goal, &e.words34[5], sizeof goal);
  const float t = (float)e.words6[0] / (float)length;
  if (e.words34[0] == 1) {
    for (int k = 0; k < 3; ++k) u->position[k] = start[k] + (goal[k] - start[k]) * t;
    UnitDisplayRequestAdd(3, e.owner, nullptr, nullptr, 8);
  } else if (e.words34[0] == 3) {
    const float y = start[1] + (goal[1] - start[1]) * t;
    u->position[1] = y;
    e.position[1] = y;
    u->lifted = 1;
  }
}

// The scale and fade animations; 1 when the effect's fade-out has just ended.
int Animate(EffectInstance& e, int32_t s) {
  int32_t& scale = e.words22[3];
  if (scale) {
    scale += s;
    const int32_t A = scale / 10000 % 1000, B = scale / 100 % 100;
    int32_t m = scale % 100 + s;
    if (B > 0 && m > B) m = B;
    e.scale = (float)(B > 0 ? m * A / B : A) * 0.1f;
    if (m >= B) scale = 0;
  }
  int32_t& fadeIn = e.words27[0];
  if (fadeIn) {
    fadeIn += s;
    int32_t n = fadeIn % 1000;
    const int32_t L = fadeIn / 1000 % 1000;
    if (n >= L) {
      n = L;
      fadeIn = 0;
    }
    e.opacity = L > 0 ? (float)n / (float)L : 1.0f;
  }
  int32_t& fadeOut = e.words27[1];
  if (fadeOut) {
    e.words6[1] = 0;
    fadeOut += s;
    int32_t n = fadeOut % 1000;
    const int32_t S = fadeOut / 1000 % 1000, T = fadeOut / 1000000 % 1000;
    if (n >= S) {
      if (n > T) n = T;
      e.opacity = T > S ? (float)(T - n) / (float)(T - S) : 0.0f;
      if (n >= T) e.words6[1] = 1;
    }
  }
  return e.words6[1];
}

// What an effect whose run (or fade-out) ended sets off; 0 when a call fails. A flight, a status
// mark and an effect of no unit start their run again; any other effect ends here. An effect of a
// unit then moves its user's motion on and, where it stands, arrives: its carry ends or, with the
// run flag, the skill acts; also when its end is what turns the user to the skill's animation, or
// the skill it carries would be lost with it. A flight arrives only where it lands, however often
// its run ends on the way.
// A standing effect's end: a carry puts its unit down, any other arrives.
int StandingEffectEnded(EffectInstance& e) {
  if (e.words34[0] == 1 || e.words34[0] == 3) {
    EndCarry(e);
    return 1;
  }
  return EffectArrive(&e);
}

// The effect is named by its place: what its end starts may add effects and move the array.
int FadeOutEnded(int32_t index) {
  EffectInstance& e = gEffects.data[index];
  e.words6[0] = e.words6[1] = 0;
  const bool standing = !e.flightFrames && !e.statusKind && e.owner < kEffectOwnerNotSlot;
  if (standing) e.alive = 0;
  Unit* u = Owner(e);
  if (standing && !u) return 1;
  if (ActCountEndedEffect() || !u) return 1;
  int32_t& w = u->spriteWord;
  if (w == 4) {
    w = 0;
    return 1;
  }
  if (w == 1) {
    w = 2;
  } else if (w == 0 && u->action == kUnitActionSkill) {
    // The skill's first motion is over: its second part starts and the user turns to the skill's
    // animation.
    const int32_t* k = SkillInUseRecord(u);
    if (k && u->animation != k[kSkillWord11]) {
      if (!SkillStartMotion(u, 1)) return 0;
      UnitSetAnimation(u, k[kSkillWord11]);
      if (k[kSkillKind] == 2) {
        const CellPoint target = {u->targetCell[0], u->targetCell[1]};
        if (!UnitDisplayRequestAdd(2, u->index, &target, &u->direction, 32)) return 0;
      }
    }
  }
  if (!standing) return 1;
  return StandingEffectEnded(gEffects.data[index]);  // taken again: the motion may have added effects
}

}  // namespace

void SpecialSequenceStart(int32_t a, int32_t b, int32_t c, int32_t d) {
  gSpecialCounters[0] = a, gSpecialCounters[1] = b, gSpecialCounters[2] = c, gSpecialCounters[3] = d;
  gSpecialSequence = 1;
}

void CameraZoom(float delta) {
  gCameraDistance += delta;
  gCameraDistance = gCameraDistance < kZoomMin ? kZoomMin : gCameraDistance > kZoomMax ? kZoomMax : gCameraDistance;
}

void CameraTurn(float delta) { gCameraYaw = std::fmod(gCameraYaw + delta, kTwoPi); }

int32_t ScreenToMapDirection(Vec3 eye, Vec3 at, int32_t screenDirection) {
  return (Direction8From(eye.x, eye.z, at.x, at.z) + screenDirection) & 7;
}

void CameraScroll(int32_t direction) {
  if (direction < 0) {
    if (gScroll.left > 0) {
      gCameraTarget = gScroll.goal;
      gScroll.left = 0;
      CameraPlace();
    }
    return;
  }
  if (gScroll.left > 0) {
    const float t = (float)(6 - gScroll.left) * 0.2f;
    gCameraTarget = {gScroll.start.x + (gScroll.goal.x - gScroll.start.x) * t,
                     gScroll.start.y + (gScroll.goal.y - gScroll.start.y) * t,
                     gScroll.start.z + (gScroll.goal.z - gScroll.start.z) * t};
    --gScroll.left;
    CameraPlace();
    return;
  }
  const int32_t d = ScreenToMapDirection(gSimCamera.eye, gSimCamera.at, direction);
  const int32_t x0 = (int32_t)gCameraTarget.x, z0 = (int32_t)gCameraTarget.z;
  const int32_t x = Clamp(x0 + kStepDx[d] * Step(), (int32_t)gMapObject.width);
  const int32_t z = Clamp(z0 + kStepDz[d] * Step(), (int32_t)gMapObject.height);
  if (x == x0 && z == z0) return;
  gScroll = {5, gCameraTarget, CellTop(x, z)};
  gFocusUnit = 0;
}

void CameraKeys() {
  int32_t sx = 0, sz = 0;
  float zoom = 0.0f, turn = 0.0f;
  if (KeyIsDown(kVkControl)) {
    sz = KeyIsDown(kVkUp) ? 1 : KeyIsDown(kVkDown) ? -1 : 0;
    sx = KeyIsDown(kVkLeft) ? -1 : KeyIsDown(kVkRight) ? 1 : 0;
  }
  if (KeyIsDown(kVkShift)) {
    zoom = KeyIsDown(kVkUp) ? 2.0f : KeyIsDown(kVkDown) ? -2.0f : 0.0f;
    turn = KeyIsDown(kVkLeft) ? 0.1f : KeyIsDown(kVkRight) ? -0.1f : 0.0f;
  }
  if (zoom == 0.0f) zoom = KeyIsDown('Z') ? 2.0f : KeyIsDown('C') ? -2.0f : 0.0f;
  if (turn == 0.0f) turn = KeyIsDown('Q') ? 0.1f : KeyIsDown('E') ? -0.1f : 0.0f;
  if (sz == 0) sz = KeyIsDown('W') ? 1 : (KeyIsDown('X') || KeyIsDown('S')) ? -1 : 0;
  if (sx == 0) sx = KeyIsDown('A') ? -1 : KeyIsDown('D') ? 1 : 0;
  const int32_t width = (int32_t)gMapObject.width, height = (int32_t)gMapObject.height;
  if (sx || sz) {
    const int32_t d = ScreenToMapDirection(gSimCamera.eye, gSimCamera.at, Direction8From(0, 0, sx, sz));
    const int32_t x0 = (int32_t)gSimCamera.at.x, z0 = (int32_t)gSimCamera.at.z;
    const int32_t x = Clamp(x0 + kStepDx[d], width), z = Clamp(z0 + kStepDz[d], height);
    if (x == x0 && z == z0) return;
    gCameraTarget = CellTop(x, z);
    gFocusUnit = 0;
    gDragStarted = gDragMoving = 0;
  }
  if (zoom != 0.0f) CameraZoom(zoom);
  if (turn != 0.0f) CameraTurn(turn);
  if (gMouse.wheelDelta) CameraZoom(gMouse.wheelDelta * 0.0416666679f);
  if (gMouse.rightDown && !gMouse.rightPressed) CameraTurn(gMouse.dx * kTwoPi / (float)gScreenWidth);
  if (gMouse.leftPressed) {
    gDragPoint[0] = gMouse.x;
    gDragPoint[1] = gMouse.y;
    gDrag.left = 0;
    gDragTotal[0] = gDragTotal[1] = 0;
    gDragMoving = 0;
    gDragStarted = 1;
    return;
  }
  if (gMouse.leftDown && gDragStarted) {
    gDragTotal[0] += gMouse.dx;
    gDragTotal[1] += gMouse.dy;
    if (gDrag.left > 0) {
      --gDrag.left;
      const float t = (float)(4 - gDrag.left) * 0.25f;
      gCameraTarget = {gDrag.start.x + (gDrag.goal.x - gDrag.start.x) * t,
                       gDrag.start.y + (gDrag.goal.y - gDrag.start.y) * t,
                       gDrag.start.z + (gDrag.goal.z - gDrag.start.z) * t};
      CameraPlace();
      return;
    }
    const int32_t tx = gDragTotal[0], ty = gDragTotal[1];
    int32_t n;
    if (KeyIsDownNow(kVkShift))
      n = (int32_t)std::sqrt((double)tx * tx + (double)ty * ty) / 20;
    else
      n = (std::abs(tx) <= 24 && std::abs(ty) <= 24) ? 0 : gSimSkipKey ? 2 : 1;
    if (n == 0) return;
    const int32_t k = (int32_t)(((gCameraDistance - 30.0f) * 0.028169014f + 1.0f) * n);
    const int32_t d = (CameraOctant() + Direction8From(0, 0, tx, -ty)) & 7;
    const int32_t x0 = (int32_t)gSimCamera.at.x, z0 = (int32_t)gSimCamera.at.z;
    const int32_t x = Clamp(x0 + k * kStepDx[d], width), z = Clamp(z0 + k * kStepDz[d], height);
    if (x == x0 && z == z0) return;
    gDrag = {4, gCameraTarget, CellTop(x, z)};
    gFocusUnit = 0;
    gDragMoving = 1;
    return;
  }
  if (gMouse.leftReleased) {
    gDragStarted = gDragMoving = 0;
    if (gDrag.left > 0) {
      gCameraTarget = gDrag.goal;
      gDrag.left = 0;
      CameraPlace();
    }
  }
}

int32_t EdgeScrollDirection(int32_t x, int32_t y, int32_t width, int32_t height) {
  const int32_t sx = x < kEdge ? -1 : x >= width - kEdge ? 1 : 0;
  const int32_t sz = y < kEdge ? 1 : y >= height - kEdge ? -1 : 0;
  if (!sx && !sz) return -1;
  return Direction8From(0, 0, sx, sz);
}

int32_t HoverItemAt(int32_t x, int32_t y) {
  struct Box {
    int32_t item, x, y, w, h;
  };
  static const Box kBoxes[] = {
      {17, 755, 153, 16, 16}, {18, 769, 136, 16, 16}, {19, 637, 27, 16, 16}, {20, 623, 44, 16, 16},
      {33, 145, 41, 32, 16},  {34, 145, 57, 32, 16},  {21, 608, 2, 192, 192},
  };
  for (const Box& b : kBoxes)
    if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return b.item;
  if (y >= 466 && y < 598 && x >= 10 && x < 10 + 130 * 6) return 1 + (x - 10) / 130;
  return -1;
}

void UnitDisplayUpdate(int32_t, int32_t step) {
  int32_t kept = 0;
  for (int32_t i = 0; i < gUnitDisplayRequests.count; ++i) {
    UnitDisplayRequest& r = gUnitDisplayRequests.data[i];
    if (r.kind == 1) {
      Unit* u = r.slot > 0 && r.slot < gUnits.count ? &gUnits.data[r.slot] : nullptr;
      if (u) u->word125 = 0;
      continue;
    }
    r.frames -= step;
    if (r.kind == 0 || r.frames <= 0) continue;
    // The picture fades out over its frames.
    const uint32_t alpha = (r.colour >> 24) * (uint32_t)r.frames / (uint32_t)(r.frames + step);
    r.colour = (r.colour & 0x00FFFFFFu) | alpha << 24;
    gUnitDisplayRequests.data[kept++] = r;
  }
  gUnitDisplayRequests.count = kept;
}

int EffectArrive(EffectInstance* e) {
  Unit* owner = Owner(*e);
  if (!owner) return 1;
  Unit* target = UnitAtCell(e->targetCell[0], e->targetCell[1]);
  switch (e->ownerAction) {
    case kUnitActionAttack:
      if (!target || !e->param3) {
        gActionRunning = 0;
        OverlayClear();
        return 1;
      }
      if (!ApplyDamage(target, -1, owner, 1, 1)) return 0;
      if (owner->hitSound[0]) SoundBattleSePlay(owner->hitSound, 0);
      return 1;
    case kUnitActionSkill:
    case kUnitActionItem:
      if (!e->param3) return 1;
      return SkillExecute(owner);
    default: return 1;
  }
}

int AreaBurst(EffectInstance* e) {
  if (e->words34[25] != 1) return EffectArrive(e);
  const Unit* owner = Owner(*e);
  const CellPoint from = owner ? CellPoint{owner->cellX, owner->cellZ} : CellPoint{e->targetCell[0], e->targetCell[1]};
  int32_t last = -1;
  // The shards added below may move the array e lies in: what the loop needs of it is read first.
  const int32_t ownerCode = e->owner, sound = e->words34[26];
  for (int32_t z = 0; z < (int32_t)gMapObject.height; ++z)
    for (int32_t x = 0; x < (int32_t)gMapObject.width; ++x) {
      if (!OverlayMarkAt(x, z)) continue;
      OverlaySetMark(x, z, 9);
      const CellPoint to = {x, z};
      if (!EffectAdd(EffectCodeGroup(kBurstShardEffect), EffectCodeNumber(kBurstShardEffect), &from, 2.0f, ownerCode, 0,
                     &to, 0, 0, 0, 0, 0))
        return 0;
      gEffects.data[gEffects.count - 1].flightFrames = 5;
      last = gEffects.count - 1;
    }
  PlayEffectSound(sound);
  if (last >= 0) gEffects.data[last].param3 = 1;
  return 1;
}

int EffectsRun() {
  const int32_t s = Step();
  for (int32_t i = 0; i < gEffects.count; ++i) {
    EffectInstance* waiting = &gEffects.data[i];
    if (!waiting->alive) continue;
    if (waiting->param) {
      waiting->param -= s;
      if (waiting->param > 0) continue;
      waiting->param = 0;
      PlayEffectSound(waiting->words22[0]);
    }
    waiting->words6[0] += s;
    if (Animate(*waiting, s) && !FadeOutEnded(i)) return 0;
    // The end of a run may start a skill, whose effects can move the array: the effect is taken again.
    EffectInstance& e = gEffects.data[i];
    if (!e.alive) continue;
    if (e.flightFrames) {
      if (e.word19 < e.flightFrames) {
        const float t = (float)e.word19 / (float)e.flightFrames;
        for (int k = 0; k < 3; ++k) e.position[k] = e.start[k] + (e.target[k] - e.start[k]) * t;
        if (e.words22[1] > 0) {
          e.words22[1] -= s;
          if (e.words22[1] <= 0) PlayEffectSound(e.words22[2]);
        } else {
          e.word19 += s;
        }
      }
      if (e.word19 >= e.flightFrames) {
        e.alive = 0;
        if (!(e.words34[25] ? AreaBurst(&e) : EffectArrive(&e))) return 0;
        continue;
      }
    } else if (e.unitSlot > 0) {
      Unit* u = e.unitSlot < gUnits.count ? &gUnits.data[e.unitSlot] : nullptr;
      if (!u || !u->index || u->action == kUnitActionDown ||
          (e.statusKind > 0 && !UnitStatusActive(u, e.statusKind))) {
        e.alive = 0;
        continue;
      }
      std::memcpy(e.position, u->position, sizeof e.position);
    } else if (e.words34[8] > 0 && e.words34[8] < gUnits.count) {
      // Marks that follow a unit (its own effect, the summon and current-unit marks).
      std::memcpy(e.position, gUnits.data[e.words34[8]].position, sizeof e.position);
    }
    if (e.words34[0] == 1 || e.words34[0] == 3) Carry(e);
    EffectPlace(e);
  }
  int32_t kept = 0;
  for (int32_t i = 0; i < gEffects.count; ++i)
    if (gEffects.data[i].alive) gEffects.data[kept++] = gEffects.data[i];
  gEffects.count = kept;
  if (gSpecialSequence) {
    bool running = false;
    for (int32_t& c : gSpecialCounters) {
      c = c > s ? c - s : 0;
      running = running || c > 0;
    }
    if (!running) gSpecialSequence = 0;
  }
  return 1;
}

int BattleFrame(int displayOnly, int fading) {
  if (!displayOnly && !fading) {
    if (gMouse.rightPressed) gRightDown[0] = gMouse.x, gRightDown[1] = gMouse.y;
    const int32_t dx = gRightDown[0] - gMouse.x, dy = gRightDown[1] - gMouse.y;
    gRightClick = gMouse.rightReleased && dx >= -2 && dx <= 1 && dy >= -2 && dy <= 1 ? 1 : 0;
  }
  const bool paused = KeyIsDown(kVkScroll) != 0;
  int menuHolds = 0;
  if (!displayOnly && !paused && !gSpecialInProgress) {
    int failed = 0;
    menuHolds = BattleWindowsStep(&failed);
    if (failed) return 0;
  }
  if (!displayOnly && !paused && !menuHolds) {
    // A special attack under way takes no pointing at the map, the radar or the party bar; its
    // command screen still runs, for it is what plays the cut-in and the attack to their end.
    bool statusClick = false;
    if (!gSpecialInProgress) {
      const int32_t edge = EdgeScrollDirection(gMouse.x, gMouse.y, (int32_t)gScreenWidth, (int32_t)gScreenHeight);
      CameraScroll(edge);
      CursorPick(&gMapCursor, gMapObject.meshes[0], &gMapObject);
      gHoverItem = HoverItemAt(gMouse.x, gMouse.y);
      if (gHoverItem == 21 && gMouse.leftPressed) {
        int32_t x, z;
        RadarPointToCell(&x, &z);
        const Vec3 top = CellTop(x, z);
        gFocusUnit = 0;
        CameraMoveTo(top.x, top.y, top.z);
      }
      statusClick = gHoverItem >= 1 && gHoverItem <= 6 && gMouse.leftReleased && UnitInUse(gHoverItem);
    }
    if (statusClick) {
      if (!StatusWindowBuild(gHoverItem)) return 0;
    } else if (!TurnController()) {
      return 0;
    }
  }
  UnitsFaceCamera();
  for (int32_t slot = 1; slot < gUnits.count; ++slot) {
    Unit& u = gUnits.data[slot];
    if (!u.index) continue;
    const int stopped = u.spriteWord == 1 || u.spriteWord == 2 || u.spriteWord == 4;
    int32_t event = 0, image = -1;
    int running = 1;
    if (!stopped) {
      const int32_t before = u.stepTimer;
      for (int32_t t = 1; t <= Step(); ++t) {
        running = GetUnitSpriteFrame(u.unitClass, u.animation, before + t, u.direction, &event, &image);
        if (event && !UnitActionEvent(&u)) return 0;
        event = 0;
      }
      u.frame = before + Step();
    } else if (u.spriteWord == 2 && !UnitActionEvent(&u)) {
      return 0;
    }
    if (u.action == kUnitActionMove && u.hp > 0) {
      ++u.stepTimer;
      if (UnitMoveStep(&u, &gMapObject)) OverlayClear();
    } else {
      u.stepTimer = u.frame;
    }
    if (!running && !stopped) {
      // The counter runs on: an animation that plays once keeps its last picture and raises its
      // events no more, and one that loops wraps by itself.
      int finished = 0;
      UnitAnimationEnd(&u, &finished);
      if (finished) {
        SimEventPush(kSimEventDefeated, &u, 0);
        const MapCell* cell = MapCellAt(u.cellX, u.cellZ);
        if (slot <= 6 && cell && cell->blocked) {
          UnitRemove(&u);
        } else if (slot <= 6) {
          const CellPoint at = {u.cellX, u.cellZ};
          EffectAdd(6, 9, &at, 1.0f, 0, 0, nullptr, 0, 0, 0, 0, 0);
        } else {
          UnitRemove(&u);
        }
      }
      if (slot == gCurrentUnit && gTurnBusy && !NextTurn(0)) return 0;
    }
  }
  if (!EffectsRun()) return 0;
  UnitDisplayUpdate(CameraOctant(), Step());
  if (gFocusUnit > 0 && gFocusUnit < gUnits.count && gUnits.data[gFocusUnit].index) {
    const Unit& u = gUnits.data[gFocusUnit];
    gCameraTarget = {u.position[0], u.position[1], u.position[2]};
  }
  // A turn change under way (the next turn waits for a poisoned unit's damage to play) holds the
  // camera keys back as a held event queue does: the camera then goes to the next unit unturned.
  if (!displayOnly && !gSimEventsHeld && !gTurnBusy && !gSpecialInProgress && !paused && !menuHolds) CameraKeys();
  const float target[3] = {gCameraTarget.x, gCameraTarget.y, gCameraTarget.z};
  CameraFollow(&gSimCamera, gCameraYaw, -gCameraPitch, -gCameraDistance, target);
  gViewEye = gSimCamera.eye;
  gViewTarget = gSimCamera.at;
  gViewCell[0] = (int32_t)gSimCamera.eye.x;
  gViewCell[1] = (int32_t)gSimCamera.eye.z;
  if (!displayOnly) PickUnit(&gMapCursor.rayOrigin.x, &gMapCursor.rayDirection.x);
  return SimDraw(displayOnly || gCutinRunning, 1);
}
