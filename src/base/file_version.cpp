// The version record the game program carries, and the scan that finds it in a program file.
#include "base/file_version.h"

#include <cstring>

// The marker is never written out on its own: the scan takes it from this record, so the program
// holds the marker's bytes exactly once.
extern "C" __attribute__((used, section(".qk_file_version")))
const char gQkFileVersionRecord[kFileVersionRecordSize] = "\x7fQK_FILEVERSION:1, 0, 1, 0";

int FileVersionNumber(const char* text) {
  if (std::strlen(text) < 10) return -1;
  int number = 0;
  for (int i = 0; i < 4; ++i) {
    char digit = text[i * 3];
    if (digit < '0' || digit > '9') return -1;
    if (i < 3 && (text[i * 3 + 1] != ',' || text[i * 3 + 2] != ' ')) return -1;
    number = number * 10 + (digit - '0');
  }
  return number;
}

int FileVersionFind(const uint8_t* data, uint32_t size, std::string* text, int* number) {
  if (!data || size < kFileVersionRecordSize) return 0;
  const uint8_t* marker = reinterpret_cast<const uint8_t*>(gQkFileVersionRecord);
  uint32_t last = size - kFileVersionRecordSize;
  for (uint32_t at = 0; at <= last; ++at) {
    if (data[at] != marker[0] || std::memcmp(data + at, marker, kFileVersionMarkerSize) != 0) continue;
    const char* body = reinterpret_cast<const char*>(data + at + kFileVersionMarkerSize);
    size_t length = strnlen(body, kFileVersionRecordSize - kFileVersionMarkerSize);
    if (length == kFileVersionRecordSize - kFileVersionMarkerSize) continue;  // not NUL-ended
    int value = FileVersionNumber(body);
    if (value < 0) continue;
    *text = std::string(body, length);
    *number = value;
    return 1;
  }
  return 0;
}
