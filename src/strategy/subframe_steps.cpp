// The steps of the screens' step machine that every screen shares: initialise, fade in, system
// menu, fade out, release.
#include "base/error_message.h"
#include "graphics/d3d/ls_texture.h"
#include "graphics/d3d/texture_list.h"
#include "graphics/gdi/targa_blit.h"
#include "scenario/game_mode.h"
#include "scenario/menu_mode.h"
#include "scenario/script_scene.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_frame.h"

namespace {

// Numbers a screen may use between these, such as 10, are not claimed here: SubFrameCommonStep
// answers -1 for them.
enum : int32_t {
  kStepInit = 0,
  kStepFadeIn = 1,
  kStepInput = 2,
  kStepMenu = 3,
  kStepFadeOutStart = 45,
  kStepFadeOut = 46,
  kStepRelease = 50,
};

// The sign of the step sets the direction: a negative one from alpha 255 fades in, a positive one
// from 0 fades out. Callers take a nonzero result as the fade being over.
int Fade(int32_t step, int32_t startAlpha) {
  return FadeRHWLsMesh(1, gFadeMesh, step, startAlpha, kSubFrameFadeIntervalMs);
}

}  // namespace

// A failed init is reported and released at once, and the 1 returned is what a finished screen
// gives too. The step is not moved on in that case.
int SubFrameInitStep(const SubFrameScreen* screen, int32_t fadeIn) {
  if (!screen->init()) {
    ErrorMessage(screen->funcName, "%s Failed", screen->initName);
    screen->release();
    return 1;
  }
  Fade(-fadeIn, 255);
  gFadeMeshVisible = 1;
  DcnSetRedraw(1);
  gSubFrameStep = kStepFadeIn;
  return 0;
}

// Hides the fade mesh when the fade ends but leaves gSubFrameStep alone, so the caller decides
// which step follows.
int SubFrameFadeInDone(int32_t fadeIn) {
  if (!Fade(-fadeIn, 255)) return 0;
  gFadeMeshVisible = 0;
  return 1;
}

void SubFrameFadeInStep(int32_t fadeIn) {
  if (!SubFrameFadeInDone(fadeIn)) return;
  EnableSystemMenu(1);
  gSubFrameStep = kStepInput;
}

// The menu may take a save snapshot on leaving the scene mode: F[251] = 1 in it makes the screen
// start afresh when that save is loaded.
void SubFrameMenuStep() {
  gScriptScene.F[kFReinitialise] = 1;
  MenuMode(1, 1);
  gScriptScene.F[kFReinitialise] = 0;
  gSubFrameStep = kStepInput;
}

void SubFrameFadeOutStart(int32_t fadeOut) {
  EnableSystemMenu(0);
  Fade(fadeOut, 0);
  gFadeMeshVisible = 1;
  gSubFrameStep = kStepFadeOut;
}

void SubFrameFadeOutStep(int32_t fadeOut) {
  if (!Fade(fadeOut, 0)) return;
  // The mesh may be absent, and its first texture is filled only when it exists; the fill of
  // gTgaVram does not depend on it.
  if (gVMesh) {
    FillTextureRect(GetTexturePtr(&gTextureList, gVMesh->textureIds[0]), 0, 0, kVMeshTextureSide,
                    kVMeshTextureSide, 0, 0, 0, 255);
  }
  FillTargaRect(&gTgaVram, 0, 0, kSubFrameScreenW, kSubFrameScreenH, 0, 0, 0, 0);
  gSubFrameStep = kStepRelease;
}

// Returns 1 once the screen has ended, 0 when the step needs nothing more this time, and -1 when
// the step is not a shared one. Step 2 (input) therefore gives -1, while 51 gives 0.
int SubFrameCommonStep(const SubFrameScreen* screen, int32_t fadeIn, int32_t fadeOut) {
  switch (gSubFrameStep) {
    case kStepInit:
      return SubFrameInitStep(screen, fadeIn);
    case kStepFadeIn:
      SubFrameFadeInStep(fadeIn);
      return 0;
    case kStepMenu:
      SubFrameMenuStep();
      return 0;
    case kStepFadeOutStart:
      SubFrameFadeOutStart(fadeOut);
      return 0;
    case kStepFadeOut:
      SubFrameFadeOutStep(fadeOut);
      return 0;
    case kStepRelease:
      screen->release();
      gSubFrameStep = kStepInit;
      return 1;
    default:
      return gSubFrameStep > kStepRelease ? 0 : -1;
  }
}
