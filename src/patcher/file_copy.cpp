// Writing one carried file into the game folder.
#include <cstdio>
#include <string>

#include "patcher/patcher.h"
#include "patcher/patcher_texts.h"
#include "platform/file_write.h"
#include "platform/message_box.h"
#include "platform/sjis.h"

namespace {

// A carried file may only land inside the game folder: a relative path of plain names, with no
// empty, "." or ".." component and no drive.
bool StaysInGameFolder(const std::string& path) {
  if (path.empty()) return false;
  std::string component;
  for (size_t i = 0; i <= path.size(); ++i) {
    char c = i < path.size() ? path[i] : '\\';
    if (i + 1 < path.size() && SjisIsLeadByte((unsigned char)c)) {
      component += c;
      component += path[++i];
      continue;
    }
    if (c == '\\' || c == '/') {
      if (component.empty() || component == "." || component == "..") return false;
      component.clear();
    } else if (c == ':') {
      return false;
    } else {
      component += c;
    }
  }
  return true;
}

// The folder part of a path: everything before its last separator, or empty.
std::string FolderOf(const std::string& path) {
  size_t cut = std::string::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    if (i + 1 < path.size() && SjisIsLeadByte((unsigned char)path[i])) { ++i; continue; }
    if (path[i] == '\\' || path[i] == '/') cut = i;
  }
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// The relative path as the failure line writes it, backslashes doubled.
std::string Quoted(const char* path) {
  std::string out;
  for (const char* p = path; *p; ++p) {
    if (SjisIsLeadByte((unsigned char)*p) && p[1]) { out += *p++; out += *p; continue; }
    out += *p;
    if (*p == '\\') out += '\\';
  }
  return out;
}

}  // namespace

int FileSave(const char* name, const void* buffer, uint32_t size) {
  if (!name || !*name || size == 0 || !buffer) {
    DebugOutput("■ ERROR : ( Name == NULL ) || ( *Name == 0 ) || ( Size == 0 ) || ( Buffer == NULL )\n");
    return 0;
  }
  if (!WriteFileReplacing(name, buffer, size)) {
    DebugOutput("■ ERROR : !WriteFile( Handle, Buffer, Size, &Actual, NULL )\n");
    return 0;
  }
  return 1;
}

int FileCopy(const PatchFile& file) {
  std::string relative = file.relativePath ? file.relativePath : "";
  int ok = 0;
  if (StaysInGameFolder(relative)) {
    std::string path = std::string(gInstallPath) + relative;
    // Only the last folder level is made; a missing folder above it fails the write below.
    std::string folder = FolderOf(path);
    if (!folder.empty()) MakeDirectory(folder.c_str());
    ok = FileSave(path.c_str(), file.data, file.size);
  }
  if (ok) return 1;
  DebugOutput("■ ERROR : !FileSave( ObjectPath, Buffer, Size )\n");
  char line[600];
  std::snprintf(line, sizeof line, "■ ERROR : !FileCopy( %s, \"%s\" )\n", file.identifier ? file.identifier : "",
                Quoted(relative.c_str()).c_str());
  DebugOutput(line);
  char message[2048];
  std::snprintf(message, sizeof message, kCopyFailedText, relative.c_str());
  ShowMessageBox(message, kPatcherTitle, kMbOk);
  return 0;
}
