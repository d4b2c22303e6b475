/*
 * Runs one pass of messages, pacing and input for the frame loops and reacts when the window gains
 * or loses activation. MainFrameStep compares gWindowActive with gPrevWindowActive, so the
 * switching work is done once per change and not once per frame. The frame loops reach both
 * functions through the entries registered at the end.
 */
#include "app/frame_step.h"

#include "base/app_frame.h"
#include "base/frame_timer.h"
#include "base/input.h"
#include "base/main_window.h"
#include "app/test_hooks.h"
#include "battle/sim_camera.h"
#include "battle/sim_draw.h"
#include "battle/unit_loop_sound.h"
#include "graphics/d3d/dx_device.h"
#include "sound/movie_player.h"
#include "sound/sound_volume.h"
#include "sound/system_sound.h"

uint32_t gFullScreenToggleRequest = 0;
uint32_t gPrevWindowActive = 0;

namespace {

void OnActivated() {
  SoundVolumeApply();
  RestartUnitLoopSe();
  Sim3DStateSet(1);
}

// Held keys and a started drag are dropped because input is not updated while the window is
// inactive; they would otherwise still count on return.
void OnDeactivated() {
  SoundMuteAll();
  KeyClearAll();
  MouseClear();
  gDragStarted = 0;
}

}  // namespace

int MainFrameStep() {
  // A movie holds the request back until it has closed.
  if (gFullScreenToggleRequest && !gMoviePlaying) {
    gFullScreenToggleRequest = 0;
    ToggleFullScreen();
  }
  TestHookPassStart();
  if (PumpMessages()) {
    FrameWait(&gFrameTimer, 33, 1);
    UpdateWindowActive();
    if (gWindowActive) {
      KeyUpdate();
      MouseUpdate();
    }
    if (gWindowActive != gPrevWindowActive) {
      if (gWindowActive)
        OnActivated();
      else
        OnDeactivated();
      gPrevWindowActive = gWindowActive;
    }
  }
  TestHookPassEnd();
  return gMainWindow != 0;
}

void MainToggleFullScreen() {
  SoundDecisionPlay();
  SwitchDisplayMode(0);
  DxReset((int)gFullScreen);
  Sim3DStateSet(1);
}

void RegisterAppFrameEntries() { gAppFrameEntries = {MainFrameStep, MainToggleFullScreen}; }
