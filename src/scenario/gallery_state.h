// The gallery's state shared by its CG view, scene view, picture viewer and music room, and the
// steps the views are built from.
#pragma once
#include <cstdint>

#include "graphics/gdi/button_group.h"
#include "scenario/gallery_tables.h"

// View states; the tens name the view (0 CG, 10 scene, 20 music), 100 leaves for the title.
enum GalleryViewState : int32_t {
  kGalleryCgOpen = 0,
  kGalleryCgPick = 1,
  kGalleryCgShow = 2,
  kGalleryCgView = 3,
  kGalleryCgScroll = 4,
  kGalleryCgScrolled = 5,
  kGallerySceneOpen = 10,
  kGalleryScenePick = 11,
  kGalleryMusicOpen = 20,
  kGalleryMusicRun = 21,
  kGalleryLeave = 100,
};

// The CG and scene views' buttons, in group order.
enum GalleryButton : int32_t {
  kGalleryPageFirst = 0,     // five page names
  kGalleryBankPrev = 5,
  kGalleryBankNext = 6,
  kGalleryThumbFirst = 7,    // nine thumbnails
  kGallerySubPrev = 16,
  kGallerySubNext = 17,
  kGalleryBack = 18,
  kGalleryTabA = 19,         // CG view: scene tab; scene view: music tab
  kGalleryTabB = 20,         // CG view: music tab; scene view: CG tab
  kGalleryBankDigit = 21,
  kGallerySubDigit = 22,
  kGalleryButtonCount = 23,
};

// The music room's buttons, in group order.
enum MusicButton : int32_t {
  kMusicTrackFirst = 0,  // twenty tracks
  kMusicPlay = 20,
  kMusicStop = 21,
  kMusicPrev = 22,
  kMusicNext = 23,
  kMusicRepeat = 24,
  kMusicAll = 25,
  kMusicPagePrev = 26,
  kMusicPageNext = 27,
  kMusicBack = 28,
  kMusicCgTab = 29,
  kMusicSceneTab = 30,
  kMusicPageDigit = 31,
  kMusicNowPlaying = 32,
  kMusicButtonCount = 33,
};

// Play modes, and the two steps MusicRoomUpdate also takes.
enum MusicMode : int32_t {
  kMusicNone = -1,  // only the page and track steps
  kMusicStopped = 0,
  kMusicPlayOne = 1,
  kMusicStepPrev = 2,
  kMusicStepNext = 3,
  kMusicRepeatOne = 4,
  kMusicPlayAll = 5,
};

// What the CG view and the scene view each keep.
struct GalleryPageState {
  int32_t bank;                          // 0 or 1: which five page names are shown
  int32_t page;                          // 0..9
  int32_t subPage[kGalleryPageCount];    // 0..8 per page
  int32_t thumbnail;                     // page x 81 + sub-page x 9 + k
  int32_t cg;                            // the CG being viewed
};

struct GalleryState {
  int32_t state;     // GalleryViewState
  int32_t reopen;    // the view to open on the next entry (0, 10 or 20)
  GalleryPageState cgView, sceneView;
  int32_t playMode;  // MusicMode 0, 1, 4 or 5
  int32_t musicPage;
  int32_t track;
  int32_t trackCount;
  // The scroll of a viewed CG.
  int32_t scrollProgress;
};

extern GalleryState gGallery;
extern uint32_t gGalleryUnlocked[kGalleryEntryCount];  // per thumbnail
extern ButtonGroup gGalleryGroup;
extern ButtonRecord gGalleryButtons[kGalleryButtonCount];
extern ButtonGroup gMusicGroup;
extern ButtonRecord gMusicButtons[kMusicButtonCount];
extern DibSurface gGraphBack, gSceneBack, gGalleryPart, gGalleryThumbs, gGalleryViewer;
extern DibSurface gMusicBack, gMusicPart, gMusicItem, gMusicAll;

// One button of a view at (x, y), w x h, from source with its four looks at (x0 + k dx, y0 + k dy);
// no neighbours.
void GallerySetButton(ButtonRecord& b, int32_t x, int32_t y, int32_t w, int32_t h, DibSurface* source, int32_t x0,
                      int32_t dx, int32_t y0, int32_t dy);
// Up and down run through buttons 0..last as one ring.
void GalleryButtonRing(ButtonRecord* buttons, int32_t last);
// The end (exclusive) of thumbnail t's group: the next thumbnail's first CG, else its page's end.
int32_t GalleryGroupEnd(int32_t t);
// unlocked[t] = any CG of t's group seen.
void GalleryUnlockRefresh();
// From the CG after the current one, within the group and while names last: the first seen CG
// becomes current (1); else the current CG stays where the search stopped (0).
int GalleryNextSeenCg();
// start: the scroll begins. Otherwise one frame of the scroll picture pushing the CG out; *more is
// 0 once the picture stands alone. 0 when a blit fails.
int GalleryScrollStep(int start, int* more);
// The buttons of the CG view (scene 0) or the scene view (scene 1), bound to the group.
void GalleryViewButtonsInit(int scene);
// The page's buttons after cause: -1 opening, 0..4 a page name, 5/6 the bank, 16/17 the sub-page.
// 0 when the page's thumbnail sheet cannot be loaded.
int GalleryCgPage(int scene, int32_t cause);
// The view's buttons and the frames over its thumbnails, drawn on target.
int GalleryViewDraw(int scene, DibSurface* target);
// The CG and scene views' frame for states 0/1 and 10/11.
int GalleryPageViewStep(int scene);
// States 2 to 5: one viewed CG with its variations and scroll picture.
int GalleryViewerStep();
// The music room: states 20 and 21.
int MusicRoomStep();
// The music room's buttons, bound to the group.
void MusicButtonsInit();
// mode: a MusicMode (kMusicNone for only the steps); then pages and tracks step and the track
// buttons are refreshed on target.
void MusicRoomUpdate(DibSurface* target, int32_t pageDelta, int32_t trackDelta, int32_t mode);
// The track moves by delta, wrapping, until its name is not empty; nothing for 0.
void MusicTrackStep(int32_t delta);
