// A save slot's file on arbitrary bytes: the slot header read at start-up, and the load of the slot,
// which checks the record and rebuilds the scene from it against a small script and a small loose
// CG in the game folder.
// fuzz-links: qk_scenario
// fuzz-max-len: 131072
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/format_keys.h"
#include "base/game_folders.h"
#include "fuzz_support.h"
#include "graphics/gdi/dib_surface.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "scenario/save_file.h"
#include "scenario/script_file.h"
#include "scenario/script_scene.h"
#include "scenario/script_state_save.h"
#include "scenario/system_screens.h"

namespace {

const char kScript[] = "#(0){ calc(W[0] = 1); while(W[0] < 3){ calc(W[0] = W[0] + 1); } }";

// A record of a game saved in the middle of the script, in the stored (shifted) form, with a CG
// named for one layer.
std::string SavedRecord(uint32_t valid, int layer = 0, const char* cg = "") {
  static ScriptScene scene;
  std::snprintf(scene.scriptName, sizeof scene.scriptName, "FUZZ");
  std::memset(scene.layerNames, 0, sizeof scene.layerNames);
  std::snprintf(scene.layerNames[layer], kLayerNameSize, "%s", cg);
  scene.gosubDepth = 1;
  scene.gosubReturn[0] = 10;
  scene.backlogWriteIndex = 3;
  SaveRecord record = {};
  record.header.valid = valid;
  ScriptSaveState(scene, record.state);
  std::vector<uint8_t> bytes(kSaveRecordBytes);
  WriteSaveRecord(record, bytes.data());
  for (uint8_t& b : bytes) b = (uint8_t)(b + GetFormatKeys().saveShift);
  return std::string((const char*)bytes.data(), bytes.size());
}

// The game folder with its script and a CG smaller than the screen, and the work screen the game
// loads a save onto.
void SetUp() {
  std::string dir = FuzzScratchDir();
  std::snprintf(gSaveDir, sizeof gSaveDir, "%s", HostToGamePath(dir).c_str());
  std::snprintf(gGameDir, sizeof gGameDir, "%s", HostToGamePath(dir).c_str());
  std::string text = kScript;
  ScriptEncodeBytes((uint8_t*)text.data(), text.size());
  std::filesystem::create_directories(dir + "/Data/Script");
  FuzzWriteScratch("Data/Script/FUZZ.cs", (const uint8_t*)text.data(), text.size());
  DibSurface small;
  void* image = nullptr;
  uint32_t size = 0;
  if (small.CreateDibSurface(32, 24, 24) && small.SaveDibSurface(&image, &size, 0)) {
    std::filesystem::create_directories(dir + "/Data/Graphic/CG");
    FuzzWriteScratch("Data/Graphic/CG/SMALL.bmp", (const uint8_t*)image, size);
  }
  std::free(image);
  gWorkScreen.CreateDibSurface(800, 600, 32);
}

}  // namespace

QK_FUZZ_SEEDS(dir) {
  FuzzWriteSeed(dir, "saved.ssd", SavedRecord(1));
  FuzzWriteSeed(dir, "short.ssd", SavedRecord(1).substr(0, kSaveSlotHeaderBytes));
  FuzzWriteSeed(dir, "picture-work-screen.ssd", SavedRecord(1, 0, "SMALL"));
  FuzzWriteSeed(dir, "picture-layer.ssd", SavedRecord(1, 1, "SMALL"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (MessageBoxRecorderBegin(0), MessageBoxRecorderSetEcho(false), SetUp(), true);
  (void)ready;
  const FuzzBoxesForgottenAtReturn boxes;
  FuzzWriteScratch("Save_00.ssd", data, size);
  ReadSlotHeader(0);
  // Valid records only: an empty one starts its scene in the scene player, which needs the screens.
  if (size >= 4 && (uint8_t)(data[0] - GetFormatKeys().saveShift) >= 1) SaveLoadSlot(kSlotLoad, 0);
  return 0;
}
