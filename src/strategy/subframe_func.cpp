#include "strategy/subframe_func.h"

#include "battle/simulation_command.h"
#include "graphics/d3d/draw_callbacks.h"
#include "scenario/script_scene.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_frame.h"
#include "strategy/subframe_input.h"

int SubFrameFunc(const int32_t args[10]) {
  const int32_t screen = args[0];
  int32_t* F = gScriptScene.F;
  SubFrameInputUpdate();

  // Give item (27) works on the tables alone and never builds the frame. The same screen is not
  // built again while it runs, unless a loaded save asks for it (F[251] = 1).
  if (screen < kSlotGiveItem &&
      !(gSubFrameRunning && F[kFRunningScreen] == screen && F[kFReinitialise] != 1)) {
    if (!InitToFunc()) {
      RestoreSceneScreen();
      return 1;
    }
    F[kFRunningScreen] = screen;
    F[kFReinitialise] = 0;
  }

  const SubFrameScreenFunc step =
      screen >= 0 && screen < kSubFrameSlotCount && gSubFrameTable[screen] ? gSubFrameTable[screen] : SubFrameNoScreen;
  if (!step(args[1], args[2])) {
    RenderDrawCallbacks(gSubFrameView);
    return 0;
  }
  ReleaseToFunc();
  RestoreSceneScreen();
  return 1;
}
