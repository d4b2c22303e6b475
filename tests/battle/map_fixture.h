// Small maps and units made in code for the map, search and range tests.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/map_data.h"
#include "battle/map_file.h"
#include "battle/range_overlay.h"
#include "battle/unit.h"
#include "platform/message_box.h"

// A version-4 header without water for a w x h map.
inline MapFileHeader FlatHeader(uint32_t w, uint32_t h, uint32_t placements = 0) {
  MapFileHeader header = {};
  header.version = 4;
  header.width = w;
  header.height = h;
  header.placementCount = placements;
  return header;
}

struct MapFixture : ::testing::Test {
  void SetUp() override {
    MessageBoxRecorderBegin(0);
    gSimWaterNumber = 0;
    // Sets the maps of these tests share, so that no test needs the atlases or models loaded.
    gMapObject.textureSet = 0;
    gSimTreeSet = gSimBuildingSet = 0;
    gUnits.Free();
    ASSERT_TRUE(gUnits.Reserve(16, 10));
    gUnits.count = 1;
  }
  void TearDown() override { MessageBoxRecorderEnd(); }

  // A flat map of the size made through the file reader, derived.
  void MakeMap(uint32_t w, uint32_t h) {
    std::vector<MapCell> cells(w * h);
    std::memset(cells.data(), 0, cells.size() * sizeof(MapCell));
    std::vector<uint8_t> file;
    MapFileEncode(FlatHeader(w, h), cells.data(), nullptr, &file);
    ASSERT_TRUE(DataSet(file.data(), static_cast<uint32_t>(file.size())));
    MapDeriveCells();
  }
  MapCell& Cell(int32_t x, int32_t z) { return gMapObject.cells.rows[z][x]; }
  void SetHeight(int32_t x, int32_t z, float height) {
    for (float& c : Cell(x, z).heights) c = height;
  }
  // Rows of characters, top row = highest z: '.' free, '#' no entry, 'T' tree, digits a height.
  void MakeMapOf(const std::vector<const char*>& rows) {
    const uint32_t h = static_cast<uint32_t>(rows.size()), w = static_cast<uint32_t>(std::strlen(rows[0]));
    MakeMap(w, h);
    for (uint32_t r = 0; r < h; r++)
      for (uint32_t x = 0; x < w; x++) {
        const int32_t z = static_cast<int32_t>(h - 1 - r);
        const char c = rows[r][x];
        if (c == '#') Cell(x, z).noEntry = 1;
        if (c == 'T') Cell(x, z).propKind = 1;
        if (c >= '0' && c <= '9') SetHeight(x, z, static_cast<float>(c - '0'));
      }
    MapDeriveCells();
  }
  Unit* AddUnit(int32_t side, int32_t x, int32_t z, int32_t action = 1) {
    const int32_t slot = gUnits.count;
    EXPECT_TRUE(gUnits.Ensure(slot));
    Unit& u = gUnits.data[slot];
    std::memset(&u, 0, sizeof u);
    u.index = slot;
    u.side = side;
    u.cellX = x;
    u.cellZ = z;
    u.action = action;
    gUnits.count = slot + 1;
    return &u;
  }
  // A byte grid as rows of characters like MakeMapOf's: '.' for 0, else the value in hex.
  static std::vector<std::string> GridRows(uint32_t w, uint32_t h, uint8_t (*at)(int32_t, int32_t)) {
    std::vector<std::string> rows;
    for (int32_t z = static_cast<int32_t>(h) - 1; z >= 0; z--) {
      std::string row;
      for (int32_t x = 0; x < static_cast<int32_t>(w); x++) {
        const uint8_t v = at(x, z);
        row += v ? "0123456789abcdef"[v & 15] : '.';
      }
      rows.push_back(row);
    }
    return rows;
  }
  std::vector<std::string> Marks() { return GridRows(gRangeOverlay.width, gRangeOverlay.height, OverlayMarkAt); }
};
