#include "scenario/scene_transition.h"

#include <cstdio>

#include "base/input.h"
#include "base/system_config.h"
#include "platform/input.h"
#include "scenario/scene_compose.h"
#include "scenario/screen_dimming.h"
#include "scenario/script_scene.h"
#include "scenario/system_screens.h"
#include "scenario/transition_lines.h"

namespace {

constexpr int32_t kLastKind = 15;
constexpr int32_t kFadeEnd = 100;   // kinds 1 and 2 count percent
constexpr int32_t kLevelEnd = 256;  // kinds 13 and 15 count blend levels
constexpr uint32_t kWhite = 0xFFFFFF;

// A finished transition leaves both counters idle for the next one.
uint32_t Ended(ScriptScene& scene) {
  scene.stepCounter = 0;
  scene.waitCounter = 0;
  return 1;
}

uint32_t Finish(ScriptScene& scene, const DibSurface* picture) {
  scene.workScreen->CopyDibSurface(picture);
  return Ended(scene);
}

// Kind 15 ends on a white screen rather than a picture; it stays white until the next drawing.
uint32_t FinishWhite(ScriptScene& scene) {
  DibSurface* screen = scene.workScreen;
  uint32_t opaque = screen->bpp == 32 ? 0xFF000000u : 0;
  screen->FillDibRect(0, 0, screen->width - 1, screen->height - 1, kWhite | opaque);
  return Ended(scene);
}

// Kinds 13 to 15 make the committed background (layer 2) the scene's background for good, and
// keep the screen as the old picture.
void StartOverCommitted(ScriptScene& scene) {
  scene.backgroundLayer = 2;
  scene.oldLayer->CopyDibSurface(scene.workScreen);
}

// Where the blended kinds (10 to 15) draw: the work screen itself when it is 24-bit, else the
// scene's 24-bit transition screen, which starts each transition as a copy of the work screen.
DibSurface* Canvas(ScriptScene& scene, bool starting) {
  DibSurface* screen = scene.workScreen;
  if (screen->bpp == 24) return screen;
  DibSurface* canvas = &scene.transitionScreen;
  if (canvas->width != screen->width || canvas->height != screen->height || canvas->bpp != 24) {
    canvas->CreateDibSurface(screen->width, screen->height, 24);
    starting = true;
  }
  if (starting) canvas->CopyDibSurface(screen);
  return canvas;
}

// The frame drawn on the canvas goes onto the work screen.
void ShowCanvas(ScriptScene& scene, const DibSurface* canvas) {
  if (canvas != scene.workScreen) scene.workScreen->CopyDibSurface(canvas);
}

// Kinds 3 to 9: each drawing step is followed by `wait` frames without drawing.
uint32_t BlindKind(ScriptScene& scene, const DibSurface* picture, const DibRect& rect, int32_t kind,
                   int32_t param, int32_t wait) {
  if (scene.waitCounter) {
    --scene.waitCounter;
    return 0;
  }
  if (scene.stepCounter >= BlindStepCount(kind, param, rect)) return Finish(scene, picture);
  scene.waitCounter = (uint32_t)(wait < 0 ? 0 : wait);
  DrawBlindStep(kind, param, scene.stepCounter, scene.workScreen, picture, rect);
  ++scene.stepCounter;
  return 0;
}

uint32_t SoftWipeKind(ScriptScene& scene, const DibSurface* picture, const DibRect& rect, int32_t kind,
                      int32_t param, int32_t step) {
  int32_t& p = scene.stepCounter;
  if (SoftWipeDone(kind, param, rect, p, step)) return Finish(scene, picture);
  if (p == 0) scene.oldLayer->CopyDibSurface(scene.workScreen);
  DibSurface* canvas = Canvas(scene, p == 0);
  DrawSoftWipeStep(kind, param, p, step, canvas, scene.oldLayer, picture, rect);
  ShowCanvas(scene, canvas);
  p += step;
  return 0;
}

uint32_t CrossFadeKind(ScriptScene& scene, const DibSurface* picture, int32_t step) {
  int32_t& p = scene.stepCounter;
  if (p >= kFadeEnd) return Finish(scene, picture);
  if (p == 0) {
    scene.oldLayer->CopyDibSurface(scene.workScreen);
  } else {
    scene.workScreen->BlitDibCrossFade(scene.oldLayer, picture, (uint32_t)(p * 256 / kFadeEnd));
  }
  p += step;
  return 0;
}

// From white (brightness 512) down to the picture (256); twice as fast with screen effects off.
uint32_t WhiteFadeKind(ScriptScene& scene, const DibSurface* picture, int32_t step) {
  int32_t& p = scene.stepCounter;
  if (p <= -kFadeEnd) return Finish(scene, picture);
  scene.workScreen->BlitDibBrightness(picture, (uint32_t)(512 + p * 256 / kFadeEnd));
  p -= gSystemConfig.effects ? step : 2 * step;
  return 0;
}

uint32_t RuleWipeKind(ScriptScene& scene, int32_t param, int32_t step) {
  int32_t& p = scene.stepCounter;
  if (p >= kLevelEnd) return Finish(scene, scene.composeLayer);
  if (p == 0) {
    StartOverCommitted(scene);
    char name[32];
    std::snprintf(name, sizeof name, "MaskBlend_%02d", param);
    LoadSystemImage(&scene.ruleSurface, name);
  } else {
    DibSurface* canvas = Canvas(scene, false);
    canvas->BlitDibRuleWipe(scene.oldLayer, scene.composeLayer, &scene.ruleSurface, (uint32_t)p);
    ShowCanvas(scene, canvas);
  }
  p += step;
  return 0;
}

uint32_t TileBreakKind(ScriptScene& scene) {
  if (scene.stepCounter == 0) {
    StartOverCommitted(scene);
    TileBreakInit(scene.workScreen);
    scene.stepCounter = 1;
    return 0;
  }
  int done = 0;
  DibSurface* canvas = Canvas(scene, false);
  // A step that cannot draw ends the transition rather than block the script for good.
  if (!canvas->TileBreakStep(scene.oldLayer, scene.composeLayer, &done) || done) {
    return Finish(scene, scene.composeLayer);
  }
  ShowCanvas(scene, canvas);
  return 0;
}

uint32_t WhiteOutKind(ScriptScene& scene, int32_t step) {
  int32_t& p = scene.stepCounter;
  if (p >= kLevelEnd) return FinishWhite(scene);
  if (p == 0) {
    StartOverCommitted(scene);
  } else {
    DibSurface* canvas = Canvas(scene, false);
    canvas->BlitDibWhiteOut(scene.oldLayer, (uint32_t)p);
    ShowCanvas(scene, canvas);
  }
  p += step;
  return 0;
}

// The kinds blend 24-bit pictures and copy lines between surfaces of the screen's size: a picture of
// another size or depth (a layer takes the size of what a script loads into it) goes in placed on
// a stand-in as the background would show it.
const DibSurface* ScreenSizedPicture(ScriptScene& scene, const DibSurface* picture) {
  const DibSurface* screen = scene.workScreen;
  if (picture->width == screen->width && picture->height == screen->height && picture->bpp == 24) return picture;
  DibSurface* standIn = &scene.placedPicture;
  if (standIn->width != screen->width || standIn->height != screen->height || standIn->bpp != 24)
    standIn->CreateDibSurface(screen->width, screen->height, 24);
  PlacePicture(standIn, picture);
  return standIn;
}

// With screen effects off a transition is a cut to where it would end.
uint32_t Cut(ScriptScene& scene, const DibSurface* picture, int32_t kind) {
  if (kind >= 13) scene.backgroundLayer = 2;
  if (kind == 15) return FinishWhite(scene);
  return Finish(scene, kind >= 13 ? scene.composeLayer : picture);
}

}  // namespace

uint32_t SceneTransition(ScriptScene& scene, const DibSurface* picture, DibRect rect, int32_t kind,
                         int32_t param, int32_t speed) {
  DimScreen(scene, -1);
  if (scene.skipMode || KeyIsDown(kVkControl)) speed *= 2;
  if (kind < 0 || kind > kLastKind) return 0;
  picture = ScreenSizedPicture(scene, picture);
  if (kind == 0 || (!gSystemConfig.effects && kind != 2)) return Cut(scene, picture, kind);
  int32_t step = speed < 1 ? 1 : speed;
  switch (kind) {
    case 1:
      return CrossFadeKind(scene, picture, step);
    case 2:
      return WhiteFadeKind(scene, picture, step);
    case 10:
    case 11:
    case 12:
      return SoftWipeKind(scene, picture, rect, kind, param, step);
    case 13:
      return RuleWipeKind(scene, param, step);
    case 14:
      return TileBreakKind(scene);
    case 15:
      return WhiteOutKind(scene, step);
    default:
      return BlindKind(scene, picture, rect, kind, param, speed);
  }
}
