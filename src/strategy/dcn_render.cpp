/*
 * Draws a layout when the shared redraw flag is set: DcnDraw clears the flag, then DcnRender blits
 * the base picture and walks the items in index order, so a later item covers an earlier one. An
 * item that passes the tests of use, visibility, type and link becomes one or two frame rectangles
 * cut from a part image. Click-mapped items go through BlitAlphaClicableMap, which writes their
 * ids into the click map along with the pixels. Drawing one layout uses up the request for the
 * others too, as they share the flag.
 */
#include <cstddef>

#include "base/error_message.h"
#include "graphics/gdi/targa_blit.h"
#include "graphics/gdi/targa_clip.h"
#include "strategy/dcn_layout.h"

namespace {

int gDcnRedraw = 0;

const TargaSurface* ItemImage(const DcnLayout* layout, const DcnItem& item) {
  return item.image == 0 || item.image == 1 ? &layout->part[item.image] : nullptr;
}

// One frame rectangle of an item: click-mapped items teach the click map their pixels.
void DrawFrame(DcnLayout* layout, const DcnItem& item, TargaSurface* target, int32_t dx, int32_t dy, int32_t sx,
               int32_t sy, int32_t w, int32_t h, bool mapped) {
  const TargaSurface* image = ItemImage(layout, item);
  // A gauge at 0 percent asks for a filled part of width or height 0 and ends here, leaving its
  // empty frame on the screen.
  if (!image || !image->pixels || w <= 0 || h <= 0) return;
  if (mapped) {
    BlitAlphaClicableMap(layout, item.image, target, dx, dy, sx, sy, w, h, 1.0, item.id);
  } else {
    BlitTargaSurface(image, target, dx, dy, sx, sy, w, h, kBlitAlpha, 1.0);
  }
}

void RenderItem(DcnLayout* layout, const DcnItem& item, TargaSurface* target) {
  if (!item.inUse || !item.visible || item.type < 0 || item.type > kDcnCheckBox) return;
  if (!DcnLinkAllows(layout, &item)) return;
  const int32_t x = DcnFitPosition((int64_t)item.x + layout->header.originX);
  const int32_t y = DcnFitPosition((int64_t)item.y + layout->header.originY);
  // Pictures and text boxes stay out of the click map even when their item sets clickMapped.
  const bool mapped = item.clickMapped && item.type != kDcnPicture && item.type != kDcnTextBox;
  switch (item.type) {
    case kDcnButton:
    case kDcnTextBox:
      DrawFrame(layout, item, target, x, y, item.sx, item.sy, item.w, item.h, mapped);
      break;
    case kDcnGaugeH: {
      DrawFrame(layout, item, target, x, y, item.sx, item.sy, item.w, item.h, mapped);
      // The filled frame lies right below the empty one in the image and is drawn over it from the
      // left: w 200 at state 35 gives 70 pixels.
      const int32_t part = DcnFitPosition((int64_t)item.w * item.state / 100);
      DrawFrame(layout, item, target, x, y, item.sx, DcnFitPosition((int64_t)item.sy + item.h), part, item.h, mapped);
      break;
    }
    case kDcnGaugeV: {
      DrawFrame(layout, item, target, x, y, item.sx, item.sy, item.w, item.h, mapped);
      // The filled frame lies to the right of the empty one and grows from the bottom: h 80 at
      // state 25 gives 20 rows, so screen and source both start 60 rows down.
      const int64_t part = DcnFitPosition((int64_t)item.h * item.state / 100);
      DrawFrame(layout, item, target, x, DcnFitPosition(y + (int64_t)item.h - part),
                DcnFitPosition((int64_t)item.sx + item.w), DcnFitPosition((int64_t)item.sy + item.h - part), item.w,
                (int32_t)part, mapped);
      break;
    }
    default:  // pictures, hover and radio buttons, check boxes: the frame of their state
      // State frames are stacked downwards: sy 40, h 24 and state 2 read from row 88.
      DrawFrame(layout, item, target, x, y, item.sx, DcnFitPosition((int64_t)item.sy + (int64_t)item.state * item.h), item.w,
                item.h, mapped);
      break;
  }
}

}  // namespace

int32_t DcnFitPosition(int64_t v) {
  // About a billion either way, which leaves room to add a small offset afterwards, such as the
  // text shadow's one pixel, without overflow.
  constexpr int64_t kFar = 1 << 30;
  return (int32_t)(v < -kFar ? -kFar : v > kFar ? kFar : v);
}

void DcnSetRedraw(int flag) { gDcnRedraw = flag; }
int DcnGetRedraw() { return gDcnRedraw; }

int DcnLinkAllows(const DcnLayout* layout, const DcnItem* item) {
  // A link that names no item of the layout is no link.
  if (item->link < 0 || (uint32_t)item->link >= layout->header.count) return 1;
  // The linked item's own link is not followed: if that item is hidden merely by its link, its
  // visible word still counts as shown here.
  const DcnItem& linked = layout->items[item->link];
  if (item->linkMode == 1) return linked.visible != 0;
  if (item->linkMode == 2) return linked.state != 0;
  return 1;
}

int DcnDraw(DcnLayout* layout, TargaSurface* target) {
  if (!gDcnRedraw) return 0;
  gDcnRedraw = 0;
  DcnRender(layout, target);
  return 1;
}

void DcnRender(DcnLayout* layout, TargaSurface* target) {
  SetClipEnable(1);
  // Must come before the items, because cells are written only into a map that exists.
  if (layout->header.clickMap) DcnMakeClickMap(layout);
  if (layout->base.pixels) {
    BlitTargaSurface(&layout->base, target, layout->header.originX, layout->header.originY, 0, 0,
                     TargaWidth(&layout->base), TargaHeight(&layout->base), kBlitNoAlpha, 1.0);
  }
  for (uint32_t i = 0; i < layout->header.count; ++i) RenderItem(layout, layout->items[i], target);
}

int BlitAlphaClicableMap(DcnLayout* layout, int32_t imageIndex, TargaSurface* target, int32_t dx, int32_t dy,
                         int32_t sx, int32_t sy, int32_t w, int32_t h, double level, int32_t id) {
  if (imageIndex != 0 && imageIndex != 1) return 0;
  const TargaSurface* src = &layout->part[imageIndex];
  if (!src->pixels || !target || !target->pixels) return 0;
  const ClipRect screen = {0, 0, kDcnScreenW, kDcnScreenH};
  if (!ClipBlitRectTo(screen, TargaWidth(target), TargaHeight(target), &dx, &dy, &sx, &sy, &w, &h)) return 0;
  if (level <= 0) return 1;
  if (level > 1) level = 1;
  // The bounds are tested after clipping, so just the part that will be read has to lie inside the
  // image.
  if (sx < 0 || (int64_t)sx + w > TargaWidth(src)) return ErrorMessage("BlitAlphaClicableMap", "GetSf width out of range ");
  if (sy < 0 || (int64_t)sy + h > TargaHeight(src)) return ErrorMessage("BlitAlphaClicableMap", "GetSf height out of range ");
  if (!BlitAlpha(src, target, dx, dy, sx, sy, w, h, level)) return 0;
  if (TargaBpp(src) != 32 || !layout->clickMap) return 1;
  // The low 8 bits are kept, so id 300 is stored as 44, and no cell written here can equal
  // kDcnNoHit.
  const uint16_t cell = (uint16_t)(id & 0xFF);
  const bool every = level < 1.0;
  for (int32_t r = 0; r < h; ++r) {
    uint16_t* map = layout->clickMap + (size_t)(dy + r) * kDcnScreenW + dx;
    for (int32_t c = 0; c < w; ++c) {
      // At full level transparent pixels keep the cell of whatever lies beneath; at a lower level
      // the whole rectangle is claimed.
      if (every || TargaPixel(src, sx + c, sy + r)[3] != 0) map[c] = cell;
    }
  }
  return 1;
}
