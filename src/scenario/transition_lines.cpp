/*
 * Draws whole lines by turning positions along one axis into an inclusive rectangle for the
 * screen's blit calls; CopyLines and FadeLine keep a line at its own place, while ShiftLines moves
 * a band to another.
 */
#include "scenario/transition_lines.h"

namespace {

// Cuts [from, to] to the rectangle along the axis; false when nothing is left.
bool ClipToRect(const TransitionLines& t, int32_t& from, int32_t& to) {
  if (from < t.Lo()) from = t.Lo();
  if (to > t.Hi()) to = t.Hi();
  return from <= to;
}

DibRect LineRect(const TransitionLines& t, int32_t from, int32_t to) {
  return t.columns ? DibRect{from, t.rect.top, to, t.rect.bottom}
                   : DibRect{t.rect.left, from, t.rect.right, to};
}

}  // namespace

void CopyLines(const TransitionLines& t, int32_t from, int32_t to) {
  if (!ClipToRect(t, from, to)) return;
  t.screen->BlitDibSurfaceRect(t.picture, LineRect(t, from, to));
}

void FadeLine(const TransitionLines& t, int32_t pos, uint32_t level) {
  if (pos < t.Lo() || pos > t.Hi()) return;
  t.screen->BlitDibCrossFadeRect(t.oldPicture, t.picture, level, LineRect(t, pos, pos));
}

void ShiftLines(const TransitionLines& t, int32_t from, int32_t to, int32_t count) {
  // Lines that would land before the rectangle come off source and count alike: with Lo() 10, from
  // 20, to 7 and count 8, the band becomes from 23, to 10, count 5. Both differences need the old
  // to, so it changes last.
  if (to < t.Lo()) {
    from += t.Lo() - to;
    count -= t.Lo() - to;
    to = t.Lo();
  }
  if (to + count - 1 > t.Hi()) count = t.Hi() - to + 1;
  if (count <= 0) return;
  DibRect source = LineRect(t, from, from + count - 1);
  if (t.columns) {
    t.screen->BlitDibSurface(t.picture, to, t.rect.top, source);
  } else {
    t.screen->BlitDibSurface(t.picture, t.rect.left, to, source);
  }
}
