#include "scenario/cross_fade_screen.h"

#include "base/app_frame.h"
#include "base/main_window.h"
#include "base/system_config.h"
#include "graphics/d3d/screen_present.h"
#include "scenario/system_screens.h"

int CrossFadeScreen(uint32_t step, const DibSurface* picture, int allowSkip) {
  if (!AppFrameStep()) return 0;
  if (picture && !gNextScreen.CopyDibSurface(picture)) return 0;
  if (gSystemConfig.effects == 0 && allowSkip) return gWorkScreen.CopyDibSurface(&gNextScreen);
  if (!gOldScreen.CopyDibSurface(&gWorkScreen)) return 0;
  if (step == 0) step = 256;  // a zero step would never arrive
  uint32_t last = 256 / step * step;
  if (last < 256) last += step;
  // A step that does not divide 256 ends past it; the blend counts every level above 256 as 256.
  for (uint32_t level = 0; level <= last; level += step) {
    do {
      if (!AppFrameStep()) return 0;
    } while (!gWindowActive);
    if (!gWorkScreen.BlitDibCrossFade(&gOldScreen, &gNextScreen, level) || !DrawWorkScreen()) return 0;
    if (!PresentFrame()) return 0;
  }
  return 1;
}
