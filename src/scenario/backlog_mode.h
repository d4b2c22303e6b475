// The backlog screen (game mode 9): the last messages of the scene over its darkened picture, six
// rows at a time, paged by the scroll buttons and the wheel; deciding a row replays its voice.
#pragma once
#include <cstdint>

#include "graphics/gdi/button_group.h"

// The buttons, in group order: six scroll buttons, six message rows and the scroll bar's frame.
enum BacklogButton : int32_t {
  kBacklogScrollFirst = 0,  // -100, -6, -1, +1, +6, +100 entries
  kBacklogRowFirst = 6,
  kBacklogFrame = 12,
  kBacklogButtonCount = 13,
};

constexpr int32_t kBacklogRows = 6;

// Which part of the ring the rows show. Positions are ring indices 0..99; the bottom row shows the
// entry at `current`.
struct BacklogView {
  int32_t count;    // entries in the ring when the screen opened
  int32_t newest;   // the newest entry
  int32_t lowest;   // the lowest bottom position (the oldest page)
  int32_t current;  // the bottom position now
};

extern int32_t gBacklogState;  // 0 opening, 1 running
extern BacklogView gBacklogView;
extern ButtonGroup gBacklogGroup;
extern ButtonRecord gBacklogButtons[kBacklogButtonCount];
extern DibSurface gReadBackPart;   // "ReadBackPart"
extern DibSurface gBacklogScreen;  // 32 bits, screen size: the darkened scene the buttons lie on

// init 1 enters the mode and returns 1; init 0 runs one frame. 0 ends the program (a missing image
// or a failed draw).
int BacklogMode(int init);

// Takes the ring's count and write index as the screen opens, at its newest page.
void BacklogViewOpen(int32_t count, uint32_t writeIndex);
// The ring index of the entry a row 0..5 shows.
int32_t BacklogEntryIndex(int32_t row);
// Moves the bottom position |delta| entries towards older (negative) or newer entries, stopping at
// the oldest page or the newest entry.
void BacklogMove(int32_t delta);
// BacklogMove, then the rows' and scroll buttons' looks for the new position. Returns 1.
int BacklogScroll(int32_t delta);
// Draws the dirty buttons over gBacklogScreen, the rows with their speaker and message; 0 when a
// blit fails.
int BacklogDraw(DibSurface* target);
