// The map file "MAP_%02d.DAT": a header of 32-bit little-endian words whose length follows the
// version (28 bytes for 1 and 2, 32 for 3, 44 for 4, 156 for 5), then width x height 40-byte
// cells row after row (z = 0 first), then the placements (6 bytes each in version 1, else 9).
#pragma once
#include <cstdint>
#include <vector>

#include "battle/map_cell.h"
#include "platform/device3d.h"

struct MapFileHeader {
  uint32_t version;
  uint32_t width, height;
  uint32_t textureSet, treeSet, buildingSet;
  uint32_t placementCount;
  uint32_t waterNumber;  // 4 and above
  float waterLevel;      // 3 and above
  float waterSpeedU, waterSpeedV;  // 4 and above
  uint32_t skyNumber, ambient;     // 5 and above
  Light3D light;                   // 5 and above
};

uint32_t MapFileHeaderSize(uint32_t version);
uint32_t MapPlacementSize(uint32_t version);

// Reads the header fields of the version; 0 when the block is shorter than that header.
int MapFileReadHeader(const uint8_t* data, uint32_t size, MapFileHeader* header);
// The 26 stored words of a light: its type, then diffuse, specular and ambient colours, position,
// direction, range, falloff, the three attenuations, theta and phi.
constexpr uint32_t kLightBytes = 26 * 4;
void LightRead(const uint8_t* p, Light3D* light);
void LightWrite(uint8_t* p, const Light3D& light);
// One cell or placement record from its stored bytes, and back.
void MapCellRead(const uint8_t* p, MapCell* cell);
void MapCellWrite(uint8_t* p, const MapCell& cell);
void MapPlacementRead(const uint8_t* p, uint32_t version, MapPlacement* placement);
void MapPlacementWrite(uint8_t* p, uint32_t version, const MapPlacement& placement);

// A whole file: header (of its version), width x height cells, placementCount placements.
void MapFileEncode(const MapFileHeader& header, const MapCell* cells, const MapPlacement* placements,
                   std::vector<uint8_t>* out);

// Applies a whole map file to the map object, the per-map values and the placements. A failure
// shows the "■DataSet" box; what was applied before it stays.
int DataSet(const void* file, uint32_t size);
// Loads "MAP_%02d.DAT" from the battle's data and applies it; only a file that is not there gets the
// "■DataLoad" box (one that cannot be applied has DataSet's).
int DataLoad(int32_t mapNumber);
