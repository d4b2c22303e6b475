// The global clip rectangle of the TargaSurface blitters and the texture copies, and the clipping of
// a blit or fill rectangle against a target.
#pragma once
#include <cstdint>

// A rectangle with exclusive right and bottom edges.
struct ClipRect {
  int32_t left, top, right, bottom;
};

// Where clipped drawing may write while clipping is on. Both stay as the last caller left them;
// screens switch clipping on around drawing into sub-areas.
extern ClipRect gClipRect;

int GetClipEnable();
void SetClipEnable(int enable);
// left = max(x, 0), top = max(y, 0), right = left + w, bottom = top + h. Returns 1.
int SetClipRect(int32_t x, int32_t y, int32_t w, int32_t h);

// Fits a w x h blit from (sx, sy) to (dx, dy) into a targetW x targetH target; 1 when something is
// left to draw. With clipping off a rectangle not wholly inside the target is skipped whole; with it
// on the rectangle is cut to gClipRect (and the target) and the source moved by the cut.
int ClipBlitRect(int32_t targetW, int32_t targetH, int32_t* dx, int32_t* dy, int32_t* sx, int32_t* sy,
                 int32_t* w, int32_t* h);
// ClipBlitRect without a source.
int ClipFillRect(int32_t targetW, int32_t targetH, int32_t* x, int32_t* y, int32_t* w, int32_t* h);

// The cut of ClipBlitRect against a given rectangle, whatever the clip flag: for callers that must
// keep a blit inside its target on their own.
int ClipBlitRectTo(const ClipRect& clip, int32_t targetW, int32_t targetH, int32_t* dx, int32_t* dy,
                   int32_t* sx, int32_t* sy, int32_t* w, int32_t* h);
