/*
 * Opens the scrambled content archives, finds and reads their entries, and writes new archives.
 * Opening checks the header against the file, loads and unscrambles the directory, and links a
 * table of entries to the names inside it; the file is then closed. A read looks the name up in
 * that table, reopens the file by the stored path and unscrambles the data as it arrives. A
 * non-null directory is the mark of an open archive, so a failed open clears the whole object.
 * Reader and writer share the name conversion and the XOR, which undoes itself when applied again
 * with the same key.
 */
#include "base/pak_archive.h"

#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "base/byte_order.h"
#include "base/error_message.h"
#include "base/file_access.h"
#include "base/format_keys.h"
#include "base/heap_block.h"
#include "platform/paths.h"
#include "platform/sjis.h"

// Static storage starts zeroed, so these count as not open from the beginning.
PakArchive gScriptArchive;
PakArchive gBgArchive;
PakArchive gCgArchive;
PakArchive gBustupArchive;
PakArchive gSystemArchive;
PakArchive gVoiceArchive;
PakArchive gSoundArchive;
PakArchive gThumbnailArchive;
PakArchive gSimulationArchive;

namespace {

// The archive's magic: these ten bytes and a NUL, compared up to the NUL.
const char kPakMagic[] = "ＱＫ製品版";
// Guards the encoding of the literal: in UTF-8 the same five characters would take 15 bytes and a
// NUL, and no archive would match.
static_assert(sizeof kPakMagic == 11, "the magic is ten Shift-JIS bytes and a NUL");

// Repeats the key in all four bytes, so one XOR of a 32-bit value equals XORing its bytes singly;
// 0x12 becomes 0x12121212.
uint32_t SpreadKey(uint8_t key) { return key * 0x01010101u; }

// Also works on a half-opened archive, as free accepts null. Clearing afterwards removes the
// dangling pointers and marks it not open.
void ReleaseArchive(PakArchive* archive) {
  std::free(archive->directory);
  std::free(archive->entries);
  ClearArchive(archive);
}

// Points each record at its name. Every name must end in its NUL inside the directory block.
bool LinkNames(PakArchive* a) {
  // Relies on OpenArchive having checked that the records fit the directory and having unscrambled
  // it. The names are not copied, so the directory must live as long as the entries. A table left
  // by a failure here is freed by the caller's ReleaseArchive.
  const uint8_t* end = a->directory + a->directorySize;
  const uint8_t* name = a->directory + (size_t)kPakRecordSize * a->entryCount;
  a->entries = (PakEntry*)std::calloc(a->entryCount ? a->entryCount : 1, sizeof(PakEntry));
  if (!a->entries) return false;
  for (uint32_t i = 0; i < a->entryCount; ++i) {
    const uint8_t* r = a->directory + (size_t)kPakRecordSize * i;
    PakEntry& e = a->entries[i];
    e.nameLength = LoadU32LE(r + 4);
    e.offset = LoadU32LE(r + 8);
    e.size = LoadU32LE(r + 12);
    // The length is tested against the bytes left before the terminator is read, so the read stays
    // inside the block; with nothing left even length 0 fails.
    if ((uint64_t)e.nameLength >= (uint64_t)(end - name) || name[e.nameLength] != 0) return false;
    e.name = (const char*)name;
    // With two records the names start at byte 32; a first name of 5 bytes puts the second at 38.
    name += e.nameLength + 1;
  }
  return true;
}

// The first record matching the upper-cased query: equal length, equal byte just before the first
// '.', then equal bytes.
const PakEntry* LookUp(const PakArchive* archive, const char* name) {
  if (!archive || !archive->directory || !name || !*name) return nullptr;
  std::string query = PakUpperName(name);
  size_t length = query.size();
  size_t dot = query.find('.');
  // For AB.TXT the dot is at 2 and k is 1, the B. Without a dot k is the last byte; with a leading
  // dot it is -1 and the quick test is skipped. The test only saves full comparisons, as the
  // memcmp decides.
  long k = dot == std::string::npos ? (long)length - 1 : (long)dot - 1;
  for (uint32_t i = 0; i < archive->entryCount; ++i) {
    const PakEntry& e = archive->entries[i];
    if (e.nameLength != length) continue;
    if (k >= 0 && e.name[k] != query[k]) continue;
    if (std::memcmp(e.name, query.data(), length) == 0) return &e;
  }
  return nullptr;
}

typedef uint8_t Lane16 __attribute__((vector_size(16)));
typedef uint8_t Lane32 __attribute__((vector_size(32)));

// XORs the buffer's whole steps of four vector registers; returns how far it got.
template <class Lane>
inline __attribute__((always_inline)) size_t XorLanes(uint8_t* p, size_t length, uint8_t key) {
  Lane k;
  for (size_t j = 0; j < sizeof k; ++j) k[j] = key;
  size_t i = 0;
  // A step is 64 bytes with 16-byte lanes and 128 with 32-byte ones. For 200 bytes the former
  // stops at 192 and the latter at 128, leaving the remainder to the caller. The memcpy loads and
  // stores allow a buffer of any alignment.
  for (; i + 4 * sizeof(Lane) <= length; i += 4 * sizeof(Lane)) {
    constexpr size_t n = sizeof(Lane);
    Lane a, b, c, d;  // four named registers: an array would go through the stack
    std::memcpy(&a, p + i, n);
    std::memcpy(&b, p + i + n, n);
    std::memcpy(&c, p + i + 2 * n, n);
    std::memcpy(&d, p + i + 3 * n, n);
    a ^= k;
    b ^= k;
    c ^= k;
    d ^= k;
    std::memcpy(p + i, &a, n);
    std::memcpy(p + i + n, &b, n);
    std::memcpy(p + i + 2 * n, &c, n);
    std::memcpy(p + i + 3 * n, &d, n);
  }
  return i;
}

#if defined(__x86_64__)
// The attribute permits AVX2 instructions in this function alone, and the forced inlining brings
// the template's loop under it. Call it only after the processor check, since other processors
// would fault on these instructions.
__attribute__((target("avx2"))) size_t XorLanesAvx2(uint8_t* p, size_t length, uint8_t key) {
  return XorLanes<Lane32>(p, length, key);
}
#endif

}  // namespace

// The one unscrambler of the archives, so it runs at memory speed: four vector registers a step
// (32-byte ones where the processor has them), the odd bytes one by one.
void XorBuffer(void* buffer, size_t length, uint8_t key) {
  uint8_t* p = (uint8_t*)buffer;
#if defined(__x86_64__)
  // Static, so the processor is asked once and not for every buffer.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  size_t i = avx2 ? XorLanesAvx2(p, length, key) : XorLanes<Lane16>(p, length, key);
#else
  size_t i = XorLanes<Lane16>(p, length, key);
#endif
  for (; i < length; ++i) p[i] ^= key;
}

std::string PakUpperName(const char* name) {
  std::string out(name ? name : "");
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = (unsigned char)out[i];
    // The trail byte is skipped together with its lead byte, because it can have the value of an
    // ASCII letter and changing it would turn the character into another one.
    if (SjisIsLeadByte(c) && i + 1 < out.size()) {
      unsigned char t = (unsigned char)out[i + 1];
      // Full-width a is 82 81 and A is 82 60, hence the distance 0x21; z goes from 9A to 79.
      if (c == 0x82 && t >= 0x81 && t <= 0x9A) out[i + 1] = (char)(t - 0x21);  // full-width a..z
      ++i;
    } else if (c >= 'a' && c <= 'z') {
      out[i] = (char)(c - ('a' - 'A'));
    }
  }
  return out;
}

void ClearArchive(PakArchive* archive) { std::memset(archive, 0, sizeof *archive); }

void CloseArchive(PakArchive* archive) {
  if (archive) ReleaseArchive(archive);
}

int OpenArchive(PakArchive* archive, const char* path) {
  if (!archive) return 0;
  // The path is not compared: an open archive stays on its first file until it is closed.
  if (archive->directory) return 1;
  if (!path || !*path || std::strlen(path) >= sizeof archive->path) return 0;
  int64_t fileSize = 0;
  FILE* f = OpenGameFileToRead(path, &fileSize);
  if (!f) return 0;
  const uint8_t dirKey = GetFormatKeys().pakDirKey;
  uint8_t head[kPakHeaderSize];
  bool ok = fileSize >= kPakHeaderSize && StreamReadAt(f, 0, head, sizeof head);
  // The size test above has to come first, as the subtraction of the header size below would
  // otherwise wrap for a shorter file.
  if (ok) {
    std::memcpy(archive->magic, head, sizeof archive->magic);
    archive->entryCount = LoadU32LE(head + 24) ^ SpreadKey(dirKey);
    archive->directorySize = LoadU32LE(head + 28) ^ SpreadKey(dirKey);
    // The counts are checked against the file before anything is allocated by them.
    ok = std::strncmp(archive->magic, kPakMagic, sizeof archive->magic) == 0 &&
         archive->directorySize <= (uint64_t)fileSize - kPakHeaderSize &&
         (uint64_t)kPakRecordSize * archive->entryCount <= archive->directorySize;
  }
  if (ok) {
    // Never asks for zero bytes, since malloc may answer that with null, which means failure here.
    archive->directory = (uint8_t*)std::malloc(archive->directorySize ? archive->directorySize : 1);
    ok = archive->directory && StreamReadAt(f, kPakHeaderSize, archive->directory, archive->directorySize);
  }
  if (ok) {
    // Must come before LinkNames, which reads the lengths and terminators in plain form.
    XorBuffer(archive->directory, archive->directorySize, dirKey);
    std::memcpy(archive->path, path, std::strlen(path) + 1);
    ok = LinkNames(archive);
  }
  std::fclose(f);
  if (!ok) ReleaseArchive(archive);
  return ok;
}

int FindArchiveEntry(const PakArchive* archive, const char* name) { return LookUp(archive, name) != nullptr; }

int ReadArchiveEntry(PakArchive* archive, const char* name, uint8_t** data, uint32_t* size) {
  // A non-null *data is refused so that a block the caller still holds is not overwritten and
  // lost.
  if (!data || *data || !size) return 0;
  const PakEntry* e = LookUp(archive, name);
  if (!e) return 0;
  int64_t fileSize = 0;
  FILE* f = OpenGameFileToRead(archive->path, &fileSize);
  if (!f) return 0;
  // An entry running past the end of the file (a truncated archive) is refused before its size is
  // allocated.
  bool ok = (uint64_t)e->offset + e->size <= (uint64_t)fileSize;
  if (ok) {
    *data = (uint8_t*)std::malloc((size_t)e->size + 2);
    ok = *data && fseeko(f, (off_t)e->offset, SEEK_SET) == 0;
  }
  // Read and unscramble piece by piece, each piece while it is still in the cache.
  const uint8_t key = GetFormatKeys().pakDataKey;
  constexpr size_t kPiece = 64 * 1024;
  // An entry of 150000 bytes is read as 65536, 65536 and 18928. An empty entry skips the loop and
  // yields just the two zero bytes.
  for (size_t done = 0; ok && done < e->size;) {
    size_t piece = e->size - done < kPiece ? e->size - done : kPiece;
    ok = std::fread(*data + done, 1, piece, f) == piece;
    XorBuffer(*data + done, piece, key);
    done += piece;
  }
  std::fclose(f);
  if (!ok) {
    FreeBuffer(*data);
    return 0;
  }
  (*data)[e->size] = 0;
  (*data)[e->size + 1] = 0;
  *size = e->size;
  return 1;
}

int WriteArchive(const char* path, const std::vector<PakSourceEntry>& entries) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  uint64_t namesSize = 0;
  for (const PakSourceEntry& e : entries) {
    if (e.name.empty() || e.name.find('\0') != std::string::npos)
      return ErrorMessage("WriteArchive", "entry name not storable: \"%s\"", e.name.c_str());
    std::string n = PakUpperName(e.name.c_str());
    // Compared after upper-casing, because lookup returns the first match and a second entry of
    // the same stored name could not be reached.
    if (!seen.insert(n).second)
      return ErrorMessage("WriteArchive", "two entries are both stored as \"%s\"", n.c_str());
    namesSize += n.size() + 1;
    names.push_back(n);
  }
  const uint64_t dirSize = (uint64_t)kPakRecordSize * entries.size() + namesSize;
  // Data offsets count from the start of the file. Two names of 5 bytes make a directory of 2 * 16
  // + 2 * 6 = 44 bytes, so the first data lies at 76.
  uint64_t offset = kPakHeaderSize + dirSize;
  std::vector<uint8_t> dir((size_t)dirSize);
  uint8_t* name = dir.data() + (size_t)kPakRecordSize * entries.size();
  for (size_t i = 0; i < entries.size(); ++i) {
    uint8_t* r = dir.data() + kPakRecordSize * i;
    // Everything up to here happens in memory, so a refusal leaves an existing file at the path
    // untouched.
    if (offset + entries[i].data.size() > 0xFFFFFFFFu)
      return ErrorMessage("WriteArchive", "archive would pass 4 GB at \"%s\"", names[i].c_str());
    StoreU32LE(r, 0);
    StoreU32LE(r + 4, (uint32_t)names[i].size());
    StoreU32LE(r + 8, (uint32_t)offset);
    StoreU32LE(r + 12, (uint32_t)entries[i].data.size());
    std::memcpy(name, names[i].c_str(), names[i].size() + 1);
    name += names[i].size() + 1;
    offset += entries[i].data.size();
  }

  const FormatKeys& keys = GetFormatKeys();
  uint8_t head[kPakHeaderSize] = {};
  std::memcpy(head, kPakMagic, sizeof kPakMagic);
  // The two header words are scrambled one by one, as the XorBuffer call covers the directory
  // only.
  StoreU32LE(head + 24, (uint32_t)entries.size() ^ SpreadKey(keys.pakDirKey));
  StoreU32LE(head + 28, (uint32_t)dirSize ^ SpreadKey(keys.pakDirKey));
  // Done last, once every record and name is in place.
  XorBuffer(dir.data(), dir.size(), keys.pakDirKey);

  FILE* f = path && *path ? OpenGameFile(path, "wb") : nullptr;
  if (!f) return ErrorMessage("WriteArchive", "cannot create %s", path ? path : "");
  // An empty archive has no directory bytes (and the empty vector no buffer to hand to fwrite).
  bool ok = std::fwrite(head, 1, sizeof head, f) == sizeof head &&
            (dir.empty() || std::fwrite(dir.data(), 1, dir.size(), f) == dir.size());
  std::string scrambled;
  for (size_t i = 0; ok && i < entries.size(); ++i) {
    // Scrambled in a copy, since the caller's entries are const; only one such copy is held at a
    // time.
    scrambled = entries[i].data;
    XorBuffer(scrambled.data(), scrambled.size(), keys.pakDataKey);
    ok = std::fwrite(scrambled.data(), 1, scrambled.size(), f) == scrambled.size();
  }
  // The close may flush the last bytes, so its failure fails the archive as well.
  if (std::fclose(f) != 0) ok = false;
  if (!ok) return ErrorMessage("WriteArchive", "cannot write %s", path);
  return 1;
}
