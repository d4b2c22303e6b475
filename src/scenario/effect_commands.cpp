/*
 * Runs script effects that last over several calls: a command returns 0 while it has more to show
 * and 1 once it is done. The arguments are read again on every call, so progress is kept in the
 * scene, in stepCounter, firstCall and waitCounter. A shake, flash or fade first puts its source
 * picture in composeLayer, and later calls redraw workScreen from that copy. The finishing call
 * puts the counters back, because the next effect relies on finding them at their start values.
 */
#include "scenario/effect_commands.h"

#include "base/system_config.h"
#include "scenario/layer_commands.h"
#include "scenario/scene_command_args.h"
#include "scenario/scene_compose.h"
#include "scenario/scene_transition.h"
#include "scenario/screen_dimming.h"
#include "scenario/script_args.h"
#include "scenario/script_scene.h"

namespace {

// The shake's swing per kind: steps per swing, and the x and y factors by phase.
constexpr int kShakeKinds = 3;
constexpr int32_t kShakePeriod[kShakeKinds] = {2, 2, 4};
constexpr int32_t kShakeX[kShakeKinds][4] = {{0, 0, 0, 0}, {-1, 1, -1, 1}, {-1, 0, 1, 0}};
constexpr int32_t kShakeY[kShakeKinds][4] = {{-1, 1, -1, 1}, {0, 0, 0, 0}, {0, -1, 0, 1}};

// Brightness levels for the blit: 256 leaves the picture as it is, 512 is white and 0 black.
constexpr uint32_t kBrightnessNormal = 256, kBrightnessWhite = 512;

// The strip the shifted picture uncovers, filled black: rows for the vertical shake, columns for
// the horizontal one, the whole screen for the circle.
void ClearUncovered(DibSurface* screen, int kind, int32_t dx, int32_t dy) {
  // Has to run before the shifted blit, which then draws over whatever part of the fill it covers.
  const int32_t w = screen->width, h = screen->height;
  if (kind == 0) {
    if (dy > 0) screen->FillDibRect(0, 0, w - 1, dy, 0);
    if (dy < 0) screen->FillDibRect(0, h + dy, w - 1, h - 1, 0);
  } else if (kind == 1) {
    if (dx > 0) screen->FillDibRect(0, 0, dx, h - 1, 0);
    if (dx < 0) screen->FillDibRect(w + dx, 0, w - 1, h - 1, 0);
  } else {
    screen->ClearDibSurface(1);
  }
}

// The two flashes: from white down to level `end` of the step counter (-100 normal, -200 black).
int RunFlash(ScriptScene& scene, const char*& args, int32_t end) {
  int32_t speed = 0;
  ReadBracketInt(&speed, args);
  // Tested only after the argument is read, so args has moved past it even when effects are off.
  if (!gSystemConfig.effects) return 1;
  if (speed == 0) speed = 100;
  speed = CommandSpeed(scene, speed);
  if (speed < 1) speed = 1;  // a negative speed would never reach the end
  if (scene.stepCounter == 0) {
    DimScreen(scene, -1);
    ComposeScene(scene, scene.composeLayer);
    // Leaving 0 marks the flash as started; at 0 the next call would compose the scene again.
    scene.stepCounter -= speed;
    return 0;
  }
  // With a speed of 20 the first level drawn is 512 - 51 = 461. Level 256 belongs to -100 and
  // level 0 to -200. The end level itself is not blitted here but made exactly by the copy or
  // clear below.
  if (scene.stepCounter > end) {
    scene.workScreen->BlitDibBrightness(scene.composeLayer,
                                        (uint32_t)((int32_t)kBrightnessWhite + scene.stepCounter * 256 / 100));
    scene.stepCounter -= speed;
    return 0;
  }
  if (end == -100)
    scene.workScreen->CopyDibSurface(scene.composeLayer);
  else
    scene.workScreen->ClearDibSurface(1);
  scene.stepCounter = 0;
  return 1;
}

}  // namespace

int EffectDrawCommand(ScriptScene& scene, const char*& args) {
  int32_t v[8] = {};  // layer, x, y, w, h, kind, param, speed
  for (int32_t& value : v) ReadBracketInt(&value, args);
  if (!IsSceneLayer(v[0])) return 1;
  return SceneTransition(scene, scene.layerPtr[v[0]], {v[1], v[2], v[1] + v[3], v[2] + v[4]}, v[5], v[6], v[7]) ? 1 : 0;
}

int EffectShakeCommand(ScriptScene& scene, const char*& args) {
  int32_t kind = 0, amplitude = 0, count = 0, wait = 0;
  ReadBracketInt(&kind, args);
  ReadBracketInt(&amplitude, args);
  ReadBracketInt(&count, args);
  ReadBracketInt(&wait, args);
  // Only the three kinds have a swing; any other shakes nothing.
  if (!gSystemConfig.effects || kind < 0 || kind >= kShakeKinds) return 1;
  // A wait of 2 gives one step, two idle calls, then the next step; skipping ignores the wait.
  if (scene.waitCounter != 0 && !SceneSkipping(scene)) {
    --scene.waitCounter;
    return 0;
  }
  scene.waitCounter = wait < 0 ? 0 : (uint32_t)wait;
  if (scene.firstCall) {
    DimScreen(scene, -1);
    // The shake moves the picture now on the work screen, not a newly composed one, so the copy
    // must precede the first shift.
    scene.composeLayer->CopyDibSurface(scene.workScreen);
    scene.firstCall = 0;
    scene.stepCounter = 0;
    return 0;
  }
  const int32_t period = kShakePeriod[kind], s = scene.stepCounter;
  if (s < period * count) {
    // The swing shrinks by one amplitude per period. Kind 0 with amplitude 4 and count 3 gives dy
    // -12, 12, -8, 8, -4, 4 and ends after six steps.
    const int32_t decay = count - s / period, phase = s % 4;
    const int32_t dx = kShakeX[kind][phase] * decay * amplitude, dy = kShakeY[kind][phase] * decay * amplitude;
    ClearUncovered(scene.workScreen, kind, dx, dy);
    scene.workScreen->BlitDibSurfaceAll(scene.composeLayer, dx, dy);
    scene.stepCounter = s + 1;
    return 0;
  }
  scene.workScreen->CopyDibSurface(scene.composeLayer);
  scene.stepCounter = 0;
  // The wait was set again earlier in this same call, so it must be cleared here.
  scene.waitCounter = 0;
  scene.firstCall = 1;
  return 1;
}

int EffectFlashCommand(ScriptScene& scene, const char*& args) { return RunFlash(scene, args, -100); }

int EffectFlashOutCommand(ScriptScene& scene, const char*& args) { return RunFlash(scene, args, -200); }

int EffectFadeOutCommand(ScriptScene& scene, const char*& args) {
  int32_t direction = 0, speed = 0;
  ReadBracketInt(&direction, args);
  ReadBracketInt(&speed, args);
  if (scene.firstCall) {
    scene.firstCall = 0;
    DimScreen(scene, -1);
    // Speed 0 starts the counter at its limit, so the next call skips the fade and clears the
    // scene.
    if (speed == 0) scene.stepCounter = direction > 0 ? 100 : -100;
    // Composed before the plain picture is loaded, so that the fade still works on the old scene.
    ComposeScene(scene, scene.composeLayer);
    const char* plain = direction == 0 ? "[BG00]" : "[BG00a]";
    BgLoadCommand(scene, plain);
    return 0;
  }
  int32_t& s = scene.stepCounter;
  if (s > -100 && s < 100) {
    int32_t step = speed * (gSystemConfig.effects ? 1 : 2);
    if (direction == 0) step = -step;
    // Direction 0 with speed 30 takes s through -30, -60, -90 and -100, the last one clamped, and
    // the level from 180 down to 0. With effects off the steps are twice as large.
    s += step;
    if (s < -100) s = -100;
    if (s > 100) s = 100;
    scene.workScreen->BlitDibBrightness(scene.composeLayer, (uint32_t)((int32_t)kBrightnessNormal + s * 256 / 100));
    return 0;
  }
  // Reached one call after the limit was drawn, so the full black or white is drawn before the
  // scene is cleared.
  ScreenClear(scene);
  s = 0;
  scene.firstCall = 1;
  return 1;
}
