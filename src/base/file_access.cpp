#include "base/file_access.h"

#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/error_message.h"
#include "base/heap_block.h"
#include "base/pac_pack.h"
#include "platform/file_write.h"
#include "platform/paths.h"

namespace {

// A loose file for reading, with its size when asked; a folder of that name counts as missing.
FILE* OpenLooseFile(const char* path, int64_t* size = nullptr) {
  return path && *path ? OpenGameFileToRead(path, size) : nullptr;
}

int ReportCloseFailure(const char* path) {
  return ErrorMessage(nullptr, "CloseHandle Err FILE NAME =　%s", path);
}

// Reads exactly size bytes at the current position.
bool ReadExactly(FILE* f, void* buffer, size_t size) {
  return size == 0 || std::fread(buffer, 1, size, f) == size;
}

}  // namespace

bool StreamReadAt(FILE* f, uint64_t position, void* buffer, size_t size) {
  return fseeko(f, (off_t)position, SEEK_SET) == 0 && ReadExactly(f, buffer, size);
}

int FileReadAt(const char* path, void* buffer, uint32_t offset, uint32_t size) {
  if (FILE* f = OpenLooseFile(path)) {
    size_t got = 0;
    bool ok = fseeko(f, (off_t)offset, SEEK_SET) == 0;
    if (ok && size) {
      got = std::fread(buffer, 1, size, f);
      ok = !std::ferror(f);
    }
    if (!ok) {
      std::fclose(f);
      return ErrorMessage(nullptr, "ファイルの読み込みを失敗した。FILE NAME =　%s", path);
    }
    // A file shorter than asked is read as far as it goes; the rest is zero, never stale memory.
    if (got < size) std::memset((uint8_t*)buffer + got, 0, size - got);
    if (std::fclose(f) != 0) return ReportCloseFailure(path);
    return 1;
  }
  if (!ReadPackFile(buffer, offset, size, path))
    return ErrorMessage(nullptr, "ファイルハンドルを取得できませんでした。FILE NAME =　%s", path);
  return 1;
}

int64_t FileSizeGet(const char* path) {
  // The size of the file FileReadAt reads: a loose file that replaces a packed one wins.
  int64_t size = -1;
  FILE* f = OpenLooseFile(path, &size);
  if (!f) {
    const uint32_t packed = GetPackFileSize(path);
    return packed ? (int64_t)packed : -1;
  }
  if (std::fclose(f) != 0) {
    ReportCloseFailure(path);
    return -1;
  }
  return size;
}

uint8_t* LoadFile(uint8_t** buffer, uint32_t recordSize, uint32_t* count, const char* path) {
  *count = 0;
  const int64_t found = FileSizeGet(path);
  if (found <= 0 || found > (int64_t)UINT32_MAX - 2) {
    ErrorMessage(nullptr, "%s File Not Found", path);
    return nullptr;
  }
  const uint32_t size = (uint32_t)found;
  *count = recordSize ? size / recordSize : 0;
  FreeBuffer(*buffer);
  *buffer = (uint8_t*)std::malloc((size_t)size + 2);
  if (!*buffer) {
    ErrorMessage(nullptr, "%s Read Error", path);
    return nullptr;
  }
  (*buffer)[size] = 0;
  (*buffer)[size + 1] = 0;
  if (!FileReadAt(path, *buffer, 0, size)) {
    ErrorMessage(nullptr, "%s Read Error", path);
    return nullptr;
  }
  return *buffer;
}

uint32_t FileExists(const char* path) {
  const int64_t size = path && *path ? PathFileSize(path) : -1;  // -1 for a folder or nothing
  return size > 0 ? (uint32_t)size : 0;
}

int FileReadAll(const char* path, uint8_t** buffer, uint32_t* size) {
  if (!path || !*path || *buffer) return 0;
  int64_t length = 0;
  FILE* f = OpenLooseFile(path, &length);
  if (!f) return 0;
  *size = length > 0 ? (uint32_t)length : 0;
  if (length <= 0 || length >= (int64_t)0x100000000) {
    std::fclose(f);
    return 0;
  }
  *buffer = (uint8_t*)std::malloc((size_t)length + 2);
  if (!*buffer || !ReadExactly(f, *buffer, (uint32_t)length)) {
    FreeBuffer(*buffer);
    std::fclose(f);
    return 0;
  }
  (*buffer)[length] = 0;
  (*buffer)[length + 1] = 0;
  std::fclose(f);
  return 1;
}

int FileRead(const char* path, void* buffer, uint32_t size) {
  FILE* f = OpenLooseFile(path);
  if (!f) return 0;
  bool ok = ReadExactly(f, buffer, size);
  std::fclose(f);
  return ok;
}

int FileWrite(const char* path, const void* buffer, uint32_t size) {
  const FileBlock list[2] = {{const_cast<void*>(buffer), size}, {nullptr, 0}};
  return FileWriteBlocks(path, list);
}

int FileReadBlocks(const char* path, const FileBlock* list) {
  FILE* f = OpenLooseFile(path);
  if (!f) return 0;
  bool ok = true;
  for (const FileBlock* b = list; ok && b->buffer && b->size; ++b) ok = ReadExactly(f, b->buffer, b->size);
  std::fclose(f);
  return ok;
}

int FileWriteBlocks(const char* path, const FileBlock* list) {
  if (!path || !*path) return 0;
  uint64_t total = 0;
  for (const FileBlock* b = list; b->buffer && b->size; ++b) total += b->size;
  if (total > UINT32_MAX) return 0;
  // The blocks are gathered and written as one new file that replaces the old one only when it is
  // complete, so a failed write loses nothing.
  uint8_t* data = (uint8_t*)std::malloc(total ? (size_t)total : 1);
  if (!data) return 0;
  uint8_t* p = data;
  for (const FileBlock* b = list; b->buffer && b->size; ++b) {
    std::memcpy(p, b->buffer, b->size);
    p += b->size;
  }
  int ok = WriteFileReplacing(path, data, (uint32_t)total);
  std::free(data);
  return ok;
}
