// The CG view's picture viewer: a picture and its seen variations one after another, and the
// scroll picture that pushes a CG out of the screen.
#include <cmath>

#include "base/input.h"
#include "platform/input.h"
#include "scenario/cross_fade_screen.h"
#include "scenario/gallery_state.h"
#include "scenario/game_mode.h"
#include "scenario/scene_compose.h"
#include "scenario/scene_images.h"
#include "scenario/seen_flags.h"
#include "scenario/system_screens.h"
#include "sound/system_sound.h"

namespace {

constexpr DibRect kFullScreen = {0, 0, 799, 599};
constexpr int32_t kScrollEnd = 256;

// Back to the thumbnails, fading to the screen the thumbnail was picked from.
int BackToThumbnails() {
  const DibSurface* back = gBackScreen ? gBackScreen : &gBaseBackScreen;
  if (!CrossFadeScreen(32, back)) return 0;
  gGallery.state = kGalleryCgPick;
  return 1;
}

bool AdvancePressed() {
  return gMouse.leftReleased || (KeyIsPressed(kVkReturn) && !KeyIsDown(kVkMenu)) || KeyIsDown(kVkControl);
}

// The next seen variation, or the thumbnails when none is left.
int NextVariation() {
  if (GalleryNextSeenCg()) {
    gGallery.state = kGalleryCgShow;
    return 1;
  }
  return BackToThumbnails();
}

int ShowCg() {
  GalleryPageState& v = gGallery.cgView;
  if (!gCgSeenFlags[v.cg] && !GalleryNextSeenCg()) return BackToThumbnails();
  if (!CgLoadToSurface(&gNextScreen, gCgNameTable[v.cg])) return BackToThumbnails();
  if (!CrossFadeScreen(32)) return 0;
  gGallery.state = kGalleryCgView;
  return 1;
}

int Viewing() {
  if (AdvancePressed()) {
    SoundDecisionPlay();
    const GalleryScroll& scroll = gCgScrollTable[gGallery.cgView.cg];
    if (scroll.name[0] && CgLoadToSurface(&gGalleryViewer, scroll.name)) {
      int more = 0;
      GalleryScrollStep(1, &more);
      gGallery.state = kGalleryCgScroll;
      return 1;
    }
    return NextVariation();
  }
  if (CheckCancel()) {
    SoundCancelPlay();
    return BackToThumbnails();
  }
  return 1;
}

}  // namespace

int GalleryScrollStep(int start, int* more) {
  if (start) {
    gGallery.scrollProgress = 0;
    *more = 1;
    return 1;
  }
  if (gGallery.scrollProgress >= kScrollEnd) {
    *more = 0;
    return PlacePicture(&gWorkScreen, &gGalleryViewer);
  }
  gGallery.scrollProgress += KeyIsDown(kVkControl) ? 8 : 4;
  // Eases from 1 down to 0: the picture comes in fast and settles slowly.
  double t = std::cos(gGallery.scrollProgress * 0.00613662109375 + 1.570975) + 1.0;
  int32_t cgX = 0, cgY = 0, picX = 0, picY = 0;
  switch (gCgScrollTable[gGallery.cgView.cg].direction) {
    case 0: { int32_t d = (int32_t)(t * 599); cgY = 599 - d; picY = -d; break; }
    case 1: { int32_t d = (int32_t)(t * -599); cgY = -599 - d; picY = -d; break; }
    case 2: { int32_t d = (int32_t)(t * 799); cgX = 799 - d; picX = -d; break; }
    default: { int32_t d = (int32_t)(t * -799); cgX = -799 - d; picX = -d; break; }
  }
  *more = 1;
  // A scroll picture of another size than the screen leaves part of it uncovered: black there.
  if (gGalleryViewer.width != gWorkScreen.width || gGalleryViewer.height != gWorkScreen.height)
    gWorkScreen.ClearDibSurface(1);
  // Either part may lie wholly off the screen at an end of the scroll; that is no failure.
  gWorkScreen.BlitDibSurface(&gNextScreen, cgX, cgY, kFullScreen);
  gWorkScreen.BlitDibSurface(&gGalleryViewer, picX, picY, kFullScreen);
  return 1;
}

int GalleryViewerStep() {
  switch (gGallery.state) {
    case kGalleryCgShow:
      return ShowCg();
    case kGalleryCgView:
      return Viewing();
    case kGalleryCgScroll: {
      int more = 1;
      if (!GalleryScrollStep(0, &more)) return 0;
      if (!more) gGallery.state = kGalleryCgScrolled;
      return 1;
    }
    case kGalleryCgScrolled:
      if (AdvancePressed()) {
        SoundDecisionPlay();
        return NextVariation();
      }
      return 1;
  }
  return 1;
}
