/*
 * Connects the battle code to the layers that call it without knowing it.
 * RegisterSimulationEntries stores function pointers in the scenario's entry tables and in the
 * hook tables of units, battle, commands and map. Where a hook's signature differs from the battle
 * function's, a small adapter here converts the arguments or supplies a shared object such as
 * gMapObject, gSimCamera, gSimFade or gWater.
 */
#include "app/simulation_link.h"

#include "battle/battle_frame.h"
#include "battle/battle_release.h"
#include "battle/battle_setup.h"
#include "battle/camera_orbit.h"
#include "battle/command_menu.h"
#include "battle/command_screens.h"
#include "battle/damage.h"
#include "battle/ground_marks.h"
#include "battle/map_data.h"
#include "battle/map_hooks.h"
#include "battle/map_mesh.h"
#include "battle/map_props.h"
#include "battle/move_range.h"
#include "battle/radar_map.h"
#include "battle/range_overlay.h"
#include "battle/sim_acts.h"
#include "battle/sim_camera.h"
#include "battle/sim_draw.h"
#include "battle/sim_events.h"
#include "battle/sim_hooks.h"
#include "battle/sim_init.h"
#include "battle/sim_resume.h"
#include "battle/sim_snapshot.h"
#include "battle/sim_state.h"
#include "battle/simulation_command.h"
#include "battle/trap_grid.h"
#include "battle/turn_order.h"
#include "battle/unit_move.h"
#include "battle/unit_sprites.h"
#include "battle/water_surface.h"
#include "scenario/bridge_entries.h"
#include "scenario/script_commands.h"
#include "scenario/simulation_entries.h"

namespace {

void MarkSnapshotDirty() { gSimSnapshotDirty = 1; }

// A unit reached an event cell: the script hears of it as the current unit's move.
void QueueMovedEvent(Unit* unit, int32_t) { SimEventPush(kSimEventMoved, unit, 0); }

// The hook returns its answer, while TrapCheck delivers it through a pointer. The 0 set beforehand
// means that the move goes on unless TrapCheck writes something else.
int TrapStopsMove(Unit* unit) {
  int stopped = 0;
  TrapCheck(unit, &stopped);
  return stopped;
}

// A slot for which UnitInUse finds no unit plays nothing.
void ScriptedMoveVoice(int32_t slot) {
  if (Unit* unit = UnitInUse(slot)) UnitVoice(unit);
}

int RunBattleFrame() { return BattleFrame(0, 0); }
// The fades run the frame with their own first argument; every other caller only shows it.
int DrawBattleFrame(int32_t fade, int32_t arg) { return fade ? BattleFrame(arg, 1) : BattleFrame(1, 0); }
// The flag is turned round for SimDraw: withInterface 1 becomes 0 as the first argument, and 0
// becomes 1.
int DrawBattleOnce(int32_t withInterface) { return SimDraw(!withInterface, 1); }
void LoadSpriteSet(int32_t unitClass) { LoadUnitSprite(unitClass); }
// Like the two mark builders below, this works on gMapObject as it stands at the time of the call,
// so the map must be in place before the hook is used.
void RebuildRadar() { RadarImageCreate(&gMapObject); }
void RebuildEventMarks() { EventMarkCreate(&gMapObject); }
void RebuildHindranceMarks() { HindranceMarkCreate(&gMapObject); }
void PlaceCamera(float yaw, float pitch, float distance, Vec3 t) {
  CameraLookAt(&gSimCamera, yaw, pitch, distance, t.x, t.y, t.z);
}
void JumpCamera(Vec3 t) { CameraMoveTo(t.x, t.y, t.z); }
void ClearMoveMarks() { OverlayClear(); }
void FocusUnit(int32_t slot) { gFocusUnit = slot; }
// Over once the counter has reached frames. FadeAdvance stops one short of that, so the final step
// has to come from elsewhere.
int FadeFinished() { return gSimFade.counter >= gSimFade.frames; }
void FadeStart(int32_t direction, int32_t frames) { ColorQuadStart(&gSimFade, (uint32_t)direction, frames, 0); }
// Skips ahead without ending the fade: with frames 30 and the counter at 27, 5 steps give 32,
// which is cut to 29, and FadeFinished still answers 0.
void FadeAdvance(int32_t steps) {
  gSimFade.counter += steps;
  if (gSimFade.counter > gSimFade.frames - 1) gSimFade.counter = gSimFade.frames - 1;
}

// The water number is not a parameter of the hook; it is read from gSimWaterNumber at the call, so
// it must be set before the map asks for its water.
int CreateWater(int32_t width, int32_t height) { return WaterCreate(&gWater, width, height, (int32_t)gSimWaterNumber); }
int ReloadTreeSet() { return LoadTreeSet(-1); }
int ReloadBuildingSet() { return LoadBuildingSet(-1); }

}  // namespace

// RunStartUpChain calls this first, before its other steps can need an entry. TestHookLoopStart
// may later put a wrapper around simulationCommand; registering again after that would overwrite
// the wrapper and end its recording.
void RegisterSimulationEntries() {
  gSimulationEntries.initSimulation = InitSimulation;
  gSimulationEntries.checkSuspendFile = CheckSuspendFile;
  gSimulationEntries.resumeSimulation = ResumeSimulation;
  gSimulationEntries.releaseBattle = ReleaseBattle;
  gScriptBridgeEntries.simulationCommand = SimulationCommand;
  gScriptCommandHooks.simSnapshotDirty = MarkSnapshotDirty;
  gUnitMoveHooks.scriptedMoveRunning = ScriptedMoveRunning;
  gUnitMoveHooks.queueMovedEvent = QueueMovedEvent;
  gUnitMoveHooks.trapCheck = TrapStopsMove;
  // The rules of the battle's turns, traps, damage and voices.
  gSimHooks.nextTurn = NextTurn;
  gSimHooks.trapSet = TrapSet;
  gSimHooks.damageNumbersShowing = DamageNumbersShowing;
  gSimHooks.unitMoveVoice = ScriptedMoveVoice;
  // The battle's set-up, frame, drawing and camera.
  gSimHooks.startBattle = StartBattle;
  gSimHooks.snapshotRebuild = SimSnapshotBuild;
  gSimHooks.releaseBattle = ReleaseBattle;
  gSimHooks.battleFrame = RunBattleFrame;
  gSimHooks.drawFrame = DrawBattleFrame;
  gSimHooks.drawBattleOnce = DrawBattleOnce;
  gSimHooks.spriteSetLoad = LoadSpriteSet;
  gSimHooks.radarRebuild = RebuildRadar;
  gSimHooks.eventMarksRebuild = RebuildEventMarks;
  gSimHooks.hindranceMarksRebuild = RebuildHindranceMarks;
  gSimHooks.cameraLookAt = PlaceCamera;
  gSimHooks.cameraJump = JumpCamera;
  gSimHooks.undoMoveMarks = ClearMoveMarks;
  gSimHooks.showFocusedUnit = FocusUnit;
  gSimHooks.fadeFinished = FadeFinished;
  gSimHooks.fadeStart = FadeStart;
  gSimHooks.fadeAdvance = FadeAdvance;
  gSimHooks.sceneOverBattle = SceneOverBattle;
  // The player's command menu and screens.
  gSimHooks.playerCommand = PlayerCommand;
  gCommandHooks.restartCommand = RestartCommand;
  gCommandHooks.keepRestartPoint = SimSnapshotKeepRestartPoint;
  gCommandHooks.suspendWrite = SuspendWrite;

  gMapHooks.buildingBox = PropBuildingBox;
  gMapHooks.createVisibility = CreatePropVisibility;
  gMapHooks.createWater = CreateWater;
  gMapHooks.setSceneLight = SetSceneLight;
  gMapHooks.loadTreeSet = ReloadTreeSet;
  gMapHooks.loadBuildingSet = ReloadBuildingSet;
  InstallMapMeshHooks();
}
