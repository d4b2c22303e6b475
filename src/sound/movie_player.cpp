#include "sound/movie_player.h"

#include <cstring>

#include "platform/clock.h"
#include "platform/movie.h"
#include "platform/window.h"
#include "sound/dx_sound.h"

uint32_t gMoviePlaying = 0;
uint32_t gMovieReleasing = 0;
uint32_t gMovieCompleted = 0;
uint32_t gMovieOwner = 0;
MovieStream* gMovieStream = nullptr;

namespace {

constexpr size_t kMoviePathMax = 260;

}  // namespace

// The decoder needs no set-up of its own; the step stays so the start-up chain keeps its shape.
int MovieInitial() { return 1; }

void MovieRelease() { MovieStop(); }

int MovieOpen(uint32_t window, const char* path, int32_t volume) {
  gMoviePlaying = 1;
  gMovieOwner = window;
  gMovieCompleted = 0;
  if (!path || strnlen(path, kMoviePathMax) >= kMoviePathMax || !MovieStreamOpen(path, &gMovieStream)) {
    MovieStop();
    return 0;
  }
  MovieStreamSetNotify(gMovieStream, kWmMovieNotify);
  // Without a sound device the movie plays without its sound track.
  if (gDirectSound &&
      (!MovieStreamAttachAudio(gMovieStream, gDirectSound) || !MovieStreamSetVolume(gMovieStream, volume))) {
    MovieStop();
    return 0;
  }
  if (!MovieStreamRun(gMovieStream)) {
    MovieStop();
    return 0;
  }
  WindowToForeground();
  MovieShowFrame();
  return 1;
}

void MovieStop() {
  if (!gMoviePlaying) return;
  gMovieReleasing = 1;
  MovieStreamStop(gMovieStream);
  MovieStreamSetNotify(gMovieStream, 0);
  MovieReleasePicture();
  MovieStreamClose(gMovieStream);
  gMovieStream = nullptr;
  gMovieOwner = 0;
  gMovieReleasing = 0;
  gMoviePlaying = 0;
}

void MovieNotify() {
  int32_t code;
  intptr_t p1, p2;
  while (MovieStreamGetEvent(gMovieStream, &code, &p1, &p2)) {
    if (code == kMovieEventComplete) {
      MovieStreamStop(gMovieStream);
      gMovieCompleted = 1;
    }
  }
}

int MovieReposition(uint32_t window) {
  if (!gMovieStream || !window || gMovieOwner != window) return 0;
  // The picture always covers the whole back buffer; drawing it again fits it to the new place.
  MovieDrawPicture();
  return 1;
}

int MoviePlayModal(uint32_t window, const char* path, int32_t volume, uint32_t* flag) {
  const int unskippable = *flag != 0;
  *flag = 0;
  if (!MovieOpen(window, path, volume)) return 0;
  MovieSkipCheck(1, unskippable);
  // A closed window ends the movie too (its shut-down stopped it), or the loop would wait forever.
  while (!gMovieCompleted && gMoviePlaying) {
    WindowPumpMessages();  // a quit ends this pass's draining
    if (!gMoviePlaying) break;
    if (MovieSkipCheck(0, unskippable)) {
      *flag = 1;
      break;
    }
    MovieShowFrame();
    SleepMs(10);
  }
  MovieStop();
  return 1;
}
