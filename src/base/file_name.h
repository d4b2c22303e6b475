// File-name helpers on Shift-JIS game paths ("SubFrame\Data\CityInfo.dat").
//
// The searches for '\' and '.' go byte by byte; a '.' in a folder name counts as the extension's dot
// when the file name has none. Destinations hold at least 260 bytes (a path is at most 259).
#pragma once

// The text after the last '\' (the whole path when there is none); with cutExtension, cut at that
// name's last '.' when it has one. Returns the length written.
int GetFileName(int cutExtension, char* destination, const char* path);

// The path up to and including its last '\'; an empty text when there is none.
void GetFileDir(char* destination, const char* path);

// When the path holds a '.', replaces everything after its last '.' by extension (given without the
// dot); otherwise appends "." and extension. The path buffer holds at least 260 bytes; a result that
// would not fit leaves the path unchanged.
void SetFileExt(char* path, const char* extension);

// The text after the last '.' into destination; 0 (and an empty destination) when there is no '.'.
int GetFileExt(const char* path, char* destination);
