// ".pak" archives: the nine content archives of the folder Pack.
//
// Layout (little-endian):
//   0   magic[24]: "ＱＫ製品版" and a NUL; bytes after the NUL are not compared
//   24  u32 entry count       } XORed byte by byte with the directory key
//   28  u32 directory size    }
//   32  directory: count 16-byte records {u32 ignored, u32 name length, u32 data offset from the file
//       start, u32 data size}, then the NUL-terminated names in record order; XORed with the
//       directory key
//   ... entry data, each byte XORed with the data key
// Both keys come from GetFormatKeys(). Names are stored upper-cased as PakUpperName makes them.
//
// An archive is opened once, keeping its directory in memory; every entry read opens the file again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kPakHeaderSize = 32;
constexpr uint32_t kPakRecordSize = 16;

// One directory record, as loaded.
struct PakEntry {
  const char* name;  // points into the directory block, terminated
  uint32_t nameLength;
  uint32_t offset;  // from the start of the file
  uint32_t size;
};

struct PakArchive {
  char path[260];          // Shift-JIS game path, kept for reading entries
  char magic[24];          // as read
  uint32_t entryCount;     // unscrambled
  uint32_t directorySize;  // unscrambled
  uint8_t* directory;      // the unscrambled directory; null while the archive is not open
  PakEntry* entries;       // entryCount records
};

extern PakArchive gScriptArchive;
extern PakArchive gBgArchive;
extern PakArchive gCgArchive;
extern PakArchive gBustupArchive;
extern PakArchive gSystemArchive;
extern PakArchive gVoiceArchive;
extern PakArchive gSoundArchive;
extern PakArchive gThumbnailArchive;
extern PakArchive gSimulationArchive;

// Reads header and directory; 1 at once when the archive is already open. A truncated or foreign
// file, or a directory that does not fit the file, is refused with 0 and leaves the object clear.
int OpenArchive(PakArchive* archive, const char* path);

// Reads the entry named name (looked up upper-cased) into a new block of size + 2 bytes whose last
// two bytes are 0; *size is the entry's size without them. *data must be null on entry; on failure
// it stays null. Free the block with FreeBuffer.
int ReadArchiveEntry(PakArchive* archive, const char* name, uint8_t** data, uint32_t* size);

// 1 when the open archive holds the name, 0 otherwise (also when it is not open).
int FindArchiveEntry(const PakArchive* archive, const char* name);

// Frees the directory (at program exit); the object can be opened again.
void CloseArchive(PakArchive* archive);

// Zeroes the whole object without freeing anything (at program start).
void ClearArchive(PakArchive* archive);

// XORs each byte of the buffer with key.
void XorBuffer(void* buffer, size_t length, uint8_t key);

// The archive's form of a name: a to z and full-width a to z upper-cased, Shift-JIS aware; other
// characters stay. The lookup and the writer both use it.
std::string PakUpperName(const char* name);

// Writing side, for the tools: one entry to store.
struct PakSourceEntry {
  std::string name;  // Shift-JIS; folders inside the archive separated by '\'
  std::string data;
};
// Writes an archive of the given entries in their order, names upper-cased, with the keys in force.
// Fails (with an ErrorMessage) for an empty name, names equal after upper-casing, an archive past
// 4 GB, or a failed write.
int WriteArchive(const char* path, const std::vector<PakSourceEntry>& entries);
