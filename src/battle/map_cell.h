// The map's cell and placement records, and the battle's direction numbering.
//
// Cell (x, z) is the square x..x+1 by z..z+1; corners 0..3 lie at (x, z), (x, z+1), (x+1, z+1),
// (x+1, z). Directions 0..7 run clockwise from +z: 0 (0,+1), 1 (+1,+1), 2 (+1,0), 3 (+1,-1),
// 4 (0,-1), 5 (-1,-1), 6 (-1,0), 7 (-1,+1); neighbour masks, step masks and facings use them.
#pragma once
#include <cstdint>
#include <type_traits>

constexpr int32_t kDirectionDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t kDirectionDz[8] = {1, 1, 0, -1, -1, -1, 0, 1};

struct MapCell {
  float heights[4];       // corners 0..3
  uint8_t floorTile;      // 4 x 4 atlas: bits 0-1 column, bits 2-3 row
  uint8_t layerTile[2];   // overlay layers 1 and 2; 0 = absent
  uint8_t layerMask[2];   // computed by the mesh build: bit d = neighbour d has the same tile
  uint8_t layerEdge[2];   // 1 = the layer continues past the map's edge here
  uint8_t diagonal;       // 0 = top face split along corners 0-2, else along 1-3
  uint8_t noEntry;        // 1 = may not be entered
  uint8_t blocked;        // computed: 0 free, 1 impassable ground, 2 a prop stands here
  uint8_t stepMask;       // computed: bit d = no step in direction d
  uint8_t eventNumber;    // event area, 0 none
  uint8_t propKind;       // 0 none, 1 tree, 2 building, 3 still object, 4 building piece
  uint8_t propId;         // model number within the map's set of that kind
  uint8_t reserved[2];    // stored as 0
  float propBaseHeight;   // the height the prop stands on
  float propRotation;     // radians about the vertical axis
};
static_assert(sizeof(MapCell) == 40 && std::is_trivially_copyable_v<MapCell>, "one stored cell");
constexpr uint32_t kMapCellBytes = 40;

struct MapPlacement {
  uint8_t present;   // non-zero = a unit is placed
  uint8_t x, z;
  uint8_t facing;    // direction 0..7
  uint8_t side;
  uint8_t typeRow;   // TYPE.CSV row
  uint8_t ai[3];     // AI parameters; 0 in version-1 files
};
static_assert(sizeof(MapPlacement) == 9, "one stored placement");
