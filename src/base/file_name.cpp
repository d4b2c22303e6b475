/*
 * Takes backslash paths apart and changes their extensions by finding the last '\' or '.'. The
 * getters write through CopyBounded, which cuts a long result to 259 bytes; SetFileExt edits the
 * path in place and refuses a result that is too long.
 */
#include "base/file_name.h"

#include <cstring>

#include "base/text_helpers.h"

namespace {

constexpr size_t kPathMax = 260;

// Copies at most kPathMax - 1 bytes of [from, from + length) into destination and terminates it.
size_t CopyBounded(char* destination, const char* from, size_t length) {
  if (length > kPathMax - 1) length = kPathMax - 1;
  std::memcpy(destination, from, length);
  destination[length] = 0;
  return length;
}

}  // namespace

int GetFileName(int cutExtension, char* destination, const char* path) {
  const char* slash = FindLastChar('\\', path);
  const char* name = slash ? slash + 1 : path;
  size_t length = std::strlen(name);
  if (cutExtension) {
    // Searched from name, not path, so a folder's dot is ignored: "A.B\C" gives "C".
    const char* dot = FindLastChar('.', name);
    if (dot) length = (size_t)(dot - name);
  }
  return (int)CopyBounded(destination, name, length);
}

void GetFileDir(char* destination, const char* path) {
  const char* slash = FindLastChar('\\', path);
  CopyBounded(destination, path, slash ? (size_t)(slash - path) + 1 : 0);
}

void SetFileExt(char* path, const char* extension) {
  const char* dot = FindLastChar('.', path);
  size_t keep = dot ? (size_t)(dot - path) : std::strlen(path);
  size_t extLength = std::strlen(extension);
  // The terminator needs the 260th byte: 255 + 1 + 3 fits, 256 + 1 + 3 does not.
  if (keep + 1 + extLength > kPathMax - 1) return;
  path[keep] = '.';
  std::memcpy(path + keep + 1, extension, extLength + 1);
}

int GetFileExt(const char* path, char* destination) {
  const char* dot = FindLastChar('.', path);
  if (!dot) {
    destination[0] = 0;
    return 0;
  }
  CopyBounded(destination, dot + 1, std::strlen(dot + 1));
  return 1;
}
