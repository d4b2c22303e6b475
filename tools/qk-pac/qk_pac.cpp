// qk-pac: makes, lists and unpacks the per-folder ".pac" packs with the game's own pack code.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/pac_pack.h"
#include "platform/paths.h"
#include "tool_files.h"

namespace {

const char kTool[] = "qk-pac";

const char kUsage[] =
    "usage: qk-pac c OUT.pac DIR   pack the files of DIR (a pack stands in for one folder;\n"
    "                              subfolders are skipped)\n"
    "       qk-pac t IN.pac        list the entries: size and name\n"
    "       qk-pac x IN.pac DIR    unpack every entry into DIR\n";

// Reads the whole folder into memory and then writes the pack in one call. The false keeps
// CollectFolder out of the subfolders, as a pack stands for a single folder.
int Create(const std::string& out, const std::string& dir) {
  std::vector<ToolFile> files;
  std::string error;
  if (!CollectFolder(dir, false, files, error)) return ToolFail(kTool, error);
  std::vector<PackSourceEntry> entries;
  // Names and contents are moved, not copied, so files must not be used after this loop.
  for (ToolFile& f : files) entries.push_back({std::move(f.name), std::move(f.data)});
  if (!WritePackFile(HostToGamePath(out).c_str(), std::move(entries))) return ToolFail(kTool, "cannot make " + out);
  return 0;
}

// Lists the entries when dir is null and unpacks them into dir otherwise. The first failure ends
// the loop, and files written before it stay on disk.
int ForEachEntry(const std::string& in, const std::string* dir) {
  if (!OpenPackFile(HostToGamePath(in).c_str()))
    return ToolFail(kTool, in + ": not a readable .pac pack (missing, truncated or foreign)");
  // The index is copied so that the pack's own state is left as the reader keeps it.
  std::vector<PackFileEntry> index(gPackInfo->entries, gPackInfo->entries + gPackInfo->header.entryCount);
  // Failures in the loop set status and break instead of returning, so that ClosePackFile is
  // reached on those paths too.
  int status = 0;
  for (const PackFileEntry& e : index) {
    if (!dir) {
      std::printf("%10u  %s\n", e.size, DisplayName(e.name).c_str());
      continue;
    }
    std::string path;
    // A backslash would mean a subfolder, which a pack does not have. EntryHostPath then decides
    // on the rest of the name and builds the path.
    if (std::strchr(e.name, '\\') || !EntryHostPath(*dir, e.name, path)) {
      status = ToolFail(kTool, std::string("refusing the entry name \"") + DisplayName(e.name) + "\"");
      break;
    }
    std::string data(e.size, '\0');
    // An entry of 0 bytes has no buffer of its own, so the read gets the address of this spare
    // byte with a length of 0.
    char none = 0;
    if (!ReadPackEntry(e.size ? data.data() : &none, 0, e.size, e.name)) {
      status = ToolFail(kTool, std::string("cannot read the entry ") + DisplayName(e.name));
      break;
    }
    if (!WriteToolFile(path, data)) {
      status = ToolFail(kTool, "cannot write " + path);
      break;
    }
  }
  ClosePackFile();
  return status;
}

}  // namespace

int main(int argc, char** argv) { return RunArchiveTool(argc, argv, {kUsage, Create, ForEachEntry}); }
