// qk-pak: makes, lists and unpacks the game's ".pak" archives with the game's own archive code.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/heap_block.h"
#include "base/pak_archive.h"
#include "platform/paths.h"
#include "tool_files.h"

namespace {

const char kTool[] = "qk-pak";

const char kUsage[] =
    "usage: qk-pak c OUT.pak DIR   pack every file below DIR (subfolders become FOLDER\\NAME)\n"
    "       qk-pak t IN.pak        list the entries: size and stored name\n"
    "       qk-pak x IN.pak DIR    unpack every entry into DIR\n"
    "Names are stored upper-cased. The scrambling keys are PakDirKey and PakDataKey of the\n"
    "section [Format] of the settings file, with the game's defaults.\n";

// Reads everything below dir into memory, sorts it and writes the archive in one call. The true
// makes CollectFolder go into subfolders.
int Create(const std::string& out, const std::string& dir) {
  std::vector<ToolFile> files;
  std::string error;
  if (!CollectFolder(dir, true, files, error)) return ToolFail(kTool, error);
  // The stored order is that of the stored names, so that unpacking and packing again gives the
  // same archive.
  std::stable_sort(files.begin(), files.end(), [](const ToolFile& a, const ToolFile& b) {
    // Both names are compared upper-cased, the way they are stored: "b.txt" sorts after "A.TXT"
    // and before "C.TXT", while a plain comparison would put it after both.
    return PakUpperName(a.name.c_str()) < PakUpperName(b.name.c_str());
  });
  std::vector<PakSourceEntry> entries;
  // The contents are moved out of files, so the sorting has to be finished by now.
  for (ToolFile& f : files) entries.push_back({std::move(f.name), std::move(f.data)});
  if (!WriteArchive(HostToGamePath(out).c_str(), entries)) return ToolFail(kTool, "cannot make " + out);
  return 0;
}

// Lists the entries when dir is null and unpacks them otherwise, stopping at the first failure
// with the earlier files left in place.
int ForEachEntry(const std::string& in, const std::string* dir) {
  PakArchive archive;
  ClearArchive(&archive);
  if (!OpenArchive(&archive, HostToGamePath(in).c_str()))
    return ToolFail(kTool, in + ": not a readable .pak archive (missing, truncated, foreign, or other keys)");
  int status = 0;
  // The test of status ends the loop after a failed read or write, which go on to FreeBuffer
  // instead of breaking out. A refused name can break at once, as no buffer exists yet.
  for (uint32_t i = 0; i < archive.entryCount && status == 0; ++i) {
    const PakEntry& e = archive.entries[i];
    if (!dir) {
      std::printf("%10u  %s\n", e.size, DisplayName(e.name).c_str());
      continue;
    }
    std::string path;
    if (!EntryHostPath(*dir, e.name, path)) {
      status = ToolFail(kTool, "refusing the entry name \"" + DisplayName(e.name) + "\"");
      break;
    }
    // Set anew for each entry, so that FreeBuffer never sees the pointer of the entry before.
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!ReadArchiveEntry(&archive, e.name, &data, &size)) {
      status = ToolFail(kTool, "cannot read the entry " + DisplayName(e.name));
    } else if (!WriteToolFile(path, std::string((const char*)data, size))) {
      status = ToolFail(kTool, "cannot write " + path);
    }
    // The write has taken its own copy of the bytes in a std::string, so the buffer can go now.
    FreeBuffer(data);
  }
  CloseArchive(&archive);
  return status;
}

}  // namespace

int main(int argc, char** argv) { return RunArchiveTool(argc, argv, {kUsage, Create, ForEachEntry}); }
