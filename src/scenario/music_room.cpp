// The gallery's music room: twenty tracks a page over nine pages, played one at a time, repeated
// or all in order.
#include "base/input.h"
#include "scenario/cross_fade_screen.h"
#include "scenario/gallery_state.h"
#include "scenario/system_screens.h"
#include "sound/sound_channel.h"
#include "sound/sound_play.h"
#include "sound/system_sound.h"

namespace {

constexpr int32_t kPlayButtonX[6] = {130, 186, 242, 298, 354, 409};
constexpr int32_t kLastRingButton = kMusicSceneTab;  // up and down run through 0..30

void PlayTrack() {
  SoundBgmStop(0);
  SoundBgmPlay(gMusicNameTable[gGallery.track], 0, 0);
}

bool MusicEnded() { return !SoundChannelIsPlaying(gBgmChannel); }

// The pictures stay loaded between visits, so only an empty surface is read again.
int LoadOnce(DibSurface* s, const char* name) { return !s->IsEmpty() || LoadSystemImage(s, name); }

int OpenRoom() {
  if (!LoadOnce(&gMusicBack, "MusicBack") || !LoadOnce(&gMusicPart, "MusicPart") ||
      !LoadOnce(&gMusicItem, "MusicItem") || !LoadOnce(&gMusicAll, "MusicAll"))
    return 0;
  // Counts the names up to the first empty one, so trackCount - 1 is the last track of that
  // unbroken run.
  gGallery.trackCount = 0;
  while (gGallery.trackCount < kMusicTrackCount && gMusicNameTable[gGallery.trackCount][0]) ++gGallery.trackCount;
  gGallery.playMode = kMusicStopped;
  gGallery.track = 0;
  gGallery.musicPage = 0;
  if (!gNextScreen.CopyDibSurface(&gMusicBack)) return 0;
  // The buttons must exist before MusicRoomUpdate, which sets their flags and offsets. Mode
  // kMusicNone then only refreshes the list and the page digit.
  MusicButtonsInit();
  MusicRoomUpdate(&gNextScreen, 0, 0, kMusicNone);
  // The page digit and the now-playing line are pictures in the button group, disabled so that
  // they cannot be chosen.
  ButtonGroupSetDisabled(&gMusicGroup, kMusicPageDigit, 1);
  ButtonGroupSetDisabled(&gMusicGroup, kMusicNowPlaying, 1);
  ButtonGroupSetHidden(&gMusicGroup, kMusicNowPlaying, 1);
  if (!ButtonGroupDraw(&gMusicGroup, &gNextScreen, &gMusicBack, nullptr)) return 0;
  SoundBgmStop(0);
  if (!CrossFadeScreen(32)) return 0;
  SoundSystemVoicePlay(10);
  gGallery.state = kGalleryMusicRun;
  return 1;
}

// Plays the tracks in order while the room's buttons are not updated. A release of either mouse
// button stops it, and the stopped mode sends the next MusicRoomStep back to RoomRunning.
int PlayingAll() {
  if (MusicEnded()) {
    MusicTrackStep(1);
    PlayTrack();
  }
  if (!gMouse.leftReleased && !gMouse.rightReleased) return 1;
  SoundCancelPlay();
  MusicRoomUpdate(&gWorkScreen, 0, 0, kMusicStopped);
  if (!gWorkScreen.CopyDibSurface(&gMusicBack)) return 0;
  // The background has just covered the whole work screen, so each button has to be drawn again.
  for (ButtonRecord& b : gMusicButtons) b.dirty = 1;
  return ButtonGroupDraw(&gMusicGroup, &gWorkScreen, &gMusicBack, nullptr);
}

int RoomRunning() {
  ButtonGroupUpdate(&gMusicGroup);
  if (ButtonGroupCheckCancel(&gMusicGroup, kMusicBack)) {
    SoundBgmStop(0);
    gGallery.reopen = kGalleryMusicOpen;
    gGallery.state = kGalleryLeave;
    return 1;
  }
  if (gMusicGroup.result == kButtonDecided) {
    int32_t b = gMusicGroup.decided;
    if (b >= kMusicTrackFirst && b < kMusicPlay) {
      // The button index serves directly as the place on the page, which needs the track buttons
      // to be numbered from 0: button 5 on page 2 is track 45.
      gGallery.track = b + kMusicPageSize * gGallery.musicPage;
      MusicRoomUpdate(&gWorkScreen, 0, 0, kMusicStopped);
    } else if (b >= kMusicPlay && b <= kMusicAll) {
      // The order must follow the button indexes from kMusicPlay to kMusicAll, since the button
      // picks its mode by position.
      const int32_t modes[6] = {kMusicPlayOne, kMusicStopped, kMusicStepPrev, kMusicStepNext, kMusicRepeatOne, kMusicPlayAll};
      MusicRoomUpdate(&gWorkScreen, 0, 0, modes[b - kMusicPlay]);
    } else if (b == kMusicPagePrev || b == kMusicPageNext) {
      MusicRoomUpdate(&gWorkScreen, b == kMusicPagePrev ? -1 : 1, 0, kMusicNone);
    } else if (b == kMusicCgTab) {
      gGallery.state = kGalleryCgOpen;
      return 1;
    } else if (b == kMusicSceneTab) {
      gGallery.state = kGallerySceneOpen;
      return 1;
    }
  }
  // A single track that has ended goes through the stopped mode, which enables its buttons again;
  // a repeated one just restarts.
  if (gGallery.playMode != kMusicStopped && MusicEnded()) {
    if (gGallery.playMode == kMusicPlayOne) MusicRoomUpdate(&gWorkScreen, 0, 0, kMusicStopped);
    else if (gGallery.playMode == kMusicRepeatOne) PlayTrack();
  }
  if (!ButtonGroupDraw(&gMusicGroup, &gWorkScreen, &gMusicBack, nullptr)) return 0;
  // Happens only in the step that chooses play-all, after the buttons so that the picture lies on
  // top. From the next step on PlayingAll runs instead and leaves it there.
  if (gGallery.playMode == kMusicPlayAll)
    return gWorkScreen.BlitDibSurfaceKey(&gMusicAll, 0, 0, {0, 0, gMusicAll.width - 1, gMusicAll.height - 1});
  return 1;
}

}  // namespace

void MusicButtonsInit() {
  // Two columns of ten rows: entry 13 stands at x 400, y 96 + 32 * 3 = 192, and takes its picture
  // from y 416.
  for (int32_t i = 0; i < kMusicPageSize; ++i)
    GallerySetButton(gMusicButtons[kMusicTrackFirst + i], i < 10 ? 96 : 400, 96 + 32 * (i % 10), 304, 32, &gMusicItem, 0,
              304, 32 * i, 0);
  for (int32_t k = 0; k < 6; ++k)
    GallerySetButton(gMusicButtons[kMusicPlay + k], kPlayButtonX[k], 440, 48, 40, &gMusicPart, 48 * k, 0, 0, 40);
  GallerySetButton(gMusicButtons[kMusicPagePrev], 520, 447, 40, 24, &gMusicPart, 0, 40, 288, 0);
  GallerySetButton(gMusicButtons[kMusicPageNext], 640, 447, 40, 24, &gMusicPart, 0, 40, 312, 0);
  GallerySetButton(gMusicButtons[kMusicBack], 650, 567, 112, 32, &gMusicPart, 224, 0, 160, 32);
  GallerySetButton(gMusicButtons[kMusicCgTab], 496, 3, 112, 32, &gMusicPart, 112, 0, 160, 32);
  GallerySetButton(gMusicButtons[kMusicSceneTab], 657, 3, 112, 32, &gMusicPart, 0, 0, 160, 32);
  GallerySetButton(gMusicButtons[kMusicPageDigit], 593, 447, 16, 24, &gMusicPart, 160, 0, 288, 0);
  GallerySetButton(gMusicButtons[kMusicNowPlaying], 164, 520, 304, 32, &gMusicItem, 0, 0, 0, 0);
  GalleryButtonRing(gMusicButtons, kLastRingButton);
  ButtonGroupInit(&gMusicGroup, gMusicButtons, kMusicButtonCount, 0, 0);
}

// Steps past empty names and wraps at both ends of the table: with 45 names in a row, a step on
// from track 44 runs through the empty rest and lands on 0. The check for no tracks keeps the loop
// from running forever on an empty table.
void MusicTrackStep(int32_t delta) {
  if (delta == 0 || gGallery.trackCount == 0) return;
  do {
    gGallery.track += delta;
    if (gGallery.track < 0) gGallery.track = kMusicTrackCount - 1;
    if (gGallery.track >= kMusicTrackCount) gGallery.track = 0;
  } while (!gMusicNameTable[gGallery.track][0]);
}

void MusicRoomUpdate(DibSurface* target, int32_t pageDelta, int32_t trackDelta, int32_t mode) {
  if (mode == kMusicStopped || mode == kMusicPlayOne || mode == kMusicRepeatOne || mode == kMusicPlayAll)
    gGallery.playMode = mode;
  bool play = mode == kMusicPlayOne || mode == kMusicRepeatOne || mode == kMusicPlayAll;
  if (mode == kMusicStopped) {
    SoundBgmStop(0);
    ButtonGroupSetDisabled(&gMusicGroup, kMusicPlay, 0);
    ButtonGroupSetDisabled(&gMusicGroup, kMusicRepeat, 0);
    ButtonGroupSetDisabled(&gMusicGroup, kMusicAll, 0);
    ButtonGroupSetHidden(&gMusicGroup, kMusicNowPlaying, 1);
  } else if (mode == kMusicStepPrev || mode == kMusicStepNext) {
    MusicTrackStep(mode == kMusicStepPrev ? -1 : 1);
    int32_t inPage = gGallery.track % kMusicPageSize;
    // The page follows the track only when the step enters another page, so a player browsing
    // elsewhere is not pulled back by every step. Going back from 40 gives 39, place 19, page 1.
    // Going back from 0 with 45 tracks gives 44, which is place 4, so the last track needs its own
    // test.
    bool crossed = mode == kMusicStepPrev ? (inPage == kMusicPageSize - 1 || gGallery.track == gGallery.trackCount - 1)
                                          : inPage == 0;
    if (crossed) gGallery.musicPage = gGallery.track / kMusicPageSize;
    // While stopped, a step only moves the selection; otherwise the new track starts in the
    // current play mode.
    play = gGallery.playMode != kMusicStopped;
  }
  if (play) {
    if (gGallery.playMode != kMusicPlayAll) {
      ButtonGroupSetDisabled(&gMusicGroup, kMusicPlay, 1);
      gMusicButtons[kMusicNowPlaying].offsetY = 32 * gGallery.track;
      gMusicButtons[kMusicNowPlaying].dirty = 1;
      ButtonGroupSetHidden(&gMusicGroup, kMusicNowPlaying, 0);
      ButtonGroupSetDisabled(&gMusicGroup, kMusicRepeat, gGallery.playMode == kMusicRepeatOne);
      ButtonGroupSetDisabled(&gMusicGroup, kMusicAll, 0);
    }
    PlayTrack();
  }
  if (pageDelta != 0) {
    // Skips pages whose first name is empty, and gives up after one full round. Adding the page
    // count keeps the index from going negative: from page 0 back is (0 - 1 + 9) % 9 = 8.
    for (int tries = 0; tries < kMusicPageCount; ++tries) {
      gGallery.musicPage = (gGallery.musicPage + pageDelta + kMusicPageCount) % kMusicPageCount;
      if (gMusicNameTable[gGallery.musicPage * kMusicPageSize][0]) break;
    }
  }
  MusicTrackStep(trackDelta);
  for (int32_t i = 0; i < kMusicPageSize; ++i) {
    int32_t t = gGallery.musicPage * kMusicPageSize + i;
    ButtonRecord& b = gMusicButtons[kMusicTrackFirst + i];
    // A page is twenty rows of 32 pixels, so track 45 (page 2, row 5) is read from 1280 + 160 = 32
    // * 45.
    b.offsetY = gGallery.musicPage * 640;
    b.dirty = 1;
    ButtonGroupSetDisabled(&gMusicGroup, i, t == gGallery.track);
    ButtonGroupSetHidden(&gMusicGroup, i, !gMusicNameTable[t][0]);
    // A hidden button is not drawn, so the background is put back over the row an earlier page
    // left there.
    if (b.hidden) ButtonGroupRestoreButton(&gMusicGroup, i, target, &gMusicBack);
  }
  gMusicButtons[kMusicPageDigit].offsetX = 16 * gGallery.musicPage;
  gMusicButtons[kMusicPageDigit].dirty = 1;
}

int MusicRoomStep() {
  if (gGallery.state == kGalleryMusicOpen) return OpenRoom();
  return gGallery.playMode == kMusicPlayAll ? PlayingAll() : RoomRunning();
}
