// The program's start-up fills the battle's entry tables: every entry of the battle's set-up, frame,
// drawing, camera and map modules is there once RegisterSimulationEntries has run.
#include <gtest/gtest.h>

#include "app/simulation_link.h"
#include "battle/map_hooks.h"
#include "battle/sim_hooks.h"
#include "battle/unit_move.h"
#include "scenario/bridge_entries.h"
#include "scenario/simulation_entries.h"

namespace {

// Registers once and then compares pointers with null. No entry is called, so no battle, window or
// device has to be set up, and the test does not tell which function an entry holds.
TEST(SimulationLink, StartUpFillsEveryEntryOfTheBattlesFrameAndDrawing) {
  RegisterSimulationEntries();
  // The rows copy the pointers' values, so the array has to be built after the registration; built
  // before it, it would hold what the tables held until then. The cast to const void* lets
  // functions of different signatures share one array. The list is kept by hand: a hook added to
  // one of these tables is checked only once it has a row here.
  const struct {
    const char* name;
    const void* entry;
  } entries[] = {
      {"initSimulation", (const void*)gSimulationEntries.initSimulation},
      {"simulationCommand", (const void*)gScriptBridgeEntries.simulationCommand},
      {"startBattle", (const void*)gSimHooks.startBattle},
      {"battleFrame", (const void*)gSimHooks.battleFrame},
      {"drawFrame", (const void*)gSimHooks.drawFrame},
      {"drawBattleOnce", (const void*)gSimHooks.drawBattleOnce},
      {"spriteSetLoad", (const void*)gSimHooks.spriteSetLoad},
      {"radarRebuild", (const void*)gSimHooks.radarRebuild},
      {"eventMarksRebuild", (const void*)gSimHooks.eventMarksRebuild},
      {"hindranceMarksRebuild", (const void*)gSimHooks.hindranceMarksRebuild},
      {"cameraLookAt", (const void*)gSimHooks.cameraLookAt},
      {"cameraJump", (const void*)gSimHooks.cameraJump},
      {"undoMoveMarks", (const void*)gSimHooks.undoMoveMarks},
      {"showFocusedUnit", (const void*)gSimHooks.showFocusedUnit},
      {"fadeFinished", (const void*)gSimHooks.fadeFinished},
      {"fadeStart", (const void*)gSimHooks.fadeStart},
      {"fadeAdvance", (const void*)gSimHooks.fadeAdvance},
      {"sceneOverBattle", (const void*)gSimHooks.sceneOverBattle},
      {"buildingBox", (const void*)gMapHooks.buildingBox},
      {"createVisibility", (const void*)gMapHooks.createVisibility},
      {"createWater", (const void*)gMapHooks.createWater},
      {"setSceneLight", (const void*)gMapHooks.setSceneLight},
      {"loadTreeSet", (const void*)gMapHooks.loadTreeSet},
      {"loadBuildingSet", (const void*)gMapHooks.loadBuildingSet},
      {"releaseMeshes", (const void*)gMapHooks.releaseMeshes},
      {"overlayBuild", (const void*)gMapHooks.overlayBuild},
      {"overlayRelease", (const void*)gMapHooks.overlayRelease},
      {"scriptedMoveRunning", (const void*)gUnitMoveHooks.scriptedMoveRunning},
      {"queueMovedEvent", (const void*)gUnitMoveHooks.queueMovedEvent},
  };
  // EXPECT rather than ASSERT lets the loop go on after an empty entry, so one run names all that
  // are empty.
  for (const auto& e : entries) EXPECT_NE(e.entry, nullptr) << e.name;
}

}  // namespace
