#include "scenario/scene_fade.h"

#include "base/system_config.h"
#include "scenario/scene_compose.h"
#include "scenario/screen_dimming.h"

namespace {
constexpr int32_t kFadeEnd = 100;
// A speed below 1 would never reach the end: the fade then moves one percent a frame.
int32_t FadeStepSize(int32_t speed) { return speed < 1 ? 1 : speed; }
}  // namespace

int SceneFadeStep(ScriptScene& scene, int32_t speed) {
  if (scene.stepCounter < kFadeEnd) {
    scene.workScreen->BlitDibCrossFade(scene.oldLayer, scene.composeLayer,
                                       (uint32_t)(scene.stepCounter * 256 / kFadeEnd));
    scene.stepCounter += FadeStepSize(speed);
    return 0;
  }
  scene.workScreen->CopyDibSurface(scene.composeLayer);
  scene.stepCounter = 0;
  return 1;
}

int SceneFadeStart(ScriptScene& scene, int32_t speed, int brighten) {
  if (speed == 0 || !gSystemConfig.effects) {
    ComposeScene(scene, scene.workScreen);
    scene.dimmed = 0;  // the screen shows the scene bright again
    return 1;
  }
  if (brighten) DimScreen(scene, -1);
  scene.oldLayer->CopyDibSurface(scene.workScreen);
  ComposeScene(scene, scene.composeLayer);
  // The fade ends on the bright scene: whatever darkening it starts from is over.
  scene.dimmed = 0;
  scene.stepCounter += FadeStepSize(speed);
  return 0;
}
