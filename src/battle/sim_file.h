// The battle's own files: names inside the data folder ("TYPE.CSV", "SYSTEM\CURSOR.bmp"), read
// from the loose file under "<game>\DATA\SIMULATION" first and otherwise from the SIMULATION
// archive. The helpers report nothing; their callers show the boxes.
#pragma once
#include <cstdint>

class DibSurface;
struct TextureObject;

// "<game>\DATA\SIMULATION\<name>" in this module's one path buffer, overwritten by every call. A
// path that does not fit the buffer gives an empty text, which names no file.
const char* SimDataPath(const char* name);

// 1 when the SIMULATION archive holds the name, else 1 when the loose file (or folder) exists.
int SimFileExists(const char* name);

// The whole file into a new block in *data (null on entry) with two zero bytes behind its *size
// bytes: the loose file first, else the archive entry. When both fail, *data is freed if it was
// set and left null, and the result is 0. Free the block with FreeBuffer.
int SimFileLoad(const char* name, uint8_t** data, uint32_t* size);

// A texture from the file (size rounded up to powers of two, colourKey turned transparent); the
// file block is freed either way.
int SimTextureLoad(TextureObject* texture, const char* name, uint32_t colourKey);

// A DIB surface from the file (BMP or uncompressed TGA); the file block is freed either way.
int SimImageLoad(DibSurface* surface, const char* name);
