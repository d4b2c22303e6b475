/*
 * Shows one full-screen story page and ends once an item on it is clicked. AdvDconFunc is called
 * once a frame and moves gAdvStep through load, fade-in, input, fade-out and release, returning 0
 * until the release step or a failed load returns 1. The page lives in the shared gWorkLayout and
 * is painted by the draw callback, so the common frame must be built first. The clicked id reaches
 * the script through V[0].
 */
#include "strategy/story_page.h"

#include <cstdio>

#include "base/error_message.h"
#include "base/game_folders.h"
#include "base/input.h"
#include "graphics/d3d/draw_callbacks.h"
#include "graphics/d3d/ls_mesh.h"
#include "scenario/script_scene.h"
#include "strategy/subframe_frame.h"

namespace {

enum : int32_t { kStepInit = 0, kStepFadeIn = 1, kStepInput = 2, kStepFadeOutStart = 45, kStepFadeOut = 46, kStepRelease = 50 };

// The page keeps a step word of its own.
int32_t gAdvStep = kStepInit;

// Fading in takes the black quad from alpha 255 down by 30 a step, about 9 steps; fading out
// climbs from 0 by 20, about 13.
constexpr int32_t kFadeInStep = -30, kFadeOutStep = 20;

int Fade(int32_t step, int32_t startAlpha) {
  return FadeRHWLsMesh(1, gFadeMesh, step, startAlpha, kSubFrameFadeIntervalMs);
}

void AdvDconDraw() { SubFrameCommonDraw(); }

}  // namespace

void AdvDconPagePath(int32_t page, char* out, size_t size) {
  snprintf(out, size, "%s\\SubFrame\\Frame\\ADV%03d.dcn", gDataRootPath, page);
}

int LoadAdvDconPage(DcnLayout* layout, int32_t page) {
  char path[kGamePathSize + 32];
  AdvDconPagePath(page, path, sizeof path);
  if (!DcnLoadScreen(layout, path)) {
    DcnFree(layout);
    return 0;
  }
  // SubFrameScreenDraw uploads the canvas only when DcnDraw reports a change, so a new page asks
  // for a redraw.
  DcnSetRedraw(1);
  return 1;
}

int AdvDconInput(DcnLayout* layout) {
  const SubFrameInput& in = gSubFrameInput;
  if (in.x < 0 || in.x > kDcnScreenW || in.y < 0 || in.y > kDcnScreenH) return 0;
  const int32_t id = DcnHitTest(layout, 0, 0);
  // leftPressed is set only in the call where the button goes down, so a button already held when
  // the page opens does not choose an item.
  if (id == kDcnNoHit || !in.leftPressed) return 0;
  gScriptScene.V[0] = id;
  return 1;
}

void ReleaseAdvDcon() {
  RemoveDrawCallback(AdvDconDraw);
  DcnFree(&gWorkLayout);
  gFadeMeshVisible = 0;
  // The step outlives the call, so without this reset the next page would start at the release
  // step and end at once.
  gAdvStep = kStepInit;
}

int AdvDconFunc(int32_t page, int32_t fade) {
  switch (gAdvStep) {
    case kStepInit:
      if (!LoadAdvDconPage(&gWorkLayout, page)) {
        ErrorMessage("AdvDconFunc", "InitAdvDconFunc Failed");
        // A failed load finishes the screen at once, so the script is not left waiting.
        ReleaseAdvDcon();
        return 1;
      }
      AddDrawCallback(AdvDconDraw);
      if (!fade) {
        gAdvStep = kStepInput;
        return 0;
      }
      Fade(kFadeInStep, 255);
      gFadeMeshVisible = 1;
      gAdvStep = kStepFadeIn;
      return 0;
    case kStepFadeIn:
      if (!Fade(kFadeInStep, 255)) return 0;
      gFadeMeshVisible = 0;
      gAdvStep = kStepInput;
      return 0;
    case kStepInput:
      if (AdvDconInput(&gWorkLayout)) gAdvStep = kStepFadeOutStart;
      return 0;
    case kStepFadeOutStart:
      if (!fade) {
        gAdvStep = kStepRelease;
        return 0;
      }
      Fade(kFadeOutStep, 0);
      gFadeMeshVisible = 1;
      gAdvStep = kStepFadeOut;
      return 0;
    case kStepFadeOut:
      // The quad stays visible after the fade ends; ReleaseAdvDcon hides it, so the page does not
      // flash back for a frame.
      if (Fade(kFadeOutStep, 0)) gAdvStep = kStepRelease;
      return 0;
    case kStepRelease:
      ReleaseAdvDcon();
      return 1;
    default:
      return 0;
  }
}
