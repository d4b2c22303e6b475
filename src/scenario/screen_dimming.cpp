#include "scenario/screen_dimming.h"

#include "base/input.h"
#include "base/system_config.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "scenario/scene_compose.h"
#include "scenario/script_scene.h"

namespace {

constexpr uint32_t kHalfBrightness = 128;  // of 256

// The fade is shown step by step only with screen effects on and while the player is not skipping.
bool FadeSteps() {
  return gSystemConfig.effects && !KeyIsDown(kVkControl) && !KeyIsDown(kVkShift) &&
         !KeyToggleState(kVkCapital);
}

// The work screen at level/8 of layer 9, shown at once, then a pause.
void ShowStep(ScriptScene& scene, uint32_t level, uint32_t pauseMs) {
  scene.workScreen->BlitDibBrightness(scene.dimLayer, level * 32);
  scene.workScreen->PresentDibSurface();
  SleepMs(pauseMs);
}

}  // namespace

void ShowDimmedScene(ScriptScene& scene) { scene.workScreen->BlitDibBrightness(scene.dimLayer, kHalfBrightness); }

void DimScreen(ScriptScene& scene, int32_t n) {
  if ((n < 0) != (scene.dimmed != 0)) return;
  if (scene.dimmed) {
    if (FadeSteps()) {
      for (uint32_t level = 4; level <= 7; ++level) ShowStep(scene, level, 100);
    }
    scene.workScreen->CopyDibSurface(scene.dimLayer);
  } else {
    ComposeScene(scene, scene.workScreen);
    scene.dimLayer->CopyDibSurface(scene.workScreen);
    if (FadeSteps()) {
      for (uint32_t level = 7; level >= 5; --level) ShowStep(scene, level, 50);
    }
    ShowDimmedScene(scene);
  }
  scene.dimmed = !scene.dimmed;
}
