// Rectangle lists: the menus of the strategy screens as rows of pictures cut from one surface.
#pragma once
#include <cstdint>

#include "graphics/gdi/targa_surface.h"

constexpr int32_t kRectListEnd = 255;  // the id that ends a list; also "no entry" of HitRectList

// One entry, seven i32 in the screen's data: x, y relative to the list's origin.
struct RectListEntry {
  int32_t id, x, y, sourceX, sourceY, w, h;
};

// Draws every entry with BlitTargaSurface at (x + entry x, y + entry y) in list order, the entry
// whose id is selectedId (the last one, when several) after all others from its source moved by its
// own width (vertical 0) or height (vertical 1): the highlighted picture beside the normal one.
void BlitRectList(int vertical, int32_t selectedId, int32_t x, int32_t y, const TargaSurface* src,
                  TargaSurface* dst, const RectListEntry* list, int type);
// The id of the first entry whose rectangle holds (mx, my); kRectListEnd when none.
int32_t HitRectList(int32_t mx, int32_t my, int32_t x, int32_t y, const RectListEntry* list);
