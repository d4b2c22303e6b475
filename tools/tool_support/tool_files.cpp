/*
 * Gives the command-line tools their common ground: start-up, error messages, whole-file reading
 * and writing, and the command switch for archive tools. Names inside archives are Shift-JIS with
 * backslashes, while host paths are UTF-8 with slashes. CollectFolder converts from host to
 * archive names when packing, and EntryHostPath converts back. Failures come back as false or an
 * exit code, with the wording left to the caller or put in an error string.
 */
#include "tool_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/sjis.h"

namespace fs = std::filesystem;

// The last argument makes setenv replace a value already in the environment.
void ToolInit() { setenv("QK_HEADLESS", "1", 1); }

// Listing and extraction share forEachEntry: "t" passes a null folder, "x" a pointer to a local
// string that lives only for the length of the call. Unmatched arguments give the usage text and
// 2.
int RunArchiveTool(int argc, char** argv, const ArchiveToolCommands& commands) {
  ToolInit();
  std::string command = argc >= 2 ? argv[1] : "";
  if (command == "--help" || command == "-h") {
    std::fputs(commands.usage, stdout);
    return 0;
  }
  if (command == "c" && argc == 4) return commands.create(argv[2], argv[3]);
  if (command == "t" && argc == 3) return commands.forEachEntry(argv[2], nullptr);
  if (command == "x" && argc == 4) {
    std::string dir = argv[3];
    return commands.forEachEntry(argv[2], &dir);
  }
  std::fputs(commands.usage, stderr);
  return 2;
}

int ToolFail(const char* tool, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", tool, message.c_str());
  return 1;
}

std::string DisplayName(const std::string& sjisName) { return SjisToUtf8(sjisName); }

bool ReadToolFile(const std::string& hostPath, std::string& data) {
  std::ifstream in(hostPath, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  data = all.str();
  // Only in is checked: inserting an empty file's buffer sets the fail bit on all, yet an empty
  // file is a valid read.
  return !in.bad();
}

bool CollectFolder(const std::string& hostDir, bool recursive, std::vector<ToolFile>& files, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(hostDir, ec)) {
    error = hostDir + " is not a folder";
    return false;
  }
  std::vector<fs::path> found;
  auto take = [&](const fs::directory_entry& e) {
    if (e.is_regular_file(ec)) {
      found.push_back(e.path());
    } else if (!recursive && e.is_directory(ec)) {
      std::fprintf(stderr, "note: %s skipped (a pack holds the files of one folder)\n", e.path().c_str());
    }
  };
  if (recursive) {
    // A failed open or step sets ec, which ends the loop and is reported below, so a half-read
    // folder is not taken for a complete one.
    for (fs::recursive_directory_iterator it(hostDir, ec), end; !ec && it != end; it.increment(ec)) take(*it);
  } else {
    for (fs::directory_iterator it(hostDir, ec), end; !ec && it != end; it.increment(ec)) take(*it);
  }
  if (ec) {
    error = "cannot read " + hostDir + ": " + ec.message();
    return false;
  }
  files.clear();
  for (const fs::path& p : found) {
    std::string relative = p.lexically_relative(hostDir).generic_string();
    // A file "a/b.txt" under the folder is stored as "a\b.txt".
    std::replace(relative.begin(), relative.end(), '/', '\\');
    ToolFile f;
    if (!Utf8ToSjis(relative, f.name)) {
      error = "no Shift-JIS form for the name " + relative;
      return false;
    }
    if (!ReadToolFile(p, f.data)) {
      error = "cannot read " + p.string();
      return false;
    }
    files.push_back(std::move(f));
  }
  // Directory order is unspecified; sorting by the name's bytes gives the same order on each run.
  std::sort(files.begin(), files.end(), [](const ToolFile& a, const ToolFile& b) { return a.name < b.name; });
  return true;
}

bool EntryHostPath(const std::string& hostDir, const std::string& sjisName, std::string& hostPath) {
  std::vector<std::string> parts(1);
  const char* p = sjisName.data();
  const char* end = p + sjisName.size();
  while (p < end) {
    int length = 1;
    // Goes by characters, not bytes, because the second byte of a Shift-JIS pair can equal a
    // backslash, as in 0x95 0x5C. Only a one-byte character may split the name.
    SjisNextChar(p, end, &length);
    if (length == 1 && (*p == '\\' || *p == '/')) {
      parts.emplace_back();
    } else {
      parts.back().append(p, (size_t)length);
    }
    p += length;
  }
  hostPath = hostDir;
  // An empty name still has one empty part and is refused. After false, hostPath may hold only the
  // first parts, so it must not be used.
  for (const std::string& part : parts) {
    // An empty component would make the name absolute or doubled; dot components could climb out.
    if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string::npos) return false;
    hostPath += "/" + SjisToUtf8(part);
  }
  return true;
}

bool WriteToolFile(const std::string& hostPath, const std::string& data) {
  std::error_code ec;
  fs::path path(hostPath);
  // ec is not looked at, since a folder that could not be made shows up when the file fails to
  // open.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(data.data(), (std::streamsize)data.size());
  // Closing flushes the buffer, so a late write error, such as a full disk, is seen only by a
  // check made afterwards.
  out.close();
  return !out.fail();
}
