// The file road of the game: loose files first, else the same file from its folder's ".pac" pack
// (see pac_pack.h), and the plain whole-file and block readers and writers of the save files.
//
// Paths are Shift-JIS game paths with backslashes, at most 259 characters. Results are 1/0 unless
// said otherwise; failures that the road itself reports show an ErrorMessage box.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// size bytes from offset of the file: the loose file when it exists, else the entry of its pack.
// Reports when neither gives the data. A loose file shorter than offset + size leaves the rest of
// the buffer zero.
int FileReadAt(const char* path, void* buffer, uint32_t offset, uint32_t size);

// The size of the file FileReadAt reads: the loose file's when it exists, else the pack entry's;
// -1 when neither exists.
int64_t FileSizeGet(const char* path);

// Reads the whole file (the loose file, else the pack entry; FileSizeGet's size) into a new block
// in *buffer, freeing the block that was there; *count = size / recordSize. Returns the block, or null
// after reporting (a block already allocated stays in *buffer for the caller to free). The block
// carries two zero bytes behind its data.
uint8_t* LoadFile(uint8_t** buffer, uint32_t recordSize, uint32_t* count, const char* path);

// Low 32 bits of the size of an existing loose file; 0 when it is missing (or is a folder).
uint32_t FileExists(const char* path);

// The whole loose file into a new block; *buffer must be null on entry. *size is set to the file's
// length even when the call fails later. An empty file, or one of 4 GB or more, fails. On failure
// *buffer is null. The block carries two zero bytes behind its data (not counted in *size).
int FileReadAll(const char* path, uint8_t** buffer, uint32_t* size);

// Exactly size bytes at a position of an open stream.
bool StreamReadAt(FILE* f, uint64_t position, void* buffer, size_t size);

// Exactly size bytes from the start of a loose file.
int FileRead(const char* path, void* buffer, uint32_t size);

// Creates or truncates the file and writes exactly size bytes.
int FileWrite(const char* path, const void* buffer, uint32_t size);

// A block list: consecutive pairs, ended by the first pair whose buffer is null or whose size is 0.
struct FileBlock {
  void* buffer;
  uint32_t size;
};

// Reads the listed blocks one after the other from the file start, each exactly.
int FileReadBlocks(const char* path, const FileBlock* list);

// Creates or truncates the file and writes the listed blocks one after the other; the final close
// must succeed too.
int FileWriteBlocks(const char* path, const FileBlock* list);
