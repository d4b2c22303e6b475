#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "strategy/dcn_layout.h"

namespace {

// Layouts come and go with every screen and most keep a map the size of the screen: the last one
// freed waits here for the next layout that makes one, instead of being handed back and mapped,
// faulted in and zeroed afresh.
uint16_t* gSpareClickMap = nullptr;

}  // namespace

void DcnMakeClickMap(DcnLayout* layout) {
  if (layout->clickMap) return;
  uint16_t* map = gSpareClickMap ? gSpareClickMap : static_cast<uint16_t*>(malloc(sizeof(uint16_t) * kDcnScreenW * kDcnScreenH));
  gSpareClickMap = nullptr;
  if (!map) return;
  // One row filled, then copied down.
  std::fill_n(map, kDcnScreenW, (uint16_t)kDcnNoHit);
  for (int32_t r = 1; r < kDcnScreenH; ++r) std::memcpy(map + (size_t)r * kDcnScreenW, map, sizeof(uint16_t) * kDcnScreenW);
  layout->clickMap = map;
}

void DcnFreeClickMap(DcnLayout* layout) {
  if (!layout->clickMap) return;
  if (gSpareClickMap) {
    free(layout->clickMap);
  } else {
    gSpareClickMap = layout->clickMap;
  }
  layout->clickMap = nullptr;
}
