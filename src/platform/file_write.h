// Writing files so that a failure loses nothing.
#pragma once
#include <cstdint>

// Creates one folder level (the parent must exist). 1 when the folder exists afterwards.
int MakeDirectory(const char* sjisPath);

// Replaces the file's contents with size bytes: the data goes into a temporary file beside it, is
// flushed to disk, and only then renamed over the target, so a failed write leaves the old file
// (or no file) as it was. An existing target's permission bits are kept; a new file gets 0666
// less the umask. 1 on success.
int WriteFileReplacing(const char* sjisPath, const void* data, uint32_t size);

// Removes the file. 1 when it was removed.
int DeleteFileAt(const char* sjisPath);
