// ".pac" packs: one pack stands in for one folder of loose files. The file X\Y\name.ext is the entry
// name.ext of the pack X\Y.pac. Data is stored plain.
//
// Layout (little-endian):
//   0   u32 not read            4  u32 entry count       8  u32 index size (header + entries,
//   12  five u32 not read                                    also the base of the data area)
//   32  entry count x 56-byte entries:
//       0 name[32] NUL-terminated, no folder; 32 u32 size; 36 u32 offset from the data area;
//       40 16 bytes not read
// The entries are sorted by name, compared case-insensitively with A to Z taken as lower case.
//
// At most one pack is open, and only inside one read: every operation opens the pack, reads its
// index, does its work and closes it again.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kPackHeaderSize = 32;
constexpr uint32_t kPackEntrySize = 56;
constexpr uint32_t kPackNameSize = 32;

struct PackHeader {
  uint32_t word0;  // not read
  uint32_t entryCount;
  uint32_t indexSize;
  uint32_t unused[5];
};

struct PackFileEntry {
  char name[kPackNameSize];  // always terminated once loaded
  uint32_t size;
  uint32_t offset;  // from the data area (absolute position = index size + offset)
  uint8_t unused[16];
};

// The index of the open pack (header and entries), null when none is open.
struct PackInfo {
  PackHeader header;
  PackFileEntry* entries;
  uint64_t fileSize;  // the pack file's real size, against which every read is checked
};
extern PackInfo* gPackInfo;

// Opens the pack and reads its index. Refuses (with a box) while another pack is open.
int OpenPackFile(const char* packPath);
// Closes the open pack and frees its index; 0 when none is open.
int ClosePackFile();
// Index of the entry named name, or -1: binary search case-insensitively, then an exact scan.
int FindPackEntry(const PackHeader* header, const PackFileEntry* entries, const char* name);
// size bytes from offset of the entry name of the open pack.
int ReadPackEntry(void* buffer, uint32_t offset, uint32_t size, const char* name);
// Opens the pack of path, reads size bytes from offset of the path's entry, closes.
int ReadPackFile(void* buffer, uint32_t offset, uint32_t size, const char* path);
// Size of the path's entry in its pack; 0 when there is no pack or no entry.
uint32_t GetPackFileSize(const char* path);

// The name order of the pack: <0, 0, >0 as strcmp, with A to Z taken as lower case.
int PackNameCompare(const char* a, const char* b);

// Writing side, for the tools: one entry to store.
struct PackSourceEntry {
  std::string name;  // Shift-JIS, at most 31 bytes, no folder
  std::string data;
};
// Writes a pack of the given entries (sorted into the pack's order here). Fails with a message on
// stderr-bound ErrorMessage for a bad name, duplicate names or a failed write.
int WritePackFile(const char* packPath, std::vector<PackSourceEntry> entries);
