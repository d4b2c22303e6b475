// Host-side file handling shared by the archive tools (qk-pak, qk-pac).
#pragma once
#include <string>
#include <vector>

// Tools never show a box: every report goes to stderr. Call first.
void ToolInit();

// The command line of an archive tool: "c OUT DIR" packs, "t IN" lists, "x IN DIR" unpacks,
// "--help" shows the usage text.
struct ArchiveToolCommands {
  const char* usage;
  int (*create)(const std::string& out, const std::string& dir);
  int (*forEachEntry)(const std::string& in, const std::string* dir);  // dir null: list only
};
int RunArchiveTool(int argc, char** argv, const ArchiveToolCommands& commands);

struct ToolFile {
  std::string name;  // Shift-JIS; below the walked folder, components joined by '\'
  std::string data;
};

// The regular files under hostDir (with subfolders when recursive; without, subfolders are skipped
// with a note), sorted by name. False with a message in error when the folder cannot be read or a
// name has no Shift-JIS form.
bool CollectFolder(const std::string& hostDir, bool recursive, std::vector<ToolFile>& files, std::string& error);

// The host path below hostDir for a stored name, its components split at '\' or '/' (Shift-JIS
// aware). False for a name that would leave the folder or is empty.
bool EntryHostPath(const std::string& hostDir, const std::string& sjisName, std::string& hostPath);

// Reads a whole host file; false when it cannot be read.
bool ReadToolFile(const std::string& hostPath, std::string& data);

// Writes a whole host file, creating parent folders.
bool WriteToolFile(const std::string& hostPath, const std::string& data);

// The stored name for a terminal (UTF-8).
std::string DisplayName(const std::string& sjisName);

// "qk-xxx: message" on stderr; returns 1 for use as an exit code.
int ToolFail(const char* tool, const std::string& message);
