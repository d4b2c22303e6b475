/*
 * Builds a battle from a map number as one chain of steps in StartBattle, redrawing the loading
 * bar between the slow ones. The order carries the dependencies: the map is loaded before the
 * grids sized from it, the units are prepared before the party bar reads them, and the effects
 * have their storage before some are attached to units. A failed check returns 0 at once and
 * leaves what earlier steps made in place. The rest serves the running battle: the camera's orbit
 * values, the mark that follows the current unit, and the list of unit display requests.
 */
#include "battle/battle_setup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/main_window.h"
#include "battle/battle_screen.h"
#include "battle/damage.h"
#include "battle/effect_instance.h"
#include "battle/interface_reset.h"
#include "battle/map_file.h"
#include "battle/map_height.h"
#include "battle/map_props.h"
#include "battle/model_holders.h"
#include "battle/range_overlay.h"
#include "battle/sim_camera.h"
#include "battle/sim_draw.h"
#include "battle/sim_events.h"
#include "battle/sim_file.h"
#include "battle/window_picture.h"
#include "battle/sim_hooks.h"
#include "battle/sim_state.h"
#include "battle/trap_grid.h"
#include "battle/turn_order.h"
#include "battle/unit.h"
#include "battle/unit_sprites.h"
#include "battle/unit_type_table.h"
#include "base/game_rand.h"
#include "battle/camera_orbit.h"
#include "graphics/d3d/color_quad.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/screen_present.h"
#include "graphics/d3d/screen_texture.h"
#include "graphics/gdi/dib_surface.h"
#include "platform/crt_rand.h"
#include "scenario/cross_fade_screen.h"
#include "scenario/script_scene.h"
#include "scenario/system_screens.h"
#include "strategy/battle_arithmetic.h"

GrowArray<UnitDisplayRequest> gUnitDisplayRequests;
TextureObject gPartyBarTexture, gRoundPanelTexture, gActionListTexture, gScreenFlashTexture;
uint32_t gScreenFlash = 0;

namespace {

constexpr int32_t kBarWidth = 715, kBarX = 44, kBarY = 544;
constexpr int32_t kLoadingBackgrounds = 11;
constexpr int32_t kFaceWidth = 120, kFaceHeight = 520, kFaceTop = 504;
constexpr int32_t kPartySlots = 6, kFacedTypeRows = 13;
constexpr int32_t kCurrentUnitMark = 6056, kSummonMark = 6055;

DibSurface gLoadingBar, gTitleBase, gTitleList, gStatusBoard, gBaseFace;

// A failing step ends the build; the steps have shown their own boxes.
int Fail() { return 0; }

// The effect of code `code` that follows `slot`, or null.
EffectInstance* EffectFollowing(int32_t code, int32_t slot) {
  for (int32_t i = 0; i < gEffects.count; ++i) {
    EffectInstance& e = gEffects.data[i];
    // Code 6056 is group 6, number 56. words34[8] holds the slot of the followed unit, and a
    // negative slot accepts an effect whichever unit it follows.
    if (e.alive && e.group * 1000 + e.number == code && (slot < 0 || e.words34[8] == slot)) return &e;
  }
  return nullptr;
}

int AddFollowingEffect(int32_t code, const Unit& u) {
  const CellPoint cell = {u.cellX, u.cellZ};
  if (!EffectAdd(EffectCodeGroup(code), EffectCodeNumber(code), &cell, 2.0f, 0, 0, nullptr, 0, 0, 0, 0, 0)) return 0;
  // The new instance is the last in the list; writing the unit's index into it is what lets
  // EffectFollowing find it later.
  if (gEffects.count > 0) gEffects.data[gEffects.count - 1].words34[8] = u.index;
  return 1;
}

Unit* UnitInUse(int32_t slot) {
  // Slot 0 is not a unit, and an index of 0 marks a free slot.
  if (slot < 1 || slot >= gUnits.count || !gUnits.data[slot].index) return nullptr;
  return &gUnits.data[slot];
}

}  // namespace

// 20 percent gives 715 * 20 / 100 = 143 pixels, and 50 percent gives 357, rounded down.
int32_t LoadingBarWidth(int32_t percent) { return percent >= 100 ? kBarWidth : kBarWidth * percent / 100; }

int NowLoadingBegin() {
  char name[64];
  // A 15-bit random number times 11, shifted right by 15, gives 0 to 10: 32767 * 11 >> 15 is 10.
  std::snprintf(name, sizeof name, "SYSTEM\\NOW_LOADING_BACK_%02d.tga", (CrtRand() * kLoadingBackgrounds) >> 15);
  DibSurface picture;
  if (!SimImageLoad(&picture, name) || !WindowPictureOnce(&gLoadingBar, "SYSTEM\\NOW_LOADING_PART.tga")) return 0;
  // The picture is also copied to the work screen because NowLoadingProgress draws its bar there
  // and presents the result.
  if (!CrossFadeScreen(16, &picture, 1) || !gWorkScreen.BlitDibSurfaceAll(&picture, 0, 0)) return 0;
  if (!Sim3DStateSet(1)) return 0;
  PumpMessages();
  return 1;
}

int NowLoadingProgress(int32_t percent) {
  Device3DClear(gD3DDevice, 0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  if (percent != 0 && !gLoadingBar.IsEmpty()) {
    const int32_t w = LoadingBarWidth(percent);
    // The filled part comes from the lower strip of the bar picture and the rest from the upper
    // one, both cut at w, so the two halves meet without a seam. At 100 percent the second copy is
    // skipped, and at 0 percent neither is made.
    if (w > 0) gWorkScreen.BlitDibSurface(&gLoadingBar, kBarX, kBarY, {0, 40, w, 79});
    if (w < kBarWidth) gWorkScreen.BlitDibSurface(&gLoadingBar, kBarX + w, kBarY, {w, 0, kBarWidth, 39});
  }
  if (!ScreenTextureUpload(&gScreenTexture) || !DrawScreenTextureScene(&gScreenTexture) || !PresentFrame()) return 0;
  // The build runs inside a single call, so window messages are handled here between its steps.
  PumpMessages();
  return 1;
}

int CameraReset() {
  // The starting view is a yaw of 45 degrees and a pitch of 36 degrees, stored negative.
  gCameraYaw = 0.7853982f;
  gCameraPitch = -0.6283185f;
  gCameraDistance = 50.0f;
  Vec3 point;
  // Without a valid focus unit the camera looks at the middle of cell 0, 0 at the map's height
  // there, and the stale focus is put back to 0.
  if (gFocusUnit <= 0 || gFocusUnit >= gUnits.count) {
    gFocusUnit = 0;
    point = {0.5f, MapHeightAt(&gMapObject, 0.0f, 0.0f), 0.5f};
  } else {
    const Unit& u = gUnits.data[gFocusUnit];
    point = {u.position[0], u.position[1], u.position[2]};
  }
  return CameraLookAt(&gSimCamera, gCameraYaw, -gCameraPitch, -gCameraDistance, point.x, point.y, point.z);
}

int CameraMoveTo(float x, float y, float z) {
  // Storing the target lets CameraPlace keep to this point when yaw, pitch or distance change
  // later.
  gCameraTarget = {x, y, z};
  return CameraLookAt(&gSimCamera, gCameraYaw, -gCameraPitch, -gCameraDistance, x, y, z);
}

int UnitDisplayRequestAdd(int32_t kind, int32_t slot, const CellPoint* cell, const int32_t* facing, int32_t frames) {
  if (!gUnitDisplayRequests.data && !gUnitDisplayRequests.Reserve(10, 10)) return 0;
  UnitDisplayRequest r = {};
  Unit* u = slot >= 0 && slot < gUnits.count ? &gUnits.data[slot] : nullptr;
  if (u && kind == 1) {
    r.slot = slot;
    // The flag on the unit outlives the list: UnitDisplayRequestsRebuild makes kind 1 requests
    // again from it.
    u->word125 = 1;
  } else if (u && kind == 2 && cell) {
    r.unitClass = u->unitClass;
    r.action = u->action;
    r.facing = facing ? *facing : u->direction;
    // Directions run from 0 to 7, so four steps back is the opposite one: facing 6 gives 2, facing
    // 1 gives 5. The picture then stands in the middle of the cell next to the given one, behind
    // the facing.
    const int32_t back = (r.facing - 4) & 7;
    r.position[0] = cell->x + kDirectionDx[back] + 0.5f;
    r.position[2] = cell->z + kDirectionDz[back] + 0.5f;
    r.position[1] = MapHeightAt(&gMapObject, (float)cell->x, (float)cell->z);
    r.colour = 0xC0000000u;
  } else if (u && kind == 3) {
    // Kind 3 copies the unit's pose and position, so the request stays as it was when the unit
    // later moves or changes animation.
    r.animation = u->animation;
    r.unitClass = u->unitClass;
    r.frame = u->frame;
    r.facing = u->direction;
    std::memcpy(r.position, u->position, sizeof r.position);
    r.frames = frames;
    r.colour = 0xFF000000u;
  } else {
    // An unknown kind, a bad slot or a kind 2 without a cell is still appended, as a record of
    // kind 0.
    kind = 0;
  }
  r.kind = kind;
  return gUnitDisplayRequests.Append(r);
}

int UnitDisplayRequestsRebuild() {
  // Requests of kinds 2 and 3 are dropped here for good; just those of kind 1 can be made again,
  // from the units' flags.
  gUnitDisplayRequests.count = 0;
  if (gUnitDisplayRequests.data)
    std::memset(gUnitDisplayRequests.data, 0, sizeof(UnitDisplayRequest) * gUnitDisplayRequests.capacity);
  for (int32_t slot = 1; slot < gUnits.count; ++slot)
    if (gUnits.data[slot].word125 && !UnitDisplayRequestAdd(1, slot, nullptr, nullptr, 32)) return 0;
  return 1;
}

int LoadBattleEffects() {
  if (!LoadEffectModel(SimDataPath("EFFECT\\EFFECT")) || !gEffects.Reserve(10, 10)) return 0;
  if (gScreenFlashTexture.texture) return 1;
  return TextureObjectCreate(&gScreenFlashTexture, 8, 8, FORMAT_X8R8G8B8) &&
         TextureObjectFill(&gScreenFlashTexture, nullptr, 0xFFFFFFFFu);
}

int AttachUnitEffects() {
  for (int32_t slot = 1; slot < gUnits.count; ++slot) {
    const Unit& u = gUnits.data[slot];
    // A unit already followed by its effect is skipped, so calling this again after new units
    // appear does not double it.
    if (!u.index || !u.typeWord26 || EffectFollowing(u.typeWord26, slot)) continue;
    if (!AddFollowingEffect(u.typeWord26, u)) return 0;
  }
  for (int32_t slot = 7; slot <= 9; ++slot)
    if (const Unit* u = UnitInUse(slot))
      if (!AddFollowingEffect(kSummonMark, *u)) return 0;
  return 1;
}

int MarkCurrentUnit(int32_t slot) {
  Unit* u = UnitInUse(slot);
  if (!u) return 1;
  // One mark serves the whole battle: it is moved to the new unit by rewriting the slot it
  // follows, and created the first time. An unused slot leaves it where it is and still counts as
  // success.
  if (EffectInstance* mark = EffectFollowing(kCurrentUnitMark, -1)) {
    mark->words34[8] = slot;
    return 1;
  }
  return AddFollowingEffect(kCurrentUnitMark, *u);
}

int BuildRoundPanel() {
  if (!WindowPictureOnce(&gTitleBase, "SYSTEM\\SIMULATION_TITLE_BASE.tga") ||
      !WindowPictureOnce(&gTitleList, "SYSTEM\\SIMULATION_TITLE_LIST.tga"))
    return 0;
  // Each map has a row 24 pixels apart in the list picture, counted from map 1: map 3 uses rows 48
  // to 71. StartBattle must have set gSimMapNumber before this.
  const int32_t row = (gSimMapNumber - 1) * 24;
  gTitleBase.BlitDibSurface(&gTitleList, 0, 160, {0, row, 135, row + 23});
  return WindowTextureFrom(&gRoundPanelTexture, &gTitleBase, "SIMULATION_TITLE");
}

int BuildPartyBar() {
  if (!WindowPictureOnce(&gStatusBoard, "SYSTEM\\STATUS_BOARD.tga") || !WindowPictureOnce(&gBaseFace, "SYSTEM\\BASE_FACE.tga")) return 0;
  for (int32_t slot = 1; slot <= kPartySlots; ++slot) {
    const Unit* u = UnitInUse(slot);
    if (!u || u->typeRow >= kFacedTypeRows || u->typeRow < 1) continue;
    // Faces lie side by side in type row order, 120 pixels each: type row 3 in party slot 2 is
    // copied from x 240 to x 120. DrawCoverWindow relies on this placing by slot.
    const int32_t left = (u->typeRow - 1) * kFaceWidth;
    gStatusBoard.BlitDibSurface(&gBaseFace, (slot - 1) * kFaceWidth, kFaceTop,
                                {left, 0, left + kFaceWidth, kFaceHeight});
  }
  return WindowTextureFrom(&gPartyBarTexture, &gStatusBoard, "STATUS_BOARD");
}

void PrepareBattleUnits() {
  SetBattleCharaData(0, 0);
  for (int32_t slot = 1; slot < gUnits.count; ++slot) {
    Unit& u = gUnits.data[slot];
    if (slot <= kPartySlots) {
      // Party members keep their records and just have their class taken again from the type
      // table. Slots past the party are filled from their type row, or blanked when unused.
      if (u.index && u.typeRow >= 0 && u.typeRow < gUnitTypes.count) u.unitClass = gUnitTypes.data[u.typeRow].word[kTypeClass];
    } else if (u.index) {
      SetBattleCharaData(slot, u.typeRow);
    } else {
      u = Unit{};
    }
  }
}

void ClearBattleEffects() {
  // The whole capacity is zeroed, not just the counted records; the null test allows a call before
  // the list has storage.
  if (gEffects.data) std::memset(gEffects.data, 0, sizeof(EffectInstance) * gEffects.capacity);
  gEffects.count = 0;
}

int FadeScreenToBlack() {
  DibSurface black;
  if (!black.CreateDibSurface((int32_t)gScreenWidth, (int32_t)gScreenHeight, 32)) return 0;
  return CrossFadeScreen(16, &black, 1);
}

int StartBattle(int32_t n, int32_t, int32_t) {
  if (!NowLoadingBegin()) return 0;
  for (int32_t& v : gScriptScene.V) v = 0;
  gSimMapNumber = n;
  gRound = 0;
  gRoundLimit = RoundLimitOf(n);
  ResetBattleInterface();
  gSimEvents.count = 0;
  GameRand(1);
  OverlayClear();
  if (!NowLoadingProgress(10) || !DataLoad(n)) return Fail();
  Device3DClear(gD3DDevice, 0, nullptr, gClearFlags, 0xFF000000u, 1.0f, 0);
  BuildBattleScreen(0);
  // Point sampling is the state the battle's drawing starts from; DrawCoverWindow changes it for
  // its text and puts it back.
  Device3DSetTextureStageState(gD3DDevice, 0, TSS_MAGFILTER, TEXF_POINT);
  Device3DSetTextureStageState(gD3DDevice, 0, TSS_MINFILTER, TEXF_POINT);
  if (!TrapGridCreate()) return Fail();
  PrepareBattleUnits();
  if (!BuildPartyBar() || !NowLoadingProgress(20) || !LoadAllUnitSprites()) return Fail();
  const int32_t w = (int32_t)gMapObject.width, h = (int32_t)gMapObject.height;
  if (!gCellVisible.Create(w, h) || !NowLoadingProgress(30) || !gPropVisible.Create(w, h) ||
      !MapCellRandomInit(w, h))
    return Fail();
  if (!NowLoadingProgress(40) || !ShadowQuadCreate(&gMapObject, &gSimCamera) || !NowLoadingProgress(50) ||
      !LoadTreeSet(-1) || !NowLoadingProgress(60) || !LoadBuildingSet(-1) || !NowLoadingProgress(70) ||
      !BuildRoundPanel() || !NowLoadingProgress(80) || !LoadBattleEffects() || !NowLoadingProgress(100) ||
      !AttachUnitEffects())
    return Fail();
  if (!NextTurn(1)) return Fail();
  // The camera reads gFocusUnit and that unit's position, so it is reset after the units exist and
  // the first turn is set up, and before the units are turned to face it.
  if (!CameraReset()) return Fail();
  UnitsFaceCamera();
  if (!FadeScreenToBlack()) return Fail();
  ColorQuadStart(&gSimFade, 0, 16, 0x00000000u);
  return 1;
}
