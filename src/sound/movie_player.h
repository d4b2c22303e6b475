// The movie player: one movie at a time over the game window, played modally on the window's thread
// (it pumps the window's messages itself and polls every 10 ms) until it ends or the player skips
// it. Its pictures are drawn through the 3D device over the whole window.
#pragma once
#include <cstdint>

struct MovieStream;

// The window message by which the movie reports its events (MovieNotify handles it).
constexpr uint32_t kWmMovieNotify = 0x0500;

extern uint32_t gMoviePlaying;    // 1 while a movie is open; a full-screen request waits meanwhile
extern uint32_t gMovieReleasing;  // 1 while MovieStop lets the movie go: the window answers nothing
extern uint32_t gMovieCompleted;  // set by the completion event
extern uint32_t gMovieOwner;      // the window the movie plays in (0 when none)
extern MovieStream* gMovieStream;

// Start-up: the movie player's part of the system. 1/0.
int MovieInitial();
// Window destruction: any movie stopped.
void MovieRelease();

// Opens and starts the movie file in the window at volume (hundredths of a decibel, -10000..0).
// Any failure stops what was made and returns 0.
int MovieOpen(uint32_t window, const char* path, int32_t volume);
// Stops and releases the movie (nothing when none is open).
void MovieStop();
// Plays the movie to its end. flag in: nonzero = it cannot be skipped; flag out: 1 when the player
// skipped it. 0 when it could not be opened.
int MoviePlayModal(uint32_t window, const char* path, int32_t volume, uint32_t* flag);
// With init, records the skip inputs' states and gives 0; otherwise 1 when playback must end now.
int MovieSkipCheck(int init, int unskippable);
// The movie's notification message: takes its events; completion stops it.
void MovieNotify();
// The window moved: an open movie in that window is fitted to the client area again. 1 when it was.
int MovieReposition(uint32_t window);

// One pass of the modal loop's picture work: decodes up to the clock and shows a new picture.
int MovieShowFrame();
// Draws the newest picture over the whole back buffer and presents it. 1/0.
int MovieDrawPicture();
// Frees the picture's texture.
void MovieReleasePicture();

// The "MOVIE" command: the music faded out, the full screen blanked, the movie "<name>" played,
// and the music started again. flag as for MoviePlayModal.
void MoviePlay(const char* name, uint32_t* flag);
