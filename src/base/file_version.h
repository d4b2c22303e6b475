// The game program's version record.
//
// The game program carries one 48-byte record in its own section ".qk_file_version": the 16-byte
// marker "\x7fQK_FILEVERSION:" followed by the version text, NUL-padded. The text is four one-digit
// numbers separated by a comma and a blank ("1, 0, 1, 0"). The update patcher finds the record by
// scanning the installed program's bytes for the marker. The program's link keeps the record even
// though nothing calls into it (see src/app/CMakeLists.txt).
#pragma once
#include <cstdint>
#include <string>

constexpr uint32_t kFileVersionMarkerSize = 16;
constexpr uint32_t kFileVersionRecordSize = 48;

extern "C" const char gQkFileVersionRecord[kFileVersionRecordSize];

// Finds the first record in the bytes whose text is a well-formed version; 1 with its text and
// number (a * 1000 + b * 100 + c * 10 + d), 0 when there is none.
int FileVersionFind(const uint8_t* data, uint32_t size, std::string* text, int* number);

// The version number of a version text, or -1 when the text is not four digits at 0, 3, 6 and 9.
int FileVersionNumber(const char* text);
