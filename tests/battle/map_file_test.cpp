// The map file: every version read and written back byte for byte, and the checks on its sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/byte_order.h"
#include "base/pak_archive.h"
#include "battle/map_hooks.h"
#include "map_fixture.h"

namespace {

MapCell TestCell(uint32_t i) {
  MapCell c = {};
  for (int k = 0; k < 4; k++) c.heights[k] = 0.25f * (i + k);
  uint8_t* bytes = &c.floorTile;
  for (int k = 0; k < 14; k++) bytes[k] = static_cast<uint8_t>(i * 7 + k + 1);
  c.propBaseHeight = -1.5f * i;
  c.propRotation = 0.75f * i;
  return c;
}

// The map in memory encoded again as a file of that version.
std::vector<uint8_t> EncodeCurrent(uint32_t version) {
  MapFileHeader h = {};
  h.version = version;
  h.width = gMapObject.width;
  h.height = gMapObject.height;
  h.textureSet = gMapObject.textureSet;
  h.treeSet = gSimTreeSet;
  h.buildingSet = gSimBuildingSet;
  h.placementCount = static_cast<uint32_t>(gMapPlacements.count);
  h.waterNumber = gSimWaterNumber;
  h.waterLevel = gSimWaterLevel;
  h.waterSpeedU = gSimWaterSpeedU;
  h.waterSpeedV = gSimWaterSpeedV;
  h.skyNumber = gSimSkyNumber;
  h.ambient = gSimAmbient;
  h.light = gSimLight;
  std::vector<uint8_t> out;
  MapFileEncode(h, gMapObject.cells.data, gMapPlacements.data, &out);
  return out;
}

struct MapFileTest : MapFixture {};

TEST_F(MapFileTest, EveryVersionRoundTripsByteForByte) {
  const struct {
    uint32_t version, headerSize, placementSize;
  } cases[] = {{1, 28, 6}, {2, 28, 9}, {3, 32, 9}, {4, 44, 9}, {5, 156, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    MapFileHeader h = FlatHeader(3, 2, 2);
    h.version = c.version;
    h.waterNumber = 7;
    h.waterLevel = 0.5f;
    h.waterSpeedU = 0.01f;
    h.waterSpeedV = -0.02f;
    h.skyNumber = 4;
    h.ambient = 0xFF102030u;
    h.light.type = 3;
    h.light.diffuse = {0.1f, 0.2f, 0.3f, 0.4f};
    h.light.direction = {0.0f, -1.0f, 0.5f};
    h.light.phi = 1.25f;
    // Older versions carry fewer values; the rest must be what the map object already holds.
    if (c.version < 5) h.skyNumber = gSimSkyNumber, h.ambient = gSimAmbient, h.light = gSimLight;
    if (c.version < 4) h.waterNumber = gSimWaterNumber, h.waterSpeedU = gSimWaterSpeedU, h.waterSpeedV = gSimWaterSpeedV;
    if (c.version < 3) h.waterLevel = gSimWaterLevel;
    std::vector<MapCell> cells;
    for (uint32_t i = 0; i < 6; i++) cells.push_back(TestCell(i));
    const MapPlacement placements[2] = {{1, 2, 1, 5, 2, 9, 3, 4, 5}, {1, 0, 0, 7, 1, 1, 6, 7, 8}};
    std::vector<uint8_t> file;
    MapFileEncode(h, cells.data(), placements, &file);
    ASSERT_EQ(file.size(), c.headerSize + 6 * 40 + 2 * c.placementSize);
    ASSERT_TRUE(DataSet(file.data(), static_cast<uint32_t>(file.size())));
    EXPECT_EQ(EncodeCurrent(c.version), file);
    EXPECT_EQ(gMapPlacements.count, 2);
    EXPECT_EQ(gMapPlacements.data[0].ai[0], c.version == 1 ? 0 : 3);
    EXPECT_EQ(gMapObject.cells.rows[1][2].propRotation, 0.75f * 5);
  }
}

TEST_F(MapFileTest, CellFieldsSitAtTheirOffsets) {
  MapCell c = {};
  c.heights[2] = 1.0f;
  c.diagonal = 0xAA;
  c.eventNumber = 0xBB;
  c.propRotation = -2.0f;
  uint8_t bytes[40];
  MapCellWrite(bytes, c);
  EXPECT_EQ(LoadU32LE(bytes + 8), 0x3F800000u);
  EXPECT_EQ(bytes[23], 0xAA);
  EXPECT_EQ(bytes[27], 0xBB);
  EXPECT_EQ(LoadU32LE(bytes + 36), 0xC0000000u);
}

TEST_F(MapFileTest, VersionThreeSetsOnlyTheWaterLevel) {
  gSimWaterNumber = 6;
  MapFileHeader h = FlatHeader(2, 2);
  h.version = 3;
  h.waterLevel = 2.5f;
  std::vector<MapCell> cells(4, MapCell{});
  std::vector<uint8_t> file;
  MapFileEncode(h, cells.data(), nullptr, &file);
  ASSERT_TRUE(DataSet(file.data(), static_cast<uint32_t>(file.size())));
  EXPECT_EQ(gSimWaterLevel, 2.5f);
  EXPECT_EQ(gSimWaterNumber, 6u);
}

TEST_F(MapFileTest, SameSizeKeepsTheGridsAndANewSizeMakesThem) {
  MakeMap(4, 3);
  const MapCell* cells = gMapObject.cells.data;
  const uint32_t* random = gMapCellRandom.data;
  MakeMap(4, 3);
  EXPECT_EQ(gMapObject.cells.data, cells);
  EXPECT_EQ(gMapCellRandom.data, random);
  MakeMap(5, 3);
  EXPECT_EQ(gMapObject.cells.width, 5);
  EXPECT_EQ(gMapCellRandom.width, 5);
}

TEST_F(MapFileTest, BadSizesFailWithTheBoxAndTheNextMapStillLoads) {
  std::vector<MapCell> cells(4, MapCell{});
  const MapPlacement placement = {1, 1, 1, 0, 1, 1, 0, 0, 0};
  std::vector<uint8_t> good;
  MapFileEncode(FlatHeader(2, 2, 1), cells.data(), &placement, &good);
  auto withWord = [&](size_t offset, uint32_t value) {
    std::vector<uint8_t> f = good;
    StoreU32LE(f.data() + offset, value);
    return f;
  };
  const std::vector<std::vector<uint8_t>> bad = {
      {},                                               // empty
      std::vector<uint8_t>(good.begin(), good.begin() + 27),  // shorter than any header
      std::vector<uint8_t>(good.begin(), good.end() - 1),     // the placement cut short
      withWord(0, 5),                                   // version 5 wants a longer header
      withWord(4, 0x80000000u),                         // width negative as a signed number
      withWord(4, 0),                                   // no cells
      withWord(4, 0x40000000u),                         // width x height x 40 beyond the block
      withWord(24, 0xFFFFFFFFu),                        // placements beyond the block
  };
  for (size_t i = 0; i < bad.size(); i++) {
    SCOPED_TRACE(i);
    MessageBoxRecorderClear();
    EXPECT_FALSE(DataSet(bad[i].data(), static_cast<uint32_t>(bad[i].size())));
    ASSERT_EQ(MessageBoxRecorded().size(), 1u);
    EXPECT_EQ(MessageBoxRecorded()[0].title, "■DataSet");
    ASSERT_TRUE(DataSet(good.data(), static_cast<uint32_t>(good.size())));
    EXPECT_EQ(gMapObject.width, 2u);
  }
  EXPECT_FALSE(DataSet(nullptr, 100));
}

// A set whose load fails counts as not loaded, and the same map given again loads it again instead
// of drawing without it; the sets loaded before it keep their numbers. The textures cannot load here
// (no archive), the prop sets fail once.
int gPropLoads = 0, gPropFailures = 0;
int PropLoadFailingOnce() {
  ++gPropLoads;
  return gPropFailures-- > 0 ? 0 : 1;
}

TEST_F(MapFileTest, ASetThatFailedToLoadIsLoadedByTheSameMapAgain) {
  struct Case {
    const char* what;
    uint32_t MapFileHeader::*set;
    uint32_t* number;
    int (**hook)();
  } cases[] = {{"textures", &MapFileHeader::textureSet, &gMapObject.textureSet, nullptr},
               {"trees", &MapFileHeader::treeSet, &gSimTreeSet, &gMapHooks.loadTreeSet},
               {"buildings", &MapFileHeader::buildingSet, &gSimBuildingSet, &gMapHooks.loadBuildingSet}};
  const MapHooks saved = gMapHooks;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gMapObject.textureSet = gSimTreeSet = gSimBuildingSet = 0;  // as the fixture has them loaded
    MakeMap(2, 2);
    gPropLoads = 0;
    gPropFailures = 1;
    if (c.hook) *c.hook = PropLoadFailingOnce;
    MapFileHeader h = FlatHeader(2, 2);
    h.*c.set = 7;
    std::vector<MapCell> cells(4, MapCell{});
    std::vector<uint8_t> file;
    MapFileEncode(h, cells.data(), nullptr, &file);
    MessageBoxRecorderClear();
    EXPECT_FALSE(DataSet(file.data(), static_cast<uint32_t>(file.size())));
    EXPECT_EQ(*c.number, kNoMapSet);
    const uint32_t numbers[] = {gMapObject.textureSet, gSimTreeSet, gSimBuildingSet};
    EXPECT_EQ(std::count(numbers, numbers + 3, 0u), 2) << "the other sets keep the numbers of what is loaded";
    const int again = DataSet(file.data(), static_cast<uint32_t>(file.size()));
    if (c.hook) {
      EXPECT_TRUE(again);
      EXPECT_EQ(gPropLoads, 2) << "loaded again";
      EXPECT_EQ(*c.number, 7u);
    } else {
      EXPECT_FALSE(again);
      EXPECT_EQ(MessageBoxRecorded().size(), 2u) << "the textures were tried again";
    }
    gMapHooks = saved;
  }
}

// The demo map, as the build packs it, loads and every unit stands on a free cell.
TEST_F(MapFileTest, DemoMapLoadsFromTheBuiltArchive) {
  const char* game = std::getenv("QK_GAME_DIR");
  if (!game) GTEST_SKIP() << "QK_GAME_DIR is not set";
  const std::string pak = std::string(game) + "/Pack/SIMULATION.pak";
  if (!OpenArchive(&gSimulationArchive, pak.c_str())) GTEST_SKIP() << "the demo game is not built";
  gMapObject.textureSet = 1;  // already "loaded": no device here to load the atlases on
  gSimTreeSet = gSimBuildingSet = 1;
  const int loaded = DataLoad(1);
  CloseArchive(&gSimulationArchive);
  ASSERT_TRUE(loaded);
  MapDeriveCells();
  EXPECT_EQ(gMapObject.width, 8u);
  EXPECT_EQ(gMapObject.height, 6u);
  ASSERT_GE(gMapPlacements.count, 2);
  for (int32_t i = 1; i < gMapPlacements.count; i++) {
    const MapPlacement& p = gMapPlacements.data[i];
    EXPECT_TRUE(MapCellIsFree(p.x, p.z)) << i;
  }
  EXPECT_TRUE(MessageBoxRecorded().empty());
}

}  // namespace
