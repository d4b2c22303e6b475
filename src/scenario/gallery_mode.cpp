/*
 * Holds the state, buttons and surfaces that the gallery's views share, and passes each frame to
 * the view that gGallery.state names. Entering takes the state from gGallery.reopen; after that
 * the views change it themselves, until kGalleryLeave hands over to the title. Whether a thumbnail
 * is open is worked out from the CG seen flags over the group of CGs it stands for.
 */
#include "scenario/gallery_mode.h"

#include "scenario/gallery_state.h"
#include "scenario/game_mode.h"
#include "scenario/seen_flags.h"
#include "scenario/title_mode.h"

GalleryState gGallery;
uint32_t gGalleryUnlocked[kGalleryEntryCount];
ButtonGroup gGalleryGroup;
ButtonRecord gGalleryButtons[kGalleryButtonCount];
ButtonGroup gMusicGroup;
ButtonRecord gMusicButtons[kMusicButtonCount];
DibSurface gGraphBack, gSceneBack, gGalleryPart, gGalleryThumbs, gGalleryViewer;
DibSurface gMusicBack, gMusicPart, gMusicItem, gMusicAll;

void GallerySetButton(ButtonRecord& b, int32_t x, int32_t y, int32_t w, int32_t h, DibSurface* source, int32_t x0,
                      int32_t dx, int32_t y0, int32_t dy) {
  b = {};
  b.x = x, b.y = y, b.w = w, b.h = h;
  b.source = source;
  for (int k = 0; k < 4; ++k) b.look[k][0] = x0 + k * dx, b.look[k][1] = y0 + k * dy;
  for (int32_t& n : b.neighbour) n = -1;
}

void GalleryButtonRing(ButtonRecord* buttons, int32_t last) {
  for (int32_t i = 0; i <= last; ++i) {
    buttons[i].neighbour[kButtonUp] = i == 0 ? last : i - 1;
    buttons[i].neighbour[kButtonDown] = i == last ? 0 : i + 1;
  }
}

int32_t GalleryGroupEnd(int32_t t) {
  // For t = 809 this reads the spare entry past the last page, which stays -1. The last thumbnail
  // of page 0 ends at 81 even if fewer CGs are registered, so callers also stop at the first empty
  // name.
  int32_t next = gGalleryGroupTable[t + 1];
  return next != -1 ? next : (t / kGalleryPageSize + 1) * kGalleryPageSize;
}

void GalleryUnlockRefresh() {
  for (int32_t t = 0; t < kGalleryEntryCount; ++t) {
    gGalleryUnlocked[t] = 0;
    int32_t first = gGalleryGroupTable[t];
    if (first < 0) continue;
    int32_t end = GalleryGroupEnd(t);
    for (int32_t c = first; c < end && c < kGalleryEntryCount && gCgNameTable[c][0]; ++c)
      gGalleryUnlocked[t] |= gCgSeenFlags[c];
  }
}

int GalleryNextSeenCg() {
  int32_t end = GalleryGroupEnd(gGallery.cgView.thumbnail);
  int32_t c = gGallery.cgView.cg + 1;
  for (; c < end && c < kGalleryEntryCount && gCgNameTable[c][0]; ++c) {
    // An unseen CG is stepped over and does not end the search.
    if (gCgSeenFlags[c]) {
      gGallery.cgView.cg = c;
      return 1;
    }
  }
  gGallery.cgView.cg = c;
  return 0;
}

int GalleryMode(int init) {
  if (init) {
    // The state is set only if the mode change is accepted; a refusal still returns 1, so the
    // program goes on.
    if (SetGameMode(kModeGallery)) {
      gGallery.state = gGallery.reopen;
      EnableSystemMenuKeepSkip(1);
    }
    return 1;
  }
  switch (gGallery.state) {
    case kGalleryCgOpen:
    case kGalleryCgPick:
      return GalleryPageViewStep(0);
    case kGallerySceneOpen:
    case kGalleryScenePick:
      return GalleryPageViewStep(1);
    case kGalleryMusicOpen:
    case kGalleryMusicRun:
      return MusicRoomStep();
    case kGalleryLeave:
      EnableSystemMenuKeepSkip(1);
      return TitleMode(1);
    default:
      // The viewer's states, 2 to 5, arrive here.
      return GalleryViewerStep();
  }
}
