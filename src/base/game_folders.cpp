#include "base/game_folders.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/error_message.h"
#include "platform/paths.h"
#include "platform/sjis.h"

char gGameDir[kGamePathSize];
char gSaveDir[kGamePathSize];
char gPackAltRoot[kGamePathSize] = "A:\\QK";
char gDataRootPath[kGamePathSize];
uint32_t gPackInGameDir[kPackCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
const char* const kPackNames[kPackCount] = {"SCRIPT", "SYSTEM", "BUSTUP",    "BG",         "CG",
                                            "SOUND",  "VOICE",  "THUMBNAIL", "SIMULATION", "MOVIE1"};

namespace {
const char kGameKey[] = "HKEY_CURRENT_USER\\Software\\ORVANE\\クォルテラアークノクターン";

// A folder as a box names it: as the system spells it, in the box's Shift-JIS (what that lacks
// shows as '?').
std::string ShownFolder(const std::string& folder, const std::string& host) {
  return host.empty() ? folder : Utf8ToSjis(host);
}

// Copies a text that must fit the 260-byte buffer with its terminator; 0 when it does not.
int CopyPath(char* out, const std::string& text) {
  if (text.size() >= (size_t)kGamePathSize) return 0;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 1;
}
}  // namespace

int InitGameDir() {
  gGameDir[0] = 0;
  const std::string folder = ProgramFolder();
  const std::string host = folder.empty() ? "" : HostPath(folder.c_str());
  if (!host.empty() && CopyPath(gGameDir, folder) && ::chdir(host.c_str()) == 0) return 1;
  gGameDir[0] = 0;
  return ErrorMessage("InitGameDir", "ゲームフォルダを開けません。\n%s", ShownFolder(folder, host).c_str());
}

void GetSaveDir() {
  gSaveDir[0] = 0;
  // Only a folder that fits the buffer with its terminator is taken; anything else means the
  // default folder (a cut-off value would name a folder nobody asked for).
  CopyPath(gSaveDir, SettingsGamePath(kGameKey, "SaveDir"));
  if (!gSaveDir[0]) CopyPath(gSaveDir, std::string(gGameDir) + "\\Save");
  if (!MakeDirectories(gSaveDir))
    ErrorMessage("GetSaveDir", "セーブフォルダを作成できません。\n%s", ShownFolder(gSaveDir, HostPath(gSaveDir)).c_str());
}

void CheckPackPresence() {
  std::string alt = SettingsGamePath("QK", "PackAltRoot");
  if (alt.empty() || !CopyPath(gPackAltRoot, alt)) CopyPath(gPackAltRoot, "A:\\QK");
  for (int i = 0; i < kPackCount; ++i) {
    if (i == kPackSimulation) continue;
    char path[kGamePathSize * 2];
    std::snprintf(path, sizeof path, "%s\\PACK\\%s.pak", gGameDir, kPackNames[i]);
    gPackInGameDir[i] = PathExists(path) ? 1 : 0;
  }
}

const char* PackRoot(int pack) { return gPackInGameDir[pack] ? gGameDir : gPackAltRoot; }
