// Drawing and hit-testing rectangle lists.
#include "graphics/gdi/rect_list.h"

#include "base/number_helpers.h"
#include "graphics/gdi/targa_blit.h"

// Draws a list of pictures cut from one surface and finds the entry under a point. The selected
// entry is held back until the others are drawn, so none of them can cover it. Both functions take
// no count and rely on the closing kRectListEnd entry.
void BlitRectList(int vertical, int32_t selectedId, int32_t x, int32_t y, const TargaSurface* src,
                  TargaSurface* dst, const RectListEntry* list, int type) {
  const RectListEntry* selected = nullptr;
  for (const RectListEntry* e = list; e->id != kRectListEnd; ++e) {
    if (e->id == selectedId) {
      selected = e;
      continue;
    }
    BlitTargaSurface(src, dst, x + e->x, y + e->y, e->sourceX, e->sourceY, e->w, e->h, type, 1.0);
  }
  if (!selected) return;
  const RectListEntry& e = *selected;
  BlitTargaSurface(src, dst, x + e.x, y + e.y, e.sourceX + (vertical ? 0 : e.w), e.sourceY + (vertical ? e.h : 0),
                   e.w, e.h, type, 1.0);
}

int32_t HitRectList(int32_t mx, int32_t my, int32_t x, int32_t y, const RectListEntry* list) {
  // Where rectangles overlap, the earlier entry wins.
  for (const RectListEntry* e = list; e->id != kRectListEnd; ++e)
    if (HitRect(mx, my, x + e->x, y + e->y, e->w, e->h)) return e->id;
  return kRectListEnd;
}
