// A save slot's file on arbitrary bytes: the slot header read at start-up, and the load of the slot,
// which checks the record and rebuilds the scene from it against a small script in the game folder.
// fuzz-links: qk_scenario
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/format_keys.h"
#include "base/game_folders.h"
#include "fuzz_support.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "scenario/save_file.h"
#include "scenario/script_file.h"
#include "scenario/script_scene.h"
#include "scenario/script_state_save.h"

namespace {

const char kScript[] = "#(0){ calc(W[0] = 1); while(W[0] < 3){ calc(W[0] = W[0] + 1); } }";

// A record of a game saved in the middle of the script, in the stored (shifted) form.
std::string SavedRecord(uint32_t valid) {
  static ScriptScene scene;
  std::snprintf(scene.scriptName, sizeof scene.scriptName, "FUZZ");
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

void SetUpFolders() {
  std::string dir = FuzzScratchDir();
  std::snprintf(gSaveDir, sizeof gSaveDir, "%s", HostToGamePath(dir).c_str());
  std::snprintf(gGameDir, sizeof gGameDir, "%s", HostToGamePath(dir).c_str());
  std::string text = kScript;
  ScriptEncodeBytes((uint8_t*)text.data(), text.size());
  std::filesystem::create_directories(dir + "/Data/Script");
  FuzzWriteScratch("Data/Script/FUZZ.cs", (const uint8_t*)text.data(), text.size());
}

}  // namespace

QK_FUZZ_SEEDS(dir) {
  FuzzWriteSeed(dir, "saved.ssd", SavedRecord(1));
  FuzzWriteSeed(dir, "short.ssd", SavedRecord(1).substr(0, kSaveSlotHeaderBytes));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (MessageBoxRecorderBegin(0), MessageBoxRecorderSetEcho(false), SetUpFolders(), true);
  (void)ready;
  MessageBoxRecorderClear();
  FuzzWriteScratch("Save_00.ssd", data, size);
  ReadSlotHeader(0);
  // Valid records only: an empty one starts its scene in the scene player, which needs the screens.
  if (size >= 4 && (uint8_t)(data[0] - GetFormatKeys().saveShift) >= 1) SaveLoadSlot(kSlotLoad, 0);
  return 0;
}
