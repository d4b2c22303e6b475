#include "battle/simulation_command.h"

#include "base/app_frame.h"
#include "base/input.h"
#include "battle/sim_acts.h"
#include "battle/sim_events.h"
#include "battle/sim_hooks.h"
#include "battle/sim_ops.h"
#include "battle/sim_state.h"
#include "platform/input.h"
#include "scenario/game_mode.h"
#include "scenario/layer_commands.h"
#include "scenario/message_window.h"
#include "scenario/scene_compose.h"
#include "scenario/script_scene.h"
#include "scenario/system_screens.h"
#include "scenario/title_mode.h"
#include "strategy/battle_arithmetic.h"

namespace {

constexpr int32_t kStoredOpWord = 80;

int StartBattleOp(const int32_t* a) {
  ClearBattleResult();
  EnableSystemMenu(0);
  MessageWinOff(gScriptScene);
  SimActsReset();
  gSimMapNumber = a[1];
  gRoundLimit = RoundLimitOf(a[1]);
  if (!gSimHooks.startBattle || gSimHooks.startBattle(a[1], a[2], a[3])) return 1;
  // A battle that could not be built is no battle to play: its step has shown the box for what
  // failed, and the script stops here for the title rather than running on over a half-made screen;
  // what was made of the battle goes, as when a battle ends.
  if (gSimHooks.releaseBattle) gSimHooks.releaseBattle();
  EnableSystemMenu(1);
  TitleMode(1);
  return 0;
}

// One event to the script, or else one battle frame.
int FrameOp() {
  gSkipScreenDraw = 1;
  if (gSimEvents.count > 0 && !gSimEventsHeld && SimEventPop()) return 1;
  if (gSimSnapshotDirty) {
    if (gSimHooks.snapshotRebuild) gSimHooks.snapshotRebuild();
    gSimSnapshotDirty = 0;
  }
  // A frame that failed ends this call as a frame that ran does: the script calls again.
  if (gSimHooks.battleFrame) gSimHooks.battleFrame();
  return 0;
}

int EndBattleOp(const int32_t* a) {
  gSkipScreenDraw = 1;
  if (a[1] == 0 && !SimOpResult(a)) return 0;
  if (gSimHooks.releaseBattle) gSimHooks.releaseBattle();  // the battle is over
  EnableSystemMenu(1);
  RestoreSceneScreen();
  return 1;
}

int Dispatch(const int32_t* a) {
  switch (a[0]) {
    case 1: return StartBattleOp(a);
    case 2:
      gSkipScreenDraw = 1;
      return SimOpMapTitle(a);
    case 3: return FrameOp();
    case 4: return EndBattleOp(a);
    case 5:
      if (a[1] >= 0 && a[1] < kRoundLimitMaps) gRoundLimits[a[1]] = a[2];
      return 1;
    case 6: return SimOpSubcommand(a);
    case 7: return SimOpCells(a);
    case 8: return SimOpSpawn(a);
    case 9: return SimOpPlace(a);
    case 10: return SimOpAct(a);
    case 11: return SimOpMoveToArea(a);
    case 12: return SimOpCameraToArea(a);
    case 13: return SimOpCameraStore(a);
    case 14: return SimOpAiMode(a);
    case 20: {
      int32_t stored[kSimCommandArgs];
      for (int i = 0; i < kSimCommandArgs; ++i) stored[i] = gScriptScene.V[kStoredOpWord + i];
      return stored[0] == 20 ? 1 : Dispatch(stored);
    }
    default: return 1;
  }
}

}  // namespace

int SimulationCommand(const int32_t args[kSimCommandArgs]) {
  if (args[0] != 3) {
    gSimOnlyFrameOps = 0;
    gSimSnapshotDirty = 1;
  }
  gSimSkipKey = KeyIsDown(kVkControl) || KeyIsDown(kVkShift);
  return Dispatch(args);
}

void RestoreSceneScreen() {
  gSkipScreenDraw = 0;
  ScreenClear(gScriptScene);
  ComposeScene(gScriptScene, &gWorkScreen);
}
