#include "app/simulation_link.h"

#include "base/error_message.h"
#include "battle/damage.h"
#include "battle/move_range.h"
#include "battle/sim_acts.h"
#include "battle/sim_events.h"
#include "battle/sim_hooks.h"
#include "battle/sim_state.h"
#include "battle/simulation_command.h"
#include "battle/skill_table.h"
#include "battle/trap_grid.h"
#include "battle/turn_order.h"
#include "battle/unit_move.h"
#include "battle/unit_type_table.h"
#include "battle/voice_table.h"
#include "graphics/d3d/model_camera.h"
#include "graphics/d3d/model_helpers.h"
#include "scenario/bridge_entries.h"
#include "scenario/script_commands.h"
#include "scenario/simulation_entries.h"

namespace {

// The battle's one-time start-up as far as the battle exists: its three tables and the model
// library's binding with the grey material. The full-screen colour quad, the unit animation sets,
// the map cursors, the fixed textures and the sky box join it with the battle's drawing.
int InitSimulation() {
  if (TypeDataLoad() && SkillDataLoad() && VoiceDataLoad()) {
    Material3D material;
    MaterialSet(&material, 1.0f, 1.0f, 0.4f, 0.0f, 0.1f);
    InitModelRenderContext(&material);
    return 1;
  }
  return ErrorMessage("ERROR", "シュミレーションの設定中にエラーが発生しました。");
}

void MarkSnapshotDirty() { gSimSnapshotDirty = 1; }

// A unit reached an event cell: the script hears of it as the current unit's move.
void QueueMovedEvent(Unit* unit, int32_t) { SimEventPush(kSimEventMoved, unit, 0); }

int TrapStopsMove(Unit* unit) {
  int stopped = 0;
  TrapCheck(unit, &stopped);
  return stopped;
}

void ScriptedMoveVoice(int32_t slot) {
  if (Unit* unit = UnitInUse(slot)) UnitVoice(unit);
}

}  // namespace

// CheckSuspendFile and ResumeSimulation: come with the battle's snapshot; until then the title has
// no battle to continue.
void RegisterSimulationEntries() {
  gSimulationEntries = {InitSimulation, nullptr, nullptr};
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
}
