#include "scenario/scroll_commands.h"

#include <cmath>
#include <cstdio>

#include "base/system_config.h"
#include "base/input.h"
#include "platform/input.h"
#include "scenario/layer_commands.h"
#include "scenario/scene_command_args.h"
#include "scenario/scene_compose.h"
#include "scenario/scene_images.h"
#include "scenario/script_args.h"
#include "scenario/script_scene.h"

int32_t gScrollPos = 0;

namespace {

constexpr int32_t kScrollEnd = 256, kDefaultSpeed = 4;
constexpr int32_t kNewLayer = 1, kOldLayer = 2;

// The share of the way still to go, 1 at the start falling to 0 at the end, eased at both ends.
double ScrollRemaining(int32_t pos) { return std::cos(pos * 0.00613662109375 + 1.570975) + 1; }

void DrawScrollFrame(ScriptScene& scene, int32_t direction, int still, double t) {
  DibSurface* screen = scene.workScreen;
  const DibSurface* next = scene.layerPtr[kNewLayer];
  const DibSurface* old = scene.layerPtr[kOldLayer];
  const int32_t h = (int32_t)(599 * t), w = (int32_t)(799 * t);
  int32_t nx = 0, ny = 0, ox = 0, oy = 0;
  switch (direction) {
    case 0: ny = -h; oy = 599 - h; break;
    case 1: ny = h; oy = h - 599; break;
    case 2: nx = -w; ox = 799 - w; break;
    case 3: nx = w; ox = w - 799; break;
    default: break;
  }
  if (direction >= 0 && direction <= 3) {
    if (still) ox = oy = 0;
    screen->BlitDibSurfaceAll(old, ox, oy);
    screen->BlitDibSurfaceAll(next, nx, ny);
  }
  ComposeBustups(scene, screen);
  ComposeMessageWindow(scene, screen);
}

// The first call: the current picture kept as layer 2, the new one into layer 1 as background.
int BeginScroll(ScriptScene& scene, const char*& args, bool cg) {
  char name[kLayerNameSize];
  const int named = ReadPictureName(name, args);
  CommitBackground(scene);
  // A refused name loads nothing: layer 1 keeps its picture and name, as a "CGLOAD" of it would.
  if (named) {
    char loadArgs[kLayerNameSize + 8];
    if (cg)
      std::snprintf(loadArgs, sizeof loadArgs, "[%d][%s]", kNewLayer, name);
    else
      std::snprintf(loadArgs, sizeof loadArgs, "[%s]", name);
    const char* p = loadArgs;
    (cg ? CgLoadCommand : BgLoadCommand)(scene, p);
  }
  scene.backgroundLayer = kNewLayer;
  return ScrollStep(scene, args);
}

int RunScroll(ScriptScene& scene, const char*& args, bool cg) {
  if (scene.stepCounter == 0) return BeginScroll(scene, args, cg);
  char name[kLayerNameSize];
  ReadPictureName(name, args);
  return ScrollStep(scene, args);
}

}  // namespace

int ScrollStep(ScriptScene& scene, const char*& args) {
  int32_t direction = 0;
  ReadBracketInt(&direction, args);
  const int still = ReadFlag(args, 'S');
  int32_t speed = ReadKeyedInt(args, 'B');
  if (speed < 0) speed = kDefaultSpeed;
  if (speed == 0) speed = 1;  // a scroll of speed 0 would never end
  if (scene.stepCounter == 0) {
    gScrollPos = 0;
    scene.stepCounter = 1;
    return 0;
  }
  if (gScrollPos < kScrollEnd) {
    if (!gSystemConfig.effects || scene.skipMode != 0 || KeyIsDown(kVkControl)) speed *= 2;
    DrawScrollFrame(scene, direction, still, ScrollRemaining(gScrollPos));
    gScrollPos += speed;
    return 0;
  }
  ComposeScene(scene, scene.workScreen);
  scene.workScreen->PresentDibSurface();
  scene.stepCounter = 0;
  return 1;
}

int ScrollBgCommand(ScriptScene& scene, const char*& args) { return RunScroll(scene, args, false); }

int ScrollCgCommand(ScriptScene& scene, const char*& args) { return RunScroll(scene, args, true); }
