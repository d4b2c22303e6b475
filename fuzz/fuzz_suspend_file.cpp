// The suspend file "SIMULATION.DAT" on arbitrary bytes: read whole, its first half checked as a
// battle snapshot and, when the check takes it, the battle restored from it as the title's continue
// does. The script state alone (68,628 bytes) is longer than the inputs the fuzzer makes, so an
// input whose first byte is even gets a valid state of a small script spliced in where its header
// places it and is taken twice (as the current snapshot and its restart point); an odd first byte
// takes the input as the whole file.
// fuzz-links: qk_battle
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_access.h"
#include "base/game_folders.h"
#include "battle/map_data.h"
#include "battle/sim_events.h"
#include "battle/sim_snapshot.h"
#include "battle/sim_state.h"
#include "battle/trap_grid.h"
#include "battle/unit.h"
#include "fuzz_support.h"
#include "graphics/d3d/dx_device.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "scenario/save_file.h"
#include "scenario/script_file.h"
#include "scenario/script_scene.h"
#include "scenario/script_state_save.h"

namespace {

const char kScript[] = "#(0){ while(1){ $SIMULATION[3]; } }";

std::string ValidState() {
  static ScriptScene scene;
  std::snprintf(scene.scriptName, sizeof scene.scriptName, "FUZZ");
  std::string state(kSaveStateBytes, '\0');
  ScriptSaveState(scene, reinterpret_cast<uint8_t*>(state.data()));
  return state;
}

// The snapshot of a 3 x 2 map with two units and a turn order of one, with its script state cut
// out (the target splices it back).
std::string SmallBattle() {
  gMapObject.cells.Create(3, 2);
  gMapObject.width = 3, gMapObject.height = 2;
  TrapGridCreate();
  gUnits.Reserve(3, 10);
  gUnits.count = 2;
  gUnits.data[1] = Unit{};
  gUnits.data[1].index = 1;
  gUnits.data[1].cellX = 2;
  gUnits.data[1].statuses[7] = 3002;
  gTurnOrder.Reserve(2, 10);
  gTurnOrder.data[0] = 1;
  gTurnOrder.count = 1;
  gSimEvents.count = 0;
  std::snprintf(gScriptScene.scriptName, sizeof gScriptScene.scriptName, "FUZZ");
  SimSnapshotBuild();
  std::string image(reinterpret_cast<const char*>(gSimSnapshot), gSimSnapshotSize);
  SimSnapshotHeader header;
  SimSnapshotHeaderRead(gSimSnapshot, &header);
  const SimSnapshotLayout l = SimSnapshotLayoutOf(header);
  image.erase((size_t)l.scriptState, kSaveStateBytes);
  return std::string(1, '\0') + image;
}

// Puts the valid script state into the input where the input's header says it lies.
std::string Spliced(const uint8_t* data, size_t size) {
  std::string file(reinterpret_cast<const char*>(data), size);
  if (file.size() < kSnapshotHeaderBytes) return file;
  SimSnapshotHeader header;
  SimSnapshotHeaderRead(data, &header);
  const uint64_t at = SimSnapshotLayoutOf(header).scriptState;
  if (at > file.size()) return file;
  static const std::string state = ValidState();
  file.insert((size_t)at, state);
  return file + file;
}

void SetUpFolders() {
  const std::string dir = FuzzScratchDir();
  std::snprintf(gSaveDir, sizeof gSaveDir, "%s", HostToGamePath(dir).c_str());
  std::snprintf(gGameDir, sizeof gGameDir, "%s", HostToGamePath(dir).c_str());
  std::string text = kScript;
  ScriptEncodeBytes(reinterpret_cast<uint8_t*>(text.data()), text.size());
  std::filesystem::create_directories(dir + "/Data/Script");
  FuzzWriteScratch("Data/Script/FUZZ.cs", reinterpret_cast<const uint8_t*>(text.data()), text.size());
  gD3DDevice = FuzzDevice3D();
}

}  // namespace

QK_FUZZ_SEEDS(dir) { FuzzWriteSeed(dir, "small-battle", SmallBattle()); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (MessageBoxRecorderBegin(0), MessageBoxRecorderSetEcho(false), SetUpFolders(), true);
  (void)ready;
  const FuzzBoxesForgottenAtReturn boxes;
  if (size < 1) return 0;
  const std::string file = data[0] & 1 ? std::string(reinterpret_cast<const char*>(data + 1), size - 1)
                                       : Spliced(data + 1, size - 1);
  const std::string path = FuzzWriteScratch("SIMULATION.DAT", reinterpret_cast<const uint8_t*>(file.data()), file.size());
  uint8_t* block = nullptr;
  uint32_t length = 0;
  if (FileReadAll(HostToGamePath(path).c_str(), &block, &length)) {
    SimSnapshotHeader header;
    if (SimSnapshotCheck(block, length / 2, &header)) SimSnapshotRestore(block, header, 0);
  }
  std::free(block);
  return 0;
}
