// The line-by-line drawing the scene transitions share: whole lines of the new picture, lines
// cross-faded between the old and the new picture, and bands of the picture pushed along, all along
// one axis of the transition's rectangle and never outside it.
#pragma once
#include <cstdint>

#include "graphics/gdi/dib_surface.h"

struct TransitionLines {
  DibSurface* screen;
  const DibSurface* picture;
  const DibSurface* oldPicture;  // the screen as the transition started (soft wipes)
  DibRect rect;                  // inclusive
  bool columns;                  // lines are columns (x) rather than rows (y)

  // The rectangle's first and last line position along the axis, and the number of lines.
  int32_t Lo() const { return columns ? rect.left : rect.top; }
  int32_t Hi() const { return columns ? rect.right : rect.bottom; }
  int32_t Extent() const { return Hi() - Lo() + 1; }
};

// Kinds 3, 4, 5 and 10 by their param: 4 up, 5 right, 6 left, else down. Forward directions start
// at the top or left edge.
inline bool DirectionColumns(int32_t param) { return param == 5 || param == 6; }
inline bool DirectionForward(int32_t param) { return param != 4 && param != 6; }

// Lines from..to (inclusive, from <= to) of the picture onto the screen at the same place.
void CopyLines(const TransitionLines& t, int32_t from, int32_t to);
// One line: the old picture and the new one mixed at level 0 (old) .. 256 (new).
void FadeLine(const TransitionLines& t, int32_t pos, uint32_t level);
// count lines of the picture starting at source line `from`, drawn starting at line `to`.
void ShiftLines(const TransitionLines& t, int32_t from, int32_t to, int32_t count);

// Kinds 3 to 9: the number of drawing steps, and step p.
int32_t BlindStepCount(int32_t kind, int32_t param, const DibRect& rect);
void DrawBlindStep(int32_t kind, int32_t param, int32_t p, DibSurface* screen,
                   const DibSurface* picture, const DibRect& rect);

// Kinds 10 to 12: 1 once step p lies past the end; otherwise one frame at p is drawn.
int SoftWipeDone(int32_t kind, int32_t param, const DibRect& rect, int32_t p, int32_t step);
void DrawSoftWipeStep(int32_t kind, int32_t param, int32_t p, int32_t step, DibSurface* screen,
                      const DibSurface* oldPicture, const DibSurface* picture, const DibRect& rect);
