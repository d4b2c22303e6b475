/*
 * Finds the layout item under the mouse and changes its state to match. DcnHitTestGroup picks one
 * item by type, link, rectangle and click map, then handles it by kind: hover buttons light up,
 * radios and check boxes react to a press, gauges follow a held button. Positions come from
 * gMouse, but buttons from gSubFrameInput. The header's current index remembers the last changed
 * item, so leaving the items clears the highlight once. DcnHitTest is the same search without a
 * group filter.
 */
#include "base/input.h"
#include "strategy/dcn_layout.h"

namespace {

// Gauges are widened by 2 pixels at both ends of their axis, which makes 0 and 100 easier to
// reach; Percent limits the overshoot. The 64-bit sums cannot overflow on extreme coordinates.
bool Contains(const DcnItem& item, int64_t ox, int64_t oy) {
  int64_t left = (int64_t)item.x + ox, top = (int64_t)item.y + oy;
  int64_t right = left + item.w, bottom = top + item.h;  // edges included
  if (item.type == kDcnGaugeH) {
    left -= 2;
    right += 2;
  } else if (item.type == kDcnGaugeV) {
    top -= 2;
    bottom += 2;
  }
  return gMouse.x >= left && gMouse.x <= right && gMouse.y >= top && gMouse.y <= bottom;
}

// Items that do not use the map are hit by their rectangle alone. The map is compared with the low
// 8 bits of the id, so ids 44 and 300 look the same to it.
bool OnMappedPixel(const DcnLayout* layout, const DcnItem& item) {
  if (!item.clickMapped || !layout->clickMap) return true;
  if (gMouse.x < 0 || gMouse.y < 0 || gMouse.x >= kDcnScreenW || gMouse.y >= kDcnScreenH) return false;
  return layout->clickMap[gMouse.y * kDcnScreenW + gMouse.x] == (uint16_t)(item.id & 0xFF);
}

// The share of size as 0..100, with offsets outside limited to the ends: 50 of 200 is 25, -2 of
// 200 is 0. A zero size gives 0 instead of a division by zero.
int32_t Percent(int64_t offset, int32_t size) {
  if (size == 0) return 0;
  int64_t v = offset * 100 / size;
  return (int32_t)(v < 0 ? 0 : v > 100 ? 100 : v);
}

void Changed(DcnLayout* layout, uint32_t index) {
  layout->header.current = (int32_t)index;
  DcnSetRedraw(1);
}

}  // namespace

// The buttons are read from the strategy screens' own input copy, the one they act on: the pumped
// mouse sees a press that came while the frame waited one frame later than the button's physical
// state does, and a check box toggled on another frame than the screen's click would show a change
// the screen never applied.
int32_t DcnHitTestGroup(DcnLayout* layout, int32_t dx, int32_t dy, int32_t* group) {
  const int64_t ox = (int64_t)layout->header.originX + dx, oy = (int64_t)layout->header.originY + dy;
  // A layout that asks for a click map but has none takes no hits at all.
  if (layout->header.clickMap && !layout->clickMap) return kDcnNoHit;
  int64_t found = -1;
  // Searched from the end, so where items overlap the later one wins.
  for (int64_t i = (int64_t)layout->header.count - 1; i >= 0; --i) {
    const DcnItem& item = layout->items[i];
    if (!item.inUse || !item.visible || item.state == -1) continue;
    // On entry *group limits the search, with -1 for any group. It is overwritten on a hit and
    // left alone otherwise.
    if (*group != -1 && item.group != *group) continue;
    // Pictures, text boxes and unknown types are passed over, so they do not block an item they
    // overlap.
    if (item.type == kDcnPicture || item.type == kDcnTextBox || item.type < 0 || item.type > kDcnCheckBox) continue;
    if (!DcnLinkAllows(layout, &item) || !Contains(item, ox, oy) || !OnMappedPixel(layout, item)) continue;
    found = i;
    break;
  }
  if (found < 0) {
    // With nothing current there is no highlight to undo, and no redraw is requested while the
    // mouse moves over empty ground.
    if (layout->header.current == -1) return kDcnNoHit;
    layout->header.current = -1;
    DcnClearState(layout, kDcnHoverButton, -1);
    DcnSetRedraw(1);
    return kDcnNoHit;
  }
  const uint32_t index = (uint32_t)found;
  DcnItem& item = layout->items[index];
  switch (item.type) {
    case kDcnHoverButton:
      if (item.state == 2) return kDcnNoHit;
      if (item.state != 1) {
        // The clearing has to come before the new state, or it would also switch off the button
        // just lit.
        DcnClearState(layout, kDcnHoverButton, -1);
        item.state = 1;
        Changed(layout, index);
      }
      break;
    case kDcnRadio:
      if (!gSubFrameInput.leftPressed) {
        DcnClearState(layout, kDcnHoverButton, -1);
        return kDcnNoHit;
      }
      // A radio already chosen reports no hit, so pressing it again does not repeat the choice.
      if (item.state != 0) return kDcnNoHit;
      // The rest of the group is switched off first, which leaves one chosen radio per group.
      for (uint32_t j = 0; j < layout->header.count; ++j) {
        DcnItem& other = layout->items[j];
        if (other.inUse && other.type == kDcnRadio && other.group == item.group && other.state == 1) other.state = 0;
      }
      item.state = 1;
      Changed(layout, index);
      break;
    case kDcnGaugeH:
    case kDcnGaugeV:
      if (!gSubFrameInput.leftHeld) return kDcnNoHit;
      // A horizontal gauge counts from the left: mouse 150 on an item at 100 with width 200 gives
      // 25. A vertical one counts from the bottom, hence 100 minus the share.
      item.state = item.type == kDcnGaugeH ? Percent((int64_t)gMouse.x - item.x - ox, item.w)
                   : item.h == 0 ? 0 : 100 - Percent((int64_t)gMouse.y - item.y - oy, item.h);
      Changed(layout, index);
      break;
    case kDcnCheckBox:
      if (!gSubFrameInput.leftPressed || item.state == 2) return kDcnNoHit;
      item.state = item.state == 0 ? 1 : 0;
      Changed(layout, index);
      break;
    default:  // a plain button keeps its state
      break;
  }
  *group = item.group;
  return item.id;
}

int32_t DcnHitTest(DcnLayout* layout, int32_t dx, int32_t dy) {
  int32_t group = -1;
  return DcnHitTestGroup(layout, dx, dy, &group);
}
