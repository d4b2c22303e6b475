// The battle map reader on arbitrary bytes: applied with DataSet, then the cells are derived and
// a fill, a walk, a movement range and a shot are run over whatever map it left, as a battle would.
// fuzz-links: qk_battle
#include <cstring>
#include <string>
#include <vector>

#include "battle/grid_search.h"
#include "battle/map_data.h"
#include "battle/map_file.h"
#include "battle/move_range.h"
#include "battle/target_range.h"
#include "fuzz_support.h"
#include "platform/message_box.h"

namespace {

std::string Seed(uint32_t version, uint32_t w, uint32_t h, uint32_t placements) {
  MapFileHeader header = {};
  header.version = version;
  header.width = w;
  header.height = h;
  header.placementCount = placements;
  header.waterNumber = 1;
  header.waterLevel = -0.5f;
  std::vector<MapCell> cells(static_cast<size_t>(w) * h, MapCell{});
  for (size_t i = 0; i < cells.size(); i++) {
    cells[i].heights[i & 3] = static_cast<float>(i % 5) * 0.5f - 0.75f;
    cells[i].propKind = i % 7 == 3 ? 1 : 0;
  }
  std::vector<MapPlacement> units(placements, MapPlacement{1, 1, 1, 2, 1, 1, 0, 0, 0});
  std::vector<uint8_t> file;
  MapFileEncode(header, cells.data(), units.data(), &file);
  return std::string(file.begin(), file.end());
}

}  // namespace

QK_FUZZ_SEEDS(dir) {
  FuzzWriteSeed(dir, "v1", Seed(1, 3, 2, 2));
  FuzzWriteSeed(dir, "v4", Seed(4, 5, 4, 1));
  FuzzWriteSeed(dir, "v5", Seed(5, 6, 6, 3));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    MessageBoxRecorderBegin(0);
    MessageBoxRecorderSetEcho(false);
    gMapObject.textureSet = 0;
    return true;
  }();
  (void)quiet;
  const FuzzBoxesForgottenAtReturn boxes;
  // Texture, tree and building sets stay as they are: only the reader is under test here.
  std::vector<uint8_t> block(data, data + size);
  if (block.size() >= 24) std::memset(block.data() + 12, 0, 12);
  if (!DataSet(block.data(), static_cast<uint32_t>(block.size())) || !gMapObject.width) return 0;
  MapDeriveCells();
  const int32_t x = static_cast<int32_t>(gMapObject.width / 2), z = static_cast<int32_t>(gMapObject.height / 2);
  int32_t count = 0;
  MoveRangeShow(x, z, 6, 1, 1, &count);
  FloodPath(0, 0);
  TargetRangeShow(x, z, 1, 4, 5, &count, 0);
  return 0;
}
