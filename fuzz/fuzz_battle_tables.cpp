// The battle's three CSV table loaders on an arbitrary file, read as the loose "TYPE.CSV",
// "SKILL.CSV" and "VOICE.CSV" of a scratch game folder; then every text word of every record is
// looked up, as the battle does.
// fuzz-links: qk_battle
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/game_folders.h"
#include "battle/skill_table.h"
#include "battle/unit_type_table.h"
#include "battle/voice_table.h"
#include "fuzz_support.h"
#include "platform/message_box.h"
#include "platform/paths.h"

namespace {

std::string Row(int number, int cells, const char* filler) {
  std::string line = std::to_string(number);
  for (int i = 1; i < cells; i++) line += std::string(",") + (i == 1 ? "NAME" : filler);
  return line + "\r\n";
}

// Touches every word as a text, so an offset outside the block would be caught.
template <class T, class F>
void Walk(const GrowArray<T>& table, int words, F text) {
  for (int32_t r = 0; r < table.count; r++)
    for (int w = 0; w < words; w++)
      if (const char* s = text(&table.data[r], w)) (void)std::strlen(s);
}

}  // namespace

QK_FUZZ_SEEDS(dir) {
  FuzzWriteSeed(dir, "plain", "ID,NAME\r\n" + Row(0, 37, "1") + Row(1, 37, "") + Row(2, 80, "10+5"));
  FuzzWriteSeed(dir, "series", Row(0, 80, "-3") + Row(1, 80, "\"q\"") + "2,a,b,-\r\n3,,,\r\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    MessageBoxRecorderBegin(0);
    MessageBoxRecorderSetEcho(false);
    std::filesystem::create_directories(FuzzScratchDir() + "/DATA/SIMULATION");
    std::snprintf(gGameDir, sizeof gGameDir, "%s", HostToGamePath(FuzzScratchDir()).c_str());
    return std::string("DATA/SIMULATION/");
  }();
  const FuzzBoxesForgottenAtReturn boxes;
  for (const char* name : {"TYPE.CSV", "SKILL.CSV", "VOICE.CSV"}) FuzzWriteScratch((folder + name).c_str(), data, size);
  TypeDataLoad();
  SkillDataLoad();
  VoiceDataLoad();
  Walk(gUnitTypes, kUnitTypeWords, UnitTypeText);
  Walk(gSkillTable, kSkillWords, SkillText);
  Walk(gVoiceTable, kVoiceSlotCount, VoiceSlotName);
  return 0;
}
