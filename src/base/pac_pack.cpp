/*
 * Serves reads of a file inside a folder from the pack standing in for that folder, and builds
 * such packs. A read splits the path into pack and entry name, opens the pack, loads and checks
 * its index, finds the entry and closes again. The open stream and its index are two globals that
 * are set and cleared together, and an open is refused while either is still set, so each path out
 * of a read has to close. The writer uses neither global; it shares only the name order, on which
 * the binary search depends.
 */
#include "base/pac_pack.h"

#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/byte_order.h"
#include "base/error_message.h"
#include "base/file_access.h"
#include "base/file_name.h"
#include "base/heap_block.h"
#include "platform/paths.h"

PackInfo* gPackInfo = nullptr;

namespace {

FILE* gPackFile = nullptr;

// The entry array is reachable only through the info block, so it is freed first.
void FreePackInfo() {
  if (gPackInfo) std::free(gPackInfo->entries);
  FreeBuffer(gPackInfo);
}

// The index of a pack: header and entries, checked against the file's real size.
bool ParseIndex(FILE* f, uint64_t fileSize, PackInfo* info) {
  uint8_t head[kPackHeaderSize];
  if (fileSize < kPackHeaderSize || !StreamReadAt(f, 0, head, sizeof head)) return false;
  PackHeader& h = info->header;
  h.word0 = LoadU32LE(head);
  h.entryCount = LoadU32LE(head + 4);
  h.indexSize = LoadU32LE(head + 8);
  for (int i = 0; i < 5; ++i) h.unused[i] = LoadU32LE(head + 12 + 4 * i);
  // Computed in 64 bits, as a large entry count would wrap in 32. Two entries need 32 + 2 * 56 =
  // 144 bytes. The index size may be larger than that, since the data area starts where it says,
  // but it may not pass the end of the file. Together the two limits also bound the allocation
  // below by the file's size.
  uint64_t needed = kPackHeaderSize + (uint64_t)kPackEntrySize * h.entryCount;
  if (h.indexSize < needed || h.indexSize > fileSize) return false;

  std::vector<uint8_t> raw((size_t)needed - kPackHeaderSize);
  if (!StreamReadAt(f, kPackHeaderSize, raw.data(), raw.size())) return false;
  // At least one element is requested, because calloc may return null for zero and an empty pack
  // would then look like a failed allocation. From here on info owns the array, also when a later
  // check fails; the caller frees it.
  info->entries = (PackFileEntry*)std::calloc(h.entryCount ? h.entryCount : 1, sizeof(PackFileEntry));
  if (!info->entries) return false;
  for (uint32_t i = 0; i < h.entryCount; ++i) {
    const uint8_t* r = raw.data() + (size_t)i * kPackEntrySize;
    PackFileEntry& e = info->entries[i];
    std::memcpy(e.name, r, kPackNameSize);
    // A name filling all 32 bytes loses its last one, so that later comparisons cannot run past
    // the field.
    e.name[kPackNameSize - 1] = 0;
    e.size = LoadU32LE(r + 32);
    e.offset = LoadU32LE(r + 36);
    std::memcpy(e.unused, r + 40, sizeof e.unused);
    // An entry whose data lies outside the file marks a truncated or foreign pack.
    if ((uint64_t)h.indexSize + e.offset + e.size > fileSize) return false;
  }
  info->fileSize = fileSize;
  return true;
}

// Splits X\Y\name.ext into the pack X\Y.pac and the entry name.ext; reports a path without folder.
bool PackPathOf(const char* path, std::string& pack, char* name) {
  char folder[260];
  GetFileName(0, name, path);
  GetFileDir(folder, path);
  size_t length = std::strlen(folder);
  if (length == 0) {
    ErrorMessage("ReadPackFile", "パックファイル名を取得できなかった");
    return false;
  }
  pack.assign(folder, length - 1);
  pack += ".pac";
  return true;
}

}  // namespace

int PackNameCompare(const char* a, const char* b) {
  for (;; ++a, ++b) {
    // Bytes are compared unsigned, so Shift-JIS lead bytes sort behind ASCII. Folding to lower
    // case matters for the order too: an underscore (0x5F) comes before a letter (0x61 and up),
    // where upper-case folding would put it behind.
    int ca = (unsigned char)*a, cb = (unsigned char)*b;
    if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
    if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
    if (ca != cb || ca == 0) return ca - cb;
  }
}

int OpenPackFile(const char* packPath) {
  if (gPackFile) return ErrorMessage("OpenPackFile", "パックファイルハンドルが使用中です。クローズしてください");
  if (gPackInfo) return ErrorMessage("OpenPackFile", "PackInfo が開放されていません");
  int64_t fileSize = 0;
  gPackFile = packPath && *packPath ? OpenGameFileToRead(packPath, &fileSize) : nullptr;
  if (!gPackFile) return 0;
  gPackInfo = (PackInfo*)std::calloc(1, sizeof(PackInfo));
  // On failure both globals return to the closed state; otherwise every later open would be
  // refused.
  if (!gPackInfo || !ParseIndex(gPackFile, (uint64_t)fileSize, gPackInfo)) {
    std::fclose(gPackFile);
    gPackFile = nullptr;
    FreePackInfo();
    return 0;
  }
  return 1;
}

int ClosePackFile() {
  if (!gPackFile) return 0;
  // The stream is released even when its close fails, so the state is cleared either way; keeping
  // it would refuse every later pack read.
  bool closed = std::fclose(gPackFile) == 0;
  gPackFile = nullptr;
  FreePackInfo();
  if (!closed) return ErrorMessage("ClosePackFile", "パックファイルのクローズに失敗しました");
  return 1;
}

int FindPackEntry(const PackHeader* header, const PackFileEntry* entries, const char* name) {
  if (!header || !entries || !name || header->entryCount == 0) return -1;
  uint32_t low = 0, high = header->entryCount;
  // The candidates are low up to but not including high. With three entries and a name behind all
  // of them, middle runs 1, 2, 2 and the range shrinks from 0..3 to 1..3 to 2..3.
  for (;;) {
    uint32_t middle = low + (high - low) / 2;
    int c = PackNameCompare(name, entries[middle].name);
    if (c == 0) return (int)middle;
    // Tested after the comparison, so the last remaining candidate has been compared too. With two
    // or more left, middle lies strictly between low and high, so each round shrinks the range.
    if (high - low < 2) break;
    if (c > 0)
      low = middle;
    else
      high = middle;
  }
  // A pack out of order is still read, by an exact scan.
  for (uint32_t i = 0; i < header->entryCount; ++i)
    if (std::strcmp(entries[i].name, name) == 0) return (int)i;
  return -1;
}

int ReadPackEntry(void* buffer, uint32_t offset, uint32_t size, const char* name) {
  if (!buffer || !gPackFile || !gPackInfo) return 0;
  int index = FindPackEntry(&gPackInfo->header, gPackInfo->entries, name);
  if (index < 0) return 0;
  const PackFileEntry& e = gPackInfo->entries[index];
  // The read must stay inside the entry, not run on into the next one.
  if ((uint64_t)offset + size > e.size) return 0;
  // With an index of 144 bytes, an entry at 1000 and an offset of 16, the read starts at 1160. The
  // sum is made in 64 bits so that it cannot wrap.
  return StreamReadAt(gPackFile, (uint64_t)gPackInfo->header.indexSize + e.offset + offset, buffer, size);
}

int ReadPackFile(void* buffer, uint32_t offset, uint32_t size, const char* path) {
  std::string pack;
  char name[260];
  if (!PackPathOf(path, pack, name)) return 0;
  if (!OpenPackFile(pack.c_str())) return 0;
  int result = ReadPackEntry(buffer, offset, size, name);
  // Closed whether or not the read succeeded, since an open pack would block the next one.
  ClosePackFile();
  return result;
}

uint32_t GetPackFileSize(const char* path) {
  std::string pack;
  char name[260];
  if (!PackPathOf(path, pack, name)) return 0;
  if (!OpenPackFile(pack.c_str())) return 0;
  int index = FindPackEntry(&gPackInfo->header, gPackInfo->entries, name);
  // The size is copied out before the close, which frees the entries. An empty entry and a missing
  // one both give 0.
  uint32_t size = index < 0 ? 0 : gPackInfo->entries[index].size;
  ClosePackFile();
  return size;
}

int WritePackFile(const char* packPath, std::vector<PackSourceEntry> entries) {
  for (const PackSourceEntry& e : entries) {
    const std::string& n = e.name;
    // The explicit length 3 makes the NUL part of the forbidden set; a plain literal would end
    // before it. The length limit leaves room for the terminator in the 32-byte field.
    if (n.empty() || n.size() >= kPackNameSize || n.find_first_of(std::string("\\/\0", 3)) != std::string::npos)
      return ErrorMessage("WritePackFile", "entry name not storable: \"%s\" (1 to 31 bytes, no folder)", n.c_str());
  }
  // The order must be that of PackNameCompare, the same function the binary search uses.
  std::stable_sort(entries.begin(), entries.end(), [](const PackSourceEntry& a, const PackSourceEntry& b) {
    return PackNameCompare(a.name.c_str(), b.name.c_str()) < 0;
  });
  // After sorting, names that compare equal are neighbours, so one pass over adjacent pairs finds
  // them all.
  for (size_t i = 1; i < entries.size(); ++i)
    if (PackNameCompare(entries[i - 1].name.c_str(), entries[i].name.c_str()) == 0)
      return ErrorMessage("WritePackFile", "two entries differ only in case: \"%s\" and \"%s\"",
                          entries[i - 1].name.c_str(), entries[i].name.c_str());

  uint64_t indexSize = kPackHeaderSize + (uint64_t)kPackEntrySize * entries.size();
  // Zero-filled, which leaves the unread words at 0 and terminates the names.
  std::vector<uint8_t> index((size_t)indexSize, 0);
  StoreU32LE(&index[4], (uint32_t)entries.size());
  StoreU32LE(&index[8], (uint32_t)indexSize);
  uint64_t offset = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    uint8_t* r = &index[kPackHeaderSize + i * kPackEntrySize];
    std::memcpy(r, entries[i].name.data(), entries[i].name.size());
    StoreU32LE(r + 32, (uint32_t)entries[i].data.size());
    StoreU32LE(r + 36, (uint32_t)offset);
    offset += entries[i].data.size();
    // Tested after each entry and before the file is created, so a size or offset cut to 32 bits
    // above never reaches the disk. Entries of 10 and 20 bytes get offsets 0 and 10, and the pack
    // ends at 144 + 30 = 174.
    if (indexSize + offset > 0xFFFFFFFFu) return ErrorMessage("WritePackFile", "pack would pass 4 GB");
  }

  FILE* f = packPath && *packPath ? OpenGameFile(packPath, "wb") : nullptr;
  if (!f) return ErrorMessage("WritePackFile", "cannot create %s", packPath ? packPath : "");
  bool ok = std::fwrite(index.data(), 1, index.size(), f) == index.size();
  for (size_t i = 0; ok && i < entries.size(); ++i)
    ok = std::fwrite(entries[i].data.data(), 1, entries[i].data.size(), f) == entries[i].data.size();
  // Buffered data may only be written out at the close, so a failing close counts as a failed
  // write.
  if (std::fclose(f) != 0) ok = false;
  if (!ok) return ErrorMessage("WritePackFile", "cannot write %s", packPath);
  return 1;
}
