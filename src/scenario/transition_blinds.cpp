// Kinds 3 to 9: wipes and blinds that copy whole lines of the new picture, a few per step.
#include <algorithm>

#include "scenario/transition_lines.h"

namespace {

constexpr int32_t kLinePitch = 20;  // kinds 3 and 4

// Blinds: rows come in bands of 12 counted per 24 lines, columns in bands of 16 per 32 (kind 5
// uses the whole 24 and 32).
struct BlindAxis {
  int32_t divisor;
  int32_t band;
};
BlindAxis AxisOf(bool columns) { return columns ? BlindAxis{32, 16} : BlindAxis{24, 12}; }

TransitionLines Lines(DibSurface* screen, const DibSurface* picture, const DibRect& rect, bool columns) {
  return TransitionLines{screen, picture, nullptr, rect, columns};
}

int32_t Extent(const DibRect& rect, bool columns) {
  return columns ? rect.right - rect.left + 1 : rect.bottom - rect.top + 1;
}

void Line(const TransitionLines& t, int32_t pos) { CopyLines(t, pos, pos); }

// Kind 8 and 9 on one axis: from both edges inward (kind 8) or from the middle outward (kind 9).
void BothEdges(const TransitionLines& t, int32_t p, bool fromCentre) {
  BlindAxis axis = AxisOf(t.columns);
  int32_t n = t.Extent() / axis.divisor;
  if (p >= n + axis.band) return;
  int32_t middle = fromCentre ? t.Extent() / 2 : 0;
  for (int32_t k = 0; k <= n; ++k) {
    int32_t j = p - k;
    if (j < 0 || j >= axis.band) continue;
    int32_t d = axis.band * k - j + middle;
    if (fromCentre ? d >= t.Extent() : d < 0) continue;
    Line(t, t.Lo() + d);
    Line(t, t.Hi() - d);
  }
}

}  // namespace

int32_t BlindStepCount(int32_t kind, int32_t param, const DibRect& rect) {
  switch (kind) {
    case 3:
    case 4:
      return kLinePitch;
    case 5: {
      int32_t band = DirectionColumns(param) ? 32 : 24;
      return Extent(rect, DirectionColumns(param)) / band + band;
    }
    case 6:
    case 7: {
      BlindAxis axis = AxisOf(param == 2);
      return Extent(rect, param == 2) / axis.divisor + axis.band;
    }
    case 8:
    case 9:
      return std::max(Extent(rect, false) / 24 + 12, Extent(rect, true) / 32 + 16);
    default:
      return 0;
  }
}

void DrawBlindStep(int32_t kind, int32_t param, int32_t p, DibSurface* screen,
                   const DibSurface* picture, const DibRect& rect) {
  switch (kind) {
    case 3: {  // every 20th line, one further from the starting edge each step
      TransitionLines t = Lines(screen, picture, rect, DirectionColumns(param));
      if (DirectionForward(param)) {
        for (int32_t pos = t.Lo() + p; pos <= t.Hi(); pos += kLinePitch) Line(t, pos);
      } else {
        for (int32_t pos = t.Hi() - p; pos >= t.Lo(); pos -= kLinePitch) Line(t, pos);
      }
      break;
    }
    case 4: {  // each 20-line band shows p + 1 lines of its own picture, pushed in from its start
      TransitionLines t = Lines(screen, picture, rect, DirectionColumns(param));
      if (DirectionForward(param)) {
        for (int32_t start = t.Lo(); start <= t.Hi(); start += kLinePitch) {
          ShiftLines(t, start + kLinePitch - 1 - p, start, p + 1);
        }
      } else {
        for (int32_t end = t.Hi(); end >= t.Lo(); end -= kLinePitch) {
          ShiftLines(t, end - kLinePitch + 1, end - p, p + 1);
        }
      }
      break;
    }
    case 5: {  // bands of 24 rows or 32 columns, each starting one step after the one before
      TransitionLines t = Lines(screen, picture, rect, DirectionColumns(param));
      int32_t band = t.columns ? 32 : 24;
      int32_t n = t.Extent() / band;
      for (int32_t k = 0; k < n; ++k) {
        int32_t j = p - k;
        if (j < 0 || j >= band) continue;
        Line(t, DirectionForward(param) ? t.Lo() + j + band * k : t.Hi() - j - band * k);
      }
      break;
    }
    case 6:    // bands from one edge, mirrored from the other
    case 7: {  // bands from the middle outward, both ways
      TransitionLines t = Lines(screen, picture, rect, param == 2);
      BlindAxis axis = AxisOf(t.columns);
      int32_t n = t.Extent() / axis.divisor;
      int32_t half = t.Extent() / 2;
      for (int32_t k = 0; k < n; ++k) {
        int32_t j = p - k;
        if (j < 0 || j >= axis.band) continue;
        int32_t d = j + axis.band * k;
        if (kind == 6) {
          Line(t, t.Lo() + d);
          Line(t, t.Hi() - d);
        } else {
          Line(t, t.Hi() - half - d);
          Line(t, t.Lo() + half + d);
        }
      }
      break;
    }
    case 8:
    case 9:
      BothEdges(Lines(screen, picture, rect, true), p, kind == 9);
      BothEdges(Lines(screen, picture, rect, false), p, kind == 9);
      break;
    default:
      break;
  }
}
