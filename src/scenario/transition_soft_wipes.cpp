// Kinds 10 to 12: soft wipes, where a gradient of cross-faded lines runs ahead of the new picture.
#include "scenario/transition_lines.h"

namespace {

constexpr int32_t kWipeBand = 256;   // kind 10: lines behind the front, one level each
constexpr int32_t kSoftBand = 100;   // kinds 11 and 12: lines of each gradient

bool Inside(int32_t pos, int32_t lo, int32_t hi) { return pos >= lo && pos <= hi; }

uint32_t SoftLevel(int32_t i) { return (uint32_t)(i * 256 / kSoftBand); }

int32_t Middle(const TransitionLines& t) { return t.Lo() + (t.Hi() - t.Lo()) / 2; }

// Kind 10: the front moves by the step from the starting edge; behind it the level rises by one a
// line up to the new picture, and the lines the band left behind are copied whole.
void SoftWipe(const TransitionLines& t, bool forward, int32_t p, int32_t step) {
  int32_t front = forward ? t.Lo() + p : t.Hi() - p;
  int32_t back = forward ? -1 : 1;
  for (int32_t i = 0; i <= kWipeBand; ++i) FadeLine(t, front + back * i, (uint32_t)i);
  int32_t end = front + back * kWipeBand;
  if (!Inside(end, t.Lo(), t.Hi())) return;
  if (forward) {
    CopyLines(t, end - step + 1, end);
  } else {
    // Upward takes one row more than leftward takes columns.
    CopyLines(t, end, t.columns ? end + step - 1 : end + step);
  }
}

// Kind 11: two gradients close in from both edges toward the middle.
void SoftClose(const TransitionLines& t, int32_t p, int32_t step) {
  int32_t lo = t.Lo(), hi = t.Hi(), middle = Middle(t);
  int32_t f1 = lo + step + p - 1;
  for (int32_t i = 0; i <= kSoftBand; ++i) {
    int32_t y = f1 - i;
    if (y >= lo && y < middle) FadeLine(t, y, SoftLevel(i));
  }
  if (Inside(f1 - kSoftBand - 1, lo, middle)) CopyLines(t, lo + p - kSoftBand, f1 - kSoftBand - 1);
  int32_t f2 = hi - p - step;
  for (int32_t i = 0; i < kSoftBand; ++i) {
    int32_t y = f2 + i;
    if (y >= middle && y < hi) FadeLine(t, y, SoftLevel(i));
  }
  if (Inside(f2 + kSoftBand, middle, hi)) CopyLines(t, f2 + kSoftBand, f2 + step + kSoftBand - 1);
}

// Kind 12: two gradients open from the middle toward both edges.
void SoftOpen(const TransitionLines& t, int32_t p, int32_t step) {
  int32_t lo = t.Lo(), hi = t.Hi(), middle = Middle(t);
  int32_t g1 = middle + p + step;
  for (int32_t i = 0; i <= kSoftBand; ++i) {
    int32_t y = g1 - i;
    if (Inside(y, middle, hi)) FadeLine(t, y, SoftLevel(i));
  }
  if (Inside(g1 - kSoftBand - 1, middle, hi)) {
    CopyLines(t, g1 - step - kSoftBand + 1, g1 - kSoftBand - 1);
  }
  int32_t g2 = middle - p - step + 1;
  for (int32_t i = 0; i <= kSoftBand; ++i) {
    int32_t y = g2 + i;
    if (Inside(y, lo, middle)) FadeLine(t, y, SoftLevel(i));
  }
  if (Inside(g2 + kSoftBand + 1, lo, middle)) {
    CopyLines(t, g2 + kSoftBand + 1, g2 + step + kSoftBand - 1);
  }
}

bool LinesAreColumns(int32_t kind, int32_t param) {
  return kind == 10 ? DirectionColumns(param) : param == 2;
}

}  // namespace

int SoftWipeDone(int32_t kind, int32_t param, const DibRect& rect, int32_t p, int32_t step) {
  bool columns = LinesAreColumns(kind, param);
  int32_t extent = columns ? rect.right - rect.left : rect.bottom - rect.top;
  switch (kind) {
    case 10:
      return p > extent + kWipeBand + 1;
    case 11:
      return p > extent / 2 - step + kSoftBand;
    case 12:
      return p > extent - step + kSoftBand;
    default:
      return 1;
  }
}

void DrawSoftWipeStep(int32_t kind, int32_t param, int32_t p, int32_t step, DibSurface* screen,
                      const DibSurface* oldPicture, const DibSurface* picture, const DibRect& rect) {
  TransitionLines t{screen, picture, oldPicture, rect, LinesAreColumns(kind, param)};
  if (kind == 10) {
    SoftWipe(t, DirectionForward(param), p, step);
  } else if (kind == 11) {
    SoftClose(t, p, step);
  } else if (kind == 12) {
    SoftOpen(t, p, step);
  }
}
