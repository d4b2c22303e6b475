#include "base/game_folders.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/paths.h"
#include "platform/settings.h"

char gGameDir[kGamePathSize];
char gSaveDir[kGamePathSize];
char gPackAltRoot[kGamePathSize] = "A:\\QK";
char gDataRootPath[kGamePathSize];
uint32_t gPackInGameDir[kPackCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
const char* const kPackNames[kPackCount] = {"SCRIPT", "SYSTEM", "BUSTUP",    "BG",         "CG",
                                            "SOUND",  "VOICE",  "THUMBNAIL", "SIMULATION", "MOVIE1"};

namespace {
const char kGameKey[] = "HKEY_CURRENT_USER\\Software\\ORVANE\\クォルテラアークノクターン";

// Copies a text that must fit the 260-byte buffer with its terminator; 0 when it does not.
int CopyPath(char* out, const std::string& text) {
  if (text.size() >= (size_t)kGamePathSize) return 0;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 1;
}
}  // namespace

int InitGameDir() {
  gGameDir[0] = 0;
  std::string folder = ProgramFolder();
  if (folder.empty() || !CopyPath(gGameDir, folder)) return 0;
  std::string host = HostPath(gGameDir);
  if (host.empty() || ::chdir(host.c_str()) != 0) return 0;
  return 1;
}

void GetSaveDir() {
  gSaveDir[0] = 0;
  std::string data;
  int type = kRegNone;
  // Only a string that fits the buffer with its terminator is taken; anything else means the
  // default folder (a cut-off or binary value would name a folder nobody asked for).
  if (SettingsQueryValue(kGameKey, "SaveDir", data, type) && type == kRegSz &&
      std::memchr(data.data(), 0, data.size()) == nullptr)
    CopyPath(gSaveDir, data);
  if (!gSaveDir[0]) CopyPath(gSaveDir, std::string(gGameDir) + "\\Save");
  MakeDirectories(gSaveDir);
}

void CheckPackPresence() {
  std::string alt = SettingsGetString("QK", "PackAltRoot", "A:\\QK");
  if (!CopyPath(gPackAltRoot, alt)) CopyPath(gPackAltRoot, "A:\\QK");
  for (int i = 0; i < kPackCount; ++i) {
    if (i == kPackSimulation) continue;
    char path[kGamePathSize * 2];
    std::snprintf(path, sizeof path, "%s\\PACK\\%s.pak", gGameDir, kPackNames[i]);
    gPackInGameDir[i] = PathExists(path) ? 1 : 0;
  }
}

const char* PackRoot(int pack) { return gPackInGameDir[pack] ? gGameDir : gPackAltRoot; }
