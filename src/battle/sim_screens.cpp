// "SIMULATION" 2 and 4: the map title shown before a battle and the result screen after it, laid
// over the battle frame as script pictures. Both end at once when the frame cannot be drawn.
#include <cmath>
#include <cstdio>

#include "base/input.h"
#include "battle/sim_hooks.h"
#include "battle/sim_ops.h"
#include "battle/sim_picture.h"
#include "battle/sim_screens.h"
#include "battle/sim_state.h"
#include "platform/input.h"
#include "scenario/script_scene.h"
#include "scenario/system_screens.h"

int32_t gSimScreenStep = 0;

namespace {

enum : int { kBand = 0, kTitle = 1, kCaption = 2 };
enum : int { kBack = 0, kResultTitle = 1 };

int32_t gFade = 0;  // the running step's value, 0..256

// Advances the step's value; 1 when it reached 256 (the value starts again at 0).
int FadeStep(int32_t speed) {
  gFade += speed * (gSimSkipKey ? 3 : 1);
  if (gFade < 256) return 0;
  gFade = 256;
  return 1;
}

void NextStep() {
  gFade = 0;
  ++gSimScreenStep;
}

int Confirmed() { return gMouse.leftReleased || gSimSkipKey || KeyIsPressed(kVkReturn); }

int FadeFinished() { return !gSimHooks.fadeFinished || gSimHooks.fadeFinished(); }

void PlaceBand(int32_t offset) {
  gSimPicture[kBand].y = static_cast<float>(-offset * 10);
  gSimPicture[kBand].height = kSimScreenHeight + static_cast<float>(2 * offset * 10);
}

// Each fade step: the picture's alpha from the value (in or out), then the next step at 256.
void FadeIn(int slot, int32_t speed) {
  const int done = FadeStep(speed);
  SimPictureAlpha(slot, gFade);
  if (done) NextStep();
}
void FadeOut(int slot, int32_t speed) {
  const int done = FadeStep(speed);
  SimPictureAlpha(slot, 256 - gFade);
  if (done) NextStep();
}

int EndScreen() {
  SimPicturesRelease();
  gSimScreenStep = 0;
  gFade = 0;
  return 1;
}

int EndMapTitle() {
  gWorkScreen.ClearDibSurface(0);
  return EndScreen();
}

int LoadMapTitle() {
  char title[64], caption[64];
  std::snprintf(title, sizeof title, "SYSTEM\\MAP_%02d_TITLE.tga", gSimMapNumber);
  std::snprintf(caption, sizeof caption, "SYSTEM\\MAP_%02d_CAPTION.tga", gSimMapNumber);
  return SimPictureLoad(kBand, "SYSTEM\\MAP_TITLE_BACK.tga") && SimPictureLoad(kTitle, title) &&
         SimPictureLoad(kCaption, caption);
}

const char* ResultName(int32_t code) {
  static const char* const kNames[3] = {"RESULT_DROW", "RESULT_COMPLETION", "RESULT_FAILURE"};
  return code >= 0 && code <= 2 ? kNames[code] : nullptr;
}

}  // namespace

int SimOpMapTitle(const int32_t* a) {
  // The colour quad's fade advances only as the battle is drawn, so the frame is drawn while
  // waiting for it too.
  if (!SimDrawFrame()) return EndMapTitle();
  if (a[1] == 0) return FadeFinished() ? EndMapTitle() : 0;
  switch (gSimScreenStep) {
    case 0:
      if (!LoadMapTitle()) return EndMapTitle();
      NextStep();
      break;
    case 1:
      if (FadeFinished()) NextStep();
      break;
    case 2: {
      const int done = FadeStep(8);
      SimPictureAlpha(kBand, gFade > 255 ? 255 : gFade);
      PlaceBand(256 - gFade);
      if (done) NextStep();
      break;
    }
    case 3: FadeIn(kTitle, 8); break;
    case 4:
    case 7:
      if (Confirmed()) NextStep();
      break;
    case 5: FadeOut(kTitle, 16); break;
    case 6: FadeIn(kCaption, 16); break;
    case 8: FadeOut(kCaption, 8); break;
    case 9: {
      const int done = FadeStep(8);
      SimPictureAlpha(kBand, 256 - gFade);
      PlaceBand(gFade);
      if (done) NextStep();
      break;
    }
    default: return EndMapTitle();
  }
  return 0;
}

int SimOpResult(const int32_t*) {
  if (!SimDrawFrame()) return EndScreen();
  const int32_t code = gScriptScene.V[0];
  switch (gSimScreenStep) {
    case 0: {
      char name[64];
      // A result code without a picture has nothing to show.
      if (!ResultName(code)) return EndScreen();
      std::snprintf(name, sizeof name, "SYSTEM\\%s.tga", ResultName(code));
      if (!SimPictureLoad(kBack, "SYSTEM\\RESULT_BACK.tga") || !SimPictureLoad(kResultTitle, name)) return EndScreen();
      NextStep();
      break;
    }
    case 1: FadeIn(kBack, 8); break;
    case 2:
      if (code != 2) {
        NextStep();
      } else {
        SimPictureAlpha(kResultTitle, 255);
        gSimPicture[kResultTitle].y = -kSimScreenHeight;
        gFade = 0;
        gSimScreenStep = 4;
      }
      break;
    case 3:
      FadeIn(kResultTitle, 8);
      if (gSimScreenStep == 4) gSimScreenStep = 5;
      break;
    case 4: {
      const int done = FadeStep(16);
      gSimPicture[kResultTitle].y =
          static_cast<float>(std::sin(gFade * 3.14159265358979323846 / 512.0) * kSimScreenHeight - kSimScreenHeight);
      if (done) NextStep();
      break;
    }
    case 5:
      if (Confirmed()) NextStep();
      break;
    case 6: FadeOut(kResultTitle, 8); break;
    case 7:
      FadeOut(kBack, 8);
      if (gSimScreenStep == 8 && gSimHooks.fadeStart) gSimHooks.fadeStart(1, 16);
      break;
    case 8:
      if (FadeFinished()) return EndScreen();
      break;
    default: return EndScreen();
  }
  return 0;
}
