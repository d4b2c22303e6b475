// qk-names: lists every file the game folder's scenario scripts and battle tables name that the
// game would not find, and every effect the battle tables name that the effect model has no entry for,
// so that a demo build never ships a sound, picture, map, movie or effect it lacks.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "base/game_folders.h"
#include "base/heap_block.h"
#include "base/pak_archive.h"
#include "battle/sim_file.h"
#include "named_file.h"
#include "platform/paths.h"
#include "scenario/script_file.h"
#include "tool_files.h"

namespace {

// Opens the game folder's archives, gathers the names that scripts and tables mention into one
// list, and looks each of them up. The stages share global state and must run in order: the game
// folder path, then the archives, then the table readers, whose loaded tables the effect
// collectors use. The list is then sorted and stripped of repeats before Found checks it entry by
// entry. Each missing name gets its own line on stderr, and any of them makes the run fail.
const char kTool[] = "qk-names";

struct ArchiveName {
  const char* name;
  PakArchive* archive;
};
// Drives both the opening of the archives and the lookup by name, so an archive added here is
// opened as Pack\NAME.pak and can be found under the same name.
const ArchiveName kArchives[] = {
    {"SCRIPT", &gScriptArchive}, {"BG", &gBgArchive},       {"CG", &gCgArchive},
    {"BUSTUP", &gBustupArchive}, {"SYSTEM", &gSystemArchive}, {"VOICE", &gVoiceArchive},
    {"SOUND", &gSoundArchive},   {"THUMBNAIL", &gThumbnailArchive}, {"SIMULATION", &gSimulationArchive},
};

// Null for a name that is not in the table; Found passes the result straight on, so the collectors
// must use only names listed there.
PakArchive* ArchiveOf(const std::string& name) {
  for (const ArchiveName& a : kArchives)
    if (name == a.name) return a.archive;
  return nullptr;
}

// The archive field picks the kind of lookup. An empty one means a path below the game folder; the
// effect model's name means that the entry is a decimal code, which stoi can rely on since
// AddEffect wrote it.
bool Found(const NamedFile& f) {
  if (f.archive.empty()) return PathIsFile((std::string(gGameDir) + "\\" + f.entry).c_str());
  if (f.archive == "SIMULATION") return SimFileExists(f.entry.c_str());
  if (f.archive == kEffectModel) return EffectModelHolds(std::stoi(f.entry));
  return FindArchiveEntry(ArchiveOf(f.archive), f.entry.c_str());
}

void ScriptsNamedFiles(std::vector<NamedFile>& named) {
  for (uint32_t i = 0; i < gScriptArchive.entryCount; ++i) {
    const char* name = gScriptArchive.entries[i].name;
    const size_t length = std::strlen(name);
    // The length is checked first so that the suffix comparison cannot start before the name. Only
    // the upper-case ending counts.
    if (length < 3 || std::strcmp(name + length - 3, ".CS") != 0) continue;
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!ReadArchiveEntry(&gScriptArchive, name, &data, &size)) continue;
    // Decoded in place, before the text is copied into a string and the buffer freed.
    ScriptDecodeBytes(data, size);
    ScriptNamedFiles(name, std::string((const char*)data, size), named);
    FreeBuffer(data);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ToolInit();
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr,
                 "usage: qk-names GAMEDIR   every file the scripts of Pack/SCRIPT.pak and the battle tables\n"
                 "                          name, checked against the archives and files of GAMEDIR,\n"
                 "                          and every effect the tables name, against its effect model;\n"
                 "                          the missing ones are listed and the exit code is 1\n");
    return 2;
  }
  // Set before anything else because the archive paths, the weapon table and plain file lookups
  // are all built on it.
  std::snprintf(gGameDir, sizeof gGameDir, "%s", HostToGamePath(argv[1]).c_str());
  for (const ArchiveName& a : kArchives) {
    const std::string path = std::string(gGameDir) + "\\Pack\\" + a.name + ".pak";
    if (!OpenArchive(a.archive, path.c_str())) return ToolFail(kTool, std::string("cannot open ") + a.name + ".pak");
  }
  std::vector<NamedFile> named;
  ScriptsNamedFiles(named);
  std::string error;
  // Has to come before the two effect collectors, which read the tables it loads.
  if (!TableNamedFiles(named, error)) return ToolFail(kTool, error);
  TableNamedEffects(named);
  if (!WeaponNamedEffects(named, error)) return ToolFail(kTool, error);
  // A file named in many places is reported once for each script or table.
  std::sort(named.begin(), named.end(), [](const NamedFile& a, const NamedFile& b) {
    return std::tie(a.where, a.archive, a.entry) < std::tie(b.where, b.archive, b.entry);
  });
  // unique only removes neighbours, hence the sort on the same three fields. A sound named twice
  // in one script is listed once, but in two scripts twice.
  named.erase(std::unique(named.begin(), named.end(),
                          [](const NamedFile& a, const NamedFile& b) {
                            return a.where == b.where && a.archive == b.archive && a.entry == b.entry;
                          }),
              named.end());
  int missing = 0;
  for (const NamedFile& f : named) {
    if (Found(f)) continue;
    ++missing;
    // Describes the entry by its kind; the tests follow those in Found.
    const std::string where = f.archive.empty()           ? f.entry
                              : f.archive == kEffectModel ? "effect " + f.entry + " of " + f.archive
                                                          : f.archive + ".pak: " + f.entry;
    std::fprintf(stderr, "%s: %s names %s, which is missing\n", kTool, DisplayName(f.where).c_str(),
                 DisplayName(where).c_str());
  }
  if (missing) return ToolFail(kTool, std::to_string(missing) + " named files are missing");
  std::printf("%s: %zu named files, none missing\n", kTool, named.size());
  return 0;
}
