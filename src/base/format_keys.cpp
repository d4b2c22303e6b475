#include "base/format_keys.h"

#include <string>

#include "platform/settings.h"

namespace {

const FormatKeys kDefaults = {
    0x5A, 0xA5, 0x2B, 0x37, 0x0A3C5E71u, 0x3F, {0x1F3D, 0x6B29, 0x9A47, 0xD465},
};

bool gLoaded = false;
FormatKeys gKeys;

// Classes named after characters of the story, the settings naming them and our stand-ins
// (constant data: the battle's keyword table is laid out from the stand-ins before main).
constexpr int kWithheldClasses[3] = {49, 50, 60};
constexpr const char* kClassSettings[3] = {"ClassName49", "ClassName50", "ClassName60"};
constexpr const char* kClassStandIns[3] = {"賢明の神の代行者（代役）", "代役甲", "代役乙"};
std::string gClassNames[3];
constexpr size_t kClassNameBytes = 30;  // the width of an entry of the class table

uint32_t Read(const char* name, uint32_t def, uint32_t max) {
  int64_t v = SettingsGetInt("Format", name, def);
  return (v < 0 || (uint64_t)v > max) ? def : (uint32_t)v;
}

void Load() {
  gKeys = kDefaults;
  gKeys.pakDirKey = (uint8_t)Read("PakDirKey", kDefaults.pakDirKey, 0xFF);
  gKeys.pakDataKey = (uint8_t)Read("PakDataKey", kDefaults.pakDataKey, 0xFF);
  gKeys.scriptShift = (uint8_t)Read("ScriptShift", kDefaults.scriptShift, 0xFF);
  gKeys.saveShift = (uint8_t)Read("SaveShift", kDefaults.saveShift, 0xFF);
  gKeys.cpsKey = Read("CpsKey", kDefaults.cpsKey, 0x0FFFFFFF);
  gKeys.cpsXorPos = Read("CpsXorPos", kDefaults.cpsXorPos, 0xFF);
  static const char* kSwapNames[4] = {"CpsSwap0", "CpsSwap1", "CpsSwap2", "CpsSwap3"};
  for (int i = 0; i < 4; ++i) gKeys.cpsSwap[i] = Read(kSwapNames[i], kDefaults.cpsSwap[i], 0xFFFF);
  for (int i = 0; i < 3; ++i) {
    gClassNames[i] = SettingsGetString("Format", kClassSettings[i], kClassStandIns[i]);
    // A name wider than an entry would shift every later class; it keeps the stand-in.
    if (gClassNames[i].empty() || gClassNames[i].size() > kClassNameBytes) gClassNames[i] = kClassStandIns[i];
  }
  gLoaded = true;
}

}  // namespace

const FormatKeys& GetFormatKeys() {
  if (!gLoaded) Load();
  return gKeys;
}

const char* WithheldClassName(int classNumber) {
  if (!gLoaded) Load();
  for (int i = 0; i < 3; ++i)
    if (kWithheldClasses[i] == classNumber) return gClassNames[i].c_str();
  return nullptr;
}

const char* WithheldClassStandIn(int classNumber) {
  for (int i = 0; i < 3; ++i)
    if (kWithheldClasses[i] == classNumber) return kClassStandIns[i];
  return nullptr;
}

const FormatKeys& DefaultFormatKeys() { return kDefaults; }

void SetFormatKeysForTest(const FormatKeys* keys) {
  if (keys) {
    gKeys = *keys;
    for (int i = 0; i < 3; ++i)
      if (gClassNames[i].empty()) gClassNames[i] = kClassStandIns[i];
    gLoaded = true;
  } else {
    Load();
  }
}
