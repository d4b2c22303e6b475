// The CG view and the scene view: five page names in two banks, nine thumbnails per sub-page, the
// tabs to the other views and the back button.
#include <cstdio>

#include "scenario/cross_fade_screen.h"
#include "scenario/gallery_state.h"
#include "scenario/game_mode.h"
#include "scenario/scene_replay_mode.h"
#include "scenario/seen_flags.h"
#include "scenario/system_screens.h"
#include "sound/sound_play.h"
#include "sound/system_sound.h"

namespace {

constexpr int32_t kThumbW = 112, kThumbH = 84;
constexpr int32_t kThumbX[3] = {344, 472, 600}, kThumbY[3] = {128, 240, 352};
// The frames over the thumbnails in "GalleryPart"; hover moves the unlocked one down a row, a press
// another.
constexpr DibRect kUnlockedFrame = {1000, 0, 1111, 83};
constexpr DibRect kLockedFrame = {1112, 0, 1223, 83};
constexpr int32_t kFrameRowStep = 88;
constexpr int32_t kLastRingButton = kGalleryTabB;  // up and down run through 0..20

GalleryPageState& View(int scene) { return scene ? gGallery.sceneView : gGallery.cgView; }

// Whether thumbnail t of the view has an entry at all.
bool HasEntry(int scene, int32_t t) { return scene ? gSceneNameTable[t][0] != 0 : gGalleryGroupTable[t] != -1; }
// A scene has a seen flag of its own; a CG thumbnail uses the group result that
// GalleryUnlockRefresh worked out when the view opened.
bool IsOpen(int scene, int32_t t) { return scene ? gSceneSeenFlags[t] != 0 : gGalleryUnlocked[t] != 0; }

int32_t FirstThumbnail(const GalleryPageState& v) {
  // Page 2 with sub-page 3 starts at 162 + 27 = 189.
  return v.page * kGalleryPageSize + v.subPage[v.page] * kGallerySubPageSize;
}

// Both ends are included. Needed after a button's source offset changes, so that it is drawn
// again.
void MarkDirty(int32_t first, int32_t last) {
  for (int32_t i = first; i <= last; ++i) gGalleryButtons[i].dirty = 1;
}

void StepSubPage(int scene, int32_t delta) {
  GalleryPageState& v = View(scene);
  int32_t& sub = v.subPage[v.page];
  // Adding 9 before the remainder turns a step back from 0 into 8. A sub-page counts as filled
  // when its first thumbnail has an entry, and empty ones are skipped. Nine tries lead back to the
  // starting sub-page, so the loop also ends on a page without entries.
  for (int tries = 0; tries < kGallerySubPageSize; ++tries) {
    sub = (sub + delta + kGallerySubPageSize) % kGallerySubPageSize;
    if (HasEntry(scene, v.page * kGalleryPageSize + sub * kGallerySubPageSize)) break;
  }
}

const DibSurface* ViewBack(int scene) { return scene ? &gSceneBack : &gGraphBack; }

// The opening of a view: its images, the group and the first picture faded in.
int OpenView(int scene) {
  SoundBgmPlay("QK_MAIN", 1, 0);
  DibSurface* back = scene ? &gSceneBack : &gGraphBack;
  // The images stay loaded between openings, so only an empty surface is loaded.
  if (back->IsEmpty() && !LoadSystemImage(back, scene ? "SceneBack" : "GraphBack")) return 0;
  if (gGalleryPart.IsEmpty() && !LoadSystemImage(&gGalleryPart, "GalleryPart")) return 0;
  if (!scene && gGalleryViewer.IsEmpty() && !gGalleryViewer.CopyDibSurface(&gGraphBack)) return 0;
  if (!gNextScreen.CopyDibSurface(back)) return 0;
  // The order matters: GalleryCgPage reads the unlock flags and sets disabled and hidden states on
  // the group, so the flags must be fresh and the buttons bound first. Binding also resets the
  // button records, which is why the page is then set up with cause -1.
  GalleryUnlockRefresh();
  GalleryViewButtonsInit(scene);
  if (!GalleryCgPage(scene, -1) || !GalleryViewDraw(scene, &gNextScreen) || !CrossFadeScreen(32)) return 0;
  SoundSystemVoicePlay(scene ? 9 : 8);
  // Set last, so the view is picked from only after its images loaded and the fade succeeded.
  gGallery.state = scene ? kGalleryScenePick : kGalleryCgPick;
  return 1;
}

void Leave(int32_t view) {
  // Kept so that the next entry through GalleryMode opens this view again.
  gGallery.reopen = view;
  gGallery.state = kGalleryLeave;
}

// A decided thumbnail: the CG view opens the picture viewer, the scene view replays the scene.
int OpenThumbnail(int scene, int32_t button) {
  GalleryPageState& v = View(scene);
  // Turns the button into an index over the whole table: on page 1, sub-page 2, button 10 is 81 +
  // 18 + 3 = 102.
  v.thumbnail = FirstThumbnail(v) + (button - kGalleryThumbFirst);
  if (scene) {
    // Set before the replay starts, so that entering the gallery again opens the scene view.
    gGallery.reopen = kGallerySceneOpen;
    return SceneReplayMode(1, gSceneNameTable[v.thumbnail]);
  }
  // Viewing starts at the group's first CG, whether or not that one has been seen.
  v.cg = gGalleryGroupTable[v.thumbnail];
  DibSurface* back = gBackScreen ? gBackScreen : &gBaseBackScreen;
  if (!back->CopyDibSurface(&gWorkScreen)) return 0;
  gGallery.state = kGalleryCgShow;
  return 1;
}

int PickStep(int scene) {
  GalleryPageState& v = View(scene);
  ButtonGroupUpdate(&gGalleryGroup);
  // Cancel is handled before any decision, so it wins when both come in one frame.
  if (ButtonGroupCheckCancel(&gGalleryGroup, kGalleryBack)) {
    Leave(scene ? kGallerySceneOpen : kGalleryCgOpen);
    return 1;
  }
  if (gGalleryGroup.result == kButtonDecided) {
    int32_t b = gGalleryGroup.decided;
    if (b >= kGalleryPageFirst && b < kGalleryBankPrev) {
      // Button 2 in bank 1 is page 7.
      v.page = b + 5 * v.bank;
      if (!GalleryCgPage(scene, b)) return 0;
    } else if (b == kGalleryBankPrev || b == kGalleryBankNext) {
      // With two banks both arrows do the same. The page on show does not change, only the five
      // names offered.
      v.bank ^= 1;
      if (!GalleryCgPage(scene, b)) return 0;
    } else if (b >= kGalleryThumbFirst && b < kGallerySubPrev) {
      return OpenThumbnail(scene, b);
    } else if (b == kGallerySubPrev || b == kGallerySubNext) {
      StepSubPage(scene, b == kGallerySubPrev ? -1 : 1);
      if (!GalleryCgPage(scene, b)) return 0;
    } else if (b == kGalleryTabA) {
      // Only the state changes here; the other view's opening step runs on the next frame, so
      // nothing more is drawn for this one.
      gGallery.state = scene ? kGalleryMusicOpen : kGallerySceneOpen;
      return 1;
    } else if (b == kGalleryTabB) {
      gGallery.state = scene ? kGalleryCgOpen : kGalleryMusicOpen;
      return 1;
    }
  }
  return GalleryViewDraw(scene, &gWorkScreen);
}

}  // namespace

void GalleryViewButtonsInit(int scene) {
  ButtonRecord* b = gGalleryButtons;
  for (int32_t i = 0; i < 5; ++i)
    GallerySetButton(b[kGalleryPageFirst + i], 40, 152 + 64 * i, 256, 48, &gGalleryPart, 0, 256, 320 + 48 * i, 0);
  const int32_t arrowX[4] = {95, 199, 456, 560}, arrowY[4] = {498, 498, 464, 464};
  const int32_t arrowIndex[4] = {kGalleryBankPrev, kGalleryBankNext, kGallerySubPrev, kGallerySubNext};
  for (int k = 0; k < 4; ++k)
    GallerySetButton(b[arrowIndex[k]], arrowX[k], arrowY[k], 40, 24, &gGalleryPart, 0, 40, k % 2 ? 152 : 128, 0);
  // Three columns by three rows: k = 5 lies at x 600, y 240. The four looks are the same picture,
  // since hover and press are shown by the frame drawn on top.
  for (int32_t k = 0; k < kGallerySubPageSize; ++k)
    GallerySetButton(b[kGalleryThumbFirst + k], kThumbX[k % 3], kThumbY[k / 3], kThumbW, kThumbH, &gGalleryThumbs,
                     kThumbW * k, 0, 0, 0);
  GallerySetButton(b[kGalleryBack], 651, 568, 112, 32, &gGalleryPart, 0, 0, 0, 32);
  // The tab pictures lie at x 112 for CG, 224 for scene and 336 for music, so each view shows the
  // two that lead away from it.
  GallerySetButton(b[kGalleryTabA], 496, 4, 112, 32, &gGalleryPart, scene ? 336 : 224, 0, 0, 32);
  GallerySetButton(b[kGalleryTabB], 657, 4, 112, 32, &gGalleryPart, scene ? 112 : 336, 0, 0, 32);
  GallerySetButton(b[kGalleryBankDigit], 160, 497, 16, 24, &gGalleryPart, 160, 0, 128, 0);
  GallerySetButton(b[kGallerySubDigit], 521, 463, 16, 24, &gGalleryPart, 160, 0, 128, 0);
  GalleryButtonRing(gGalleryButtons, kLastRingButton);
  ButtonGroupInit(&gGalleryGroup, gGalleryButtons, kGalleryButtonCount, 0, 0);
  // The two digits only display a number, so they are disabled and also left out of the up and
  // down ring.
  ButtonGroupSetDisabled(&gGalleryGroup, kGalleryBankDigit, 1);
  ButtonGroupSetDisabled(&gGalleryGroup, kGallerySubDigit, 1);
}

int GalleryCgPage(int scene, int32_t cause) {
  GalleryPageState& v = View(scene);
  // The cause limits the work: a bank change leaves the thumbnails' source alone, and a sub-page
  // change keeps the sheet already loaded.
  const bool opening = cause == -1;
  const bool pageChange = cause >= kGalleryPageFirst && cause < kGalleryBankPrev;
  const bool bankChange = cause == kGalleryBankPrev || cause == kGalleryBankNext;
  const bool subChange = cause == kGallerySubPrev || cause == kGallerySubNext;
  if (opening || pageChange) {
    char name[32];
    std::snprintf(name, sizeof name, scene ? "SceneThumbnail%02d" : "GraphThumbnail%02d", (int)v.page);
    if (!LoadSystemImage(&gGalleryThumbs, name)) return 0;
    // The tenth thumbnail is the first of the second sub-page; without an entry there the page has
    // a single sub-page and both arrows are disabled.
    bool single = !HasEntry(scene, v.page * kGalleryPageSize + kGallerySubPageSize);
    ButtonGroupSetDisabled(&gGalleryGroup, kGallerySubPrev, single);
    ButtonGroupSetDisabled(&gGalleryGroup, kGallerySubNext, single);
  }
  if (opening || bankChange) {
    // Five names of 48 rows make 240, so bank 1 takes its names from just below those of bank 0.
    for (int32_t i = kGalleryPageFirst; i < kGalleryBankPrev; ++i) gGalleryButtons[i].offsetY = 240 * v.bank;
    gGalleryButtons[kGalleryBankDigit].offsetX = 16 * v.bank;
    MarkDirty(kGalleryPageFirst, kGalleryBankPrev - 1);
    MarkDirty(kGalleryBankDigit, kGalleryBankDigit);
  }
  if (opening || pageChange || subChange) {
    // The sheet has one row of nine thumbnails per sub-page; sub-page 3 starts at row 3 x 84 =
    // 252.
    for (int32_t i = kGalleryThumbFirst; i < kGallerySubPrev; ++i)
      gGalleryButtons[i].offsetY = kThumbH * v.subPage[v.page];
    gGalleryButtons[kGallerySubDigit].offsetX = 16 * v.subPage[v.page];
    MarkDirty(kGalleryThumbFirst, kGallerySubPrev - 1);
    MarkDirty(kGallerySubDigit, kGallerySubDigit);
  }
  // Done for every cause, since it depends on both bank and page. The name of the page on show
  // cannot be chosen again: page 7 disables button 2, and only while bank 1 is shown.
  for (int32_t i = kGalleryPageFirst; i < kGalleryBankPrev; ++i)
    ButtonGroupSetDisabled(&gGalleryGroup, i, i + 5 * v.bank == v.page);
  int32_t first = FirstThumbnail(v);
  for (int32_t k = 0; k < kGallerySubPageSize; ++k) {
    int32_t t = first + k;
    // Hidden means the slot has no entry; disabled means it has one that is still locked.
    // GalleryViewDraw gives the first no frame and the second the locked frame.
    ButtonGroupSetHidden(&gGalleryGroup, kGalleryThumbFirst + k, !HasEntry(scene, t));
    ButtonGroupSetDisabled(&gGalleryGroup, kGalleryThumbFirst + k, !IsOpen(scene, t));
  }
  return 1;
}

int GalleryViewDraw(int scene, DibSurface* target) {
  // The frames lie over the thumbnails, so the thumbnails are drawn afresh with them every time.
  MarkDirty(kGalleryThumbFirst, kGallerySubPrev - 1);
  if (!ButtonGroupDraw(&gGalleryGroup, target, ViewBack(scene), nullptr)) return 0;
  for (int32_t i = kGalleryThumbFirst; i < kGallerySubPrev; ++i) {
    const ButtonRecord& b = gGalleryButtons[i];
    if (b.hidden) continue;
    DibRect frame = b.disabled ? kLockedFrame : kUnlockedFrame;
    // An unlocked frame is taken 88 rows down while hovered and 176 while also pressed; a press
    // without hover counts for nothing. A locked frame stays in its first row.
    int32_t down = b.disabled ? 0 : kFrameRowStep * ((b.hovered ? 1 : 0) + (b.hovered && b.pressed ? 1 : 0));
    frame.top += down, frame.bottom += down;
    if (!target->BlitDibSurfaceKey(&gGalleryPart, b.x, b.y, frame)) return 0;
  }
  return 1;
}

int GalleryPageViewStep(int scene) {
  // The opening state lasts for one successful call, because OpenView moves on to the picking
  // state.
  if (gGallery.state == (scene ? kGallerySceneOpen : kGalleryCgOpen)) return OpenView(scene);
  return PickStep(scene);
}
