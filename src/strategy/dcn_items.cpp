/*
 * Finds and changes layout items by type, group and id. The functions run through EachItem, which
 * skips unused slots, or check the slot themselves. Some treat -1 as a wildcard through Any, while
 * others compare exactly. Setters touch all matches, whereas most getters take the first. Apart
 * from DcnClearState, changes here do not request a redraw, so callers do that.
 */
#include "strategy/dcn_layout.h"

namespace {

// The wildcard is on the wanted side, so passing -1 cannot select just the items whose own value
// is -1.
bool Any(int32_t want, int32_t have) { return want == -1 || want == have; }

// Calls f(item, index) for every item in use.
template <class F>
void EachItem(DcnLayout* layout, F f) {
  for (uint32_t i = 0; i < layout->header.count; ++i) {
    if (layout->items[i].inUse) f(layout->items[i], i);
  }
}

}  // namespace

void DcnSetVisible(DcnLayout* layout, int32_t type, int32_t group, int32_t id, int32_t visible) {
  EachItem(layout, [&](DcnItem& it, uint32_t) {
    if (Any(type, it.type) && Any(group, it.group) && Any(id, it.id)) it.visible = visible;
  });
}

// Reaches the items of the group that are not of this type. With type -1 nothing is excepted and
// the whole group is set.
void DcnSetVisibleExcept(DcnLayout* layout, int32_t type, int32_t group, int32_t visible) {
  EachItem(layout, [&](DcnItem& it, uint32_t) {
    if (Any(group, it.group) && (type == -1 || it.type != type)) it.visible = visible;
  });
}

// The index is a position in the item array, as DcnFindItem returns it, so its -1 for no match is
// ignored here.
void DcnSetVisibleAt(DcnLayout* layout, int32_t index, int32_t visible) {
  if (index < 0 || (uint32_t)index >= layout->header.count || !layout->items[index].inUse) return;
  layout->items[index].visible = visible;
}

void DcnSetState(DcnLayout* layout, int32_t type, int32_t group, int32_t id, int32_t state) {
  EachItem(layout, [&](DcnItem& it, uint32_t) {
    if (Any(type, it.type) && Any(group, it.group) && Any(id, it.id)) it.state = state;
  });
}

// Takes in all groups, but the type and id must match exactly; -1 is no wildcard here.
void DcnSetStateById(DcnLayout* layout, int32_t type, int32_t id, int32_t state) {
  EachItem(layout, [&](DcnItem& it, uint32_t) {
    if (it.type == type && it.id == id) it.state = state;
  });
}

// Takes visible items from state 1 back to 0 and leaves other states, such as 2, alone. The redraw
// is requested even if nothing changed.
void DcnClearState(DcnLayout* layout, int32_t type, int32_t group) {
  EachItem(layout, [&](DcnItem& it, uint32_t) {
    if (it.visible && it.type == type && Any(group, it.group) && it.state == 1) it.state = 0;
  });
  DcnSetRedraw(1);
}

// The first match decides. A result of -1 can mean no match or an item whose state is -1;
// DcnFindItem tells them apart.
int32_t DcnGetState(DcnLayout* layout, int32_t type, int32_t group, int32_t id) {
  int32_t index = -1;
  EachItem(layout, [&](DcnItem& it, uint32_t i) {
    if (index < 0 && Any(type, it.type) && Any(group, it.group) && Any(id, it.id)) index = (int32_t)i;
  });
  return index < 0 ? -1 : layout->items[index].state;
}

int32_t DcnFindItem(DcnLayout* layout, int32_t type, int32_t group, int32_t id) {
  int32_t index = -1;
  EachItem(layout, [&](DcnItem& it, uint32_t i) {
    if (index < 0 && it.type == type && it.group == group && it.id == id) index = (int32_t)i;
  });
  return index;
}

void DcnSetPos(DcnLayout* layout, int32_t type, int32_t group, int32_t id, int32_t x, int32_t y) {
  EachItem(layout, [&](DcnItem& it, uint32_t) {
    if (it.type == type && it.group == group && it.id == id) {
      it.x = x;
      it.y = y;
    }
  });
}

// Without a match the result is (0, 0); with several, the last one wins, unlike DcnGetState.
void DcnGetPos(DcnLayout* layout, int32_t type, int32_t group, int32_t id, int32_t* x, int32_t* y) {
  *x = *y = 0;
  EachItem(layout, [&](DcnItem& it, uint32_t) {
    if (it.type == type && it.group == group && it.id == id) {
      *x = it.x;
      *y = it.y;
    }
  });
}

// Leaves *sx and *sy untouched when nothing matches, so the caller must set them beforehand.
void DcnGetImagePos(DcnLayout* layout, int32_t type, int32_t group, int32_t id, int32_t* sx, int32_t* sy) {
  bool found = false;
  EachItem(layout, [&](DcnItem& it, uint32_t) {
    if (!found && Any(type, it.type) && Any(group, it.group) && Any(id, it.id)) {
      found = true;
      *sx = it.sx;
      *sy = it.sy;
    }
  });
}
