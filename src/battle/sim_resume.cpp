#include "battle/sim_resume.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/error_message.h"
#include "base/file_access.h"
#include "base/game_folders.h"
#include "battle/battle_release.h"
#include "battle/battle_setup.h"
#include "battle/command_menu.h"
#include "battle/damage.h"
#include "battle/ground_marks.h"
#include "battle/interface_reset.h"
#include "battle/map_data.h"
#include "battle/map_mesh.h"
#include "battle/map_props.h"
#include "battle/radar_map.h"
#include "battle/sim_camera.h"
#include "battle/sim_draw.h"
#include "battle/sim_picture.h"
#include "battle/sim_screens.h"
#include "battle/sim_snapshot.h"
#include "battle/sim_state.h"
#include "battle/unit_sprites.h"
#include "battle/unit_status.h"
#include "battle/water_surface.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/gdi/dib_surface.h"
#include "platform/file_write.h"
#include "scenario/cross_fade_screen.h"
#include "scenario/script_scene.h"
#include "scenario/system_screens.h"

namespace {

constexpr int32_t kRestartAllowed = 253, kMovedThisTurn = 254;

char gSuspendPath[kGamePathSize];

int SnapshotFailed() {
  ErrorMessage("■DataSet", "このファイルのデータを正常に反映できませんでした。");
  return 0;
}

struct LoadedSets {
  uint32_t texture, tree, building;
};

LoadedSets SetsNow() { return {gMapObject.textureSet, gSimTreeSet, gSimBuildingSet}; }

// What a restored snapshot does not carry is built again from it: meshes, marks, water, the radar's
// shadow picture, panels, sprites, camera, the command menu, effects, display requests and status
// effects. A resume enters a battle anew and also makes the unit shadow and the radar's ground
// picture and loads the texture and prop sets whose numbers changed, showing its progress; a
// restart stays in the battle that made those, and rebuilds none of them.
int RebuildFromSnapshot(const LoadedSets& old, int resume) {
  auto progress = [resume](int32_t p) { return !resume || NowLoadingProgress(p); };
  if (!progress(50) || (resume && !ShadowQuadCreate(&gMapObject, &gSimCamera)) || !progress(60) || !MapRebuild() ||
      !HindranceMarkCreate(&gMapObject) || !EventMarkCreate(&gMapObject) ||
      !WaterCreate(&gWater, (int32_t)gMapObject.width, (int32_t)gMapObject.height, (int32_t)gSimWaterNumber))
    return 0;
  if (resume) {
    if (!RadarImageCreate(&gMapObject) || (gMapObject.textureSet != old.texture && !MapTexturesLoad(-1))) return 0;
    if (!progress(70) || (gSimTreeSet != old.tree && !LoadTreeSet(-1))) return 0;
    if (!progress(75) || (gSimBuildingSet != old.building && !LoadBuildingSet(-1))) return 0;
  }
  MiniMapCreate(3);
  ResetBattleInterface();
  gFocusUnit = gCurrentUnit;
  if (!progress(80) || !BuildRoundPanel() || !BuildPartyBar() || !LoadAllUnitSprites()) return 0;
  if (gFocusUnit > 0 && gFocusUnit < gUnits.count) {
    const Unit& focus = gUnits.data[gFocusUnit];
    CameraMoveTo(focus.position[0], focus.position[1], focus.position[2]);
  }
  if (!CameraReset()) return 0;
  UnitsFaceCamera();
  if (!OpenActionList() || !progress(90) || !LoadBattleEffects() || !AttachUnitEffects() ||
      !UnitDisplayRequestsRebuild() || !MarkCurrentUnit(gFocusUnit) || !RestoreStatusEffects() || !progress(100))
    return 0;
  return 1;
}

// A file refused before anything of it was applied leaves the title as it was. Once its restore has
// begun, whatever step failed has half-built a battle over the map: that goes through the battle's
// one release, which also marks the map's texture and prop sets as not loaded, so the next battle or
// another try of the continue loads them instead of trusting the numbers the file wrote.
int ResumeFailed(uint8_t* block, int begun) {
  std::free(block);
  if (begun) ReleaseBattle();
  gScriptScene.V[kRestartAllowed] = gScriptScene.V[kMovedThisTurn] = 0;
  return SnapshotFailed();
}

// The restart point kept before the move copied over the current snapshot and the battle restored
// from it.
int RestoreRestartPoint(const LoadedSets& old) {
  SimSnapshotHeader header;
  if (!gSimSnapshot || !SimSnapshotCheck(gSimSnapshot + gSimSnapshotSize, gSimSnapshotSize, &header)) return 0;
  std::memcpy(gSimSnapshot, gSimSnapshot + gSimSnapshotSize, gSimSnapshotSize);
  return SimSnapshotRestore(gSimSnapshot, header, 0) && RebuildFromSnapshot(old, 0);
}

// One battle frame drawn and captured into the picture.
int CaptureBattle(DibSurface* picture) { return SimDraw(0, 1) && CaptureBackBuffer(picture); }

}  // namespace

const char* SuspendFilePath() {
  // A save folder too long for a game path gives an empty path, which no file answers to.
  if (std::snprintf(gSuspendPath, sizeof gSuspendPath, "%s\\SIMULATION.DAT", gSaveDir) >= (int)sizeof gSuspendPath)
    gSuspendPath[0] = 0;
  return gSuspendPath;
}

int CheckSuspendFile() { return FileExists(SuspendFilePath()) ? 1 : 0; }

int SuspendWrite() {
  if (!gSimSnapshot || !gSimSnapshotSize) return 0;
  return FileWrite(SuspendFilePath(), gSimSnapshot, 2 * gSimSnapshotSize);
}

int RestoreStatusEffects() {
  int ok = 1;
  for (int32_t slot = 0; slot < gUnits.count; ++slot) {
    Unit* u = &gUnits.data[slot];
    if (!u->index) continue;
    for (int32_t kind = 1; kind <= kStatusKinds; ++kind) {
      const int32_t word = *UnitStatusTurns(u, kind);
      if (word && !StatusEffectAttach(u, kind, word / 1000)) ok = 0;
    }
  }
  return ok;
}

int ResumeSimulation(const char* path) {
  const bool suspendFile = !path;
  if (suspendFile) path = SuspendFilePath();
  uint8_t* block = nullptr;
  uint32_t size = 0;
  if (!NowLoadingBegin() || !FileReadAll(path, &block, &size)) return ResumeFailed(block, 0);
  // The first half is the battle to rebuild, the second its restart point.
  const uint32_t half = size / 2;
  SimSnapshotHeader header;
  if (!SimSnapshotCheck(block, half, &header)) return ResumeFailed(block, 0);
  const LoadedSets old = SetsNow();
  if (!SimSnapshotRestore(block, header, 1) || !RebuildFromSnapshot(old, 1)) return ResumeFailed(block, 1);
  if (gSimPicture[0].shown) {
    for (SimPicture& picture : gSimPicture) picture.shown = 0;
    gSimScreenStep = 0;
  }
  // The suspend file goes only once the battle stands and has been drawn: a battle that cannot be
  // shown is reported, and the file is kept for another try.
  if (!CaptureBattle(&gNextScreen)) return ResumeFailed(block, 1);
  if (suspendFile && !DeleteFileAt(path)) return ResumeFailed(block, 1);
  std::free(gSimSnapshot);
  gSimSnapshot = block;
  gSimSnapshotSize = half;
  CrossFadeScreen(32, nullptr, 1);
  return 1;
}

int RestartCommand(int32_t start) {
  if (start) {
    gCommandState = kCommandRestart;
    return 1;
  }
  return RestartSimulation();
}

int RestartSimulation() {
  const LoadedSets old = SetsNow();
  if (!CaptureBattle(&gWorkScreen) || !RestoreRestartPoint(old) || !CaptureBattle(&gNextScreen)) {
    // The player hears of it and the turn goes on from its menu: left in the restart state, the
    // battle would try again every frame and take no other input.
    SnapshotFailed();
    if (gCommandState == kCommandRestart) OpenActionList();
    return 0;
  }
  CrossFadeScreen(32, nullptr, 1);
  return 1;
}
