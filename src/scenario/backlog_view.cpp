// Which entries of the ring the backlog's rows show, and the looks of its rows and scroll buttons.
#include "scenario/backlog_mode.h"
#include "scenario/script_scene.h"

BacklogView gBacklogView;

namespace {

// Corrects by one ring length only, so the index may be off by less than one full turn either way.
int32_t Wrap(int32_t index) {
  if (index < 0) return index + kBacklogSize;
  if (index >= kBacklogSize) return index - kBacklogSize;
  return index;
}

bool FitsOnePage() { return gBacklogView.count <= kBacklogRows; }

}  // namespace

void BacklogViewOpen(int32_t count, uint32_t writeIndex) {
  BacklogView& v = gBacklogView;
  v.count = count;
  // With six entries or fewer, row and ring index are the same, and BacklogEntryIndex ignores the
  // position.
  if (FitsOnePage()) {
    v.newest = (int32_t)writeIndex - 1;
    v.lowest = v.current = 0;
    return;
  }
  v.newest = Wrap((int32_t)writeIndex - 1);
  // With a full ring of 100 and write index 10, newest is 9 and lowest is 15: the rows then show
  // 10 to 15, and 10 is the oldest entry.
  v.lowest = Wrap(v.newest - count + kBacklogRows);
  v.current = v.newest;
}

int32_t BacklogEntryIndex(int32_t row) {
  if (FitsOnePage()) return row;
  // With current at 2 in a ring of 100, the top row shows entry 97 and the bottom row entry 2.
  return Wrap(row + gBacklogView.current - (kBacklogRows - 1));
}

void BacklogMove(int32_t delta) {
  BacklogView& v = gBacklogView;
  // Goes one entry at a time because positions wrap: only equality finds the end, and a jump of
  // 100 could pass over it.
  for (int32_t steps = delta < 0 ? -delta : delta; steps > 0; --steps) {
    if (delta < 0) {
      if (v.current == v.lowest) return;
      v.current = Wrap(v.current - 1);
    } else {
      if (v.current == v.newest) return;
      v.current = Wrap(v.current + 1);
    }
  }
}

int BacklogScroll(int32_t delta) {
  BacklogMove(delta);
  ButtonGroup* g = &gBacklogGroup;
  const int32_t shown = FitsOnePage() ? gBacklogView.count : kBacklogRows;
  for (int32_t row = 0; row < kBacklogRows; ++row) {
    const int32_t button = kBacklogRowFirst + row;
    // Rows past the last entry are hidden and skipped, so no voice is looked up for them.
    if (row >= shown) {
      ButtonGroupSetHidden(g, button, 1);
      continue;
    }
    ButtonGroupSetHidden(g, button, 0);
    // The row now shows another entry, so its text needs redrawing even if its button looks the
    // same.
    gBacklogButtons[button].dirty = 1;
    // A row without a voice has nothing to replay.
    ButtonGroupSetDisabled(g, button, gScriptScene.backlogVoice[BacklogEntryIndex(row)][0] == 0);
  }
  const bool oldest = FitsOnePage() || gBacklogView.current == gBacklogView.lowest;
  const bool newest = FitsOnePage() || gBacklogView.current == gBacklogView.newest;
  for (int32_t i = 0; i < 3; ++i) {
    ButtonGroupSetDisabled(g, kBacklogScrollFirst + i, oldest);
    ButtonGroupSetDisabled(g, kBacklogScrollFirst + 3 + i, newest);
  }
  if (g->keyboardMode && g->cursor >= 0 && g->cursor < g->count) gBacklogButtons[g->cursor].dirty = 1;
  return 1;
}
