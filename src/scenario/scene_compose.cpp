/*
 * Paints the scene back to front onto the caller's surface, reading what to show from the scene's
 * fields and gMessageFrame. The background goes first because it covers the whole target and would
 * wipe out anything drawn earlier. ComposeSceneLayers reports snow failures alone, and
 * ComposeScene drops even those.
 */
#include "scenario/scene_compose.h"

#include "scenario/script_scene.h"
#include "scenario/snow.h"
#include "scenario/system_screens.h"

void ComposeScene(ScriptScene& scene, DibSurface* target) {
  ComposeSceneLayers(scene, target);
  ComposeMessageWindow(scene, target);
}

int ComposeSceneLayers(ScriptScene& scene, DibSurface* target) {
  ComposeBackground(scene, target);
  int ok = SnowDrawBack(target);
  ComposeBustups(scene, target);
  // SnowDrawFront stands before ok so that the front rows are drawn even when the back rows
  // failed.
  return SnowDrawFront(target) && ok;
}

void ComposeBackground(ScriptScene& scene, DibSurface* target) {
  uint32_t n = scene.backgroundLayer;
  // A layer number from a damaged save that names no layer counts as no background.
  if (n != 0 && n < (uint32_t)kSceneLayerCount && scene.layerPtr[n]) {
    PlacePicture(target, scene.layerPtr[n]);
  } else {
    target->ClearDibSurface(1);
  }
}

int PlacePicture(DibSurface* target, const DibSurface* picture) {
  if (picture->width == target->width && picture->height == target->height) return target->CopyDibSurface(picture);
  return target->ClearDibSurface(1) && target->BlitDibSurfaceAll(picture, 0, 0);
}

void ComposeBustups(ScriptScene& scene, DibSurface* target) {
  for (int slot = 0; slot < kBustupSlotCount; ++slot) {
    if (!scene.bustupShown[slot]) continue;
    const DibRect& rect = scene.bustupRects[slot];
    // bustupX is the horizontal centre: with a rectangle from 0 to 399 and bustupX 400, x is 400 -
    // 199 = 201.
    int32_t x = scene.bustupX[slot] - (rect.right - rect.left) / 2;
    int32_t y = scene.bustupY[slot] + rect.top;
    if (x <= -rect.right || x >= target->width || y <= -rect.bottom || y >= target->height) continue;
    target->BlitDibSurfaceKey(&scene.bustupSurfaces[slot], x, y, rect);
  }
}

void ComposeMessageWindow(ScriptScene& scene, DibSurface* target) {
  if (!scene.windowOn) return;
  target->BlitDibSurfaceKey(&gMessageFrame, kMessageWindowRect.left, kMessageWindowRect.top,
                            kMessageWindowRect);
}
