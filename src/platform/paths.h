// Game paths to real files.
//
// The game names files in Shift-JIS with backslashes ("<game>\Pack\SCRIPT.pak"). HostPath turns such
// a path into a UTF-8 path of this system: both '\' and '/' separate components (a Shift-JIS trail
// byte 0x5C is no separator), and each component that names an existing entry is matched without
// regard to ASCII case. Components past the first missing one are kept as written, so a new file
// can be created. A drive path ("A:\QK") names nothing here and gives an empty host path.
//
// The folders the system gives (the program's, those the settings name) are the player's: one
// with characters that Shift-JIS lacks is held by the game in the system's own bytes, and a game
// path that begins with it is taken as it stands up to there (HostToGamePath).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

std::string HostPath(const char* sjisPath);

// fopen on HostPath; null when the path names nothing.
FILE* OpenGameFile(const char* sjisPath, const char* mode);
// A regular file opened for reading, with its size when `size` is given; null for a folder or
// nothing. The path is resolved once.
FILE* OpenGameFileToRead(const char* sjisPath, int64_t* size);

bool PathExists(const char* sjisPath);       // file or folder
bool PathIsDirectory(const char* sjisPath);
bool PathIsFile(const char* sjisPath);
// Size of an existing regular file, or -1.
int64_t PathFileSize(const char* sjisPath);
// Creates the folder and any missing parents; true when it exists afterwards.
bool MakeDirectories(const char* sjisPath);

// The program's own folder (from /proc/self/exe), unless the setting GameDir of the section [QK]
// names another one, in the form HostToGamePath gives. No trailing separator.
std::string ProgramFolder();

// A host (UTF-8) path in the form the game holds paths in: Shift-JIS when every character has a
// Shift-JIS form; otherwise the host's own bytes. It is remembered (when it exists, or always when it
// has no Shift-JIS form), so that HostPath takes a game path that begins with it (followed by a
// separator or the end) as that host path up to there.
std::string HostToGamePath(const std::string& hostPath);
// A folder named by a string setting, in that form; empty when the setting is missing.
std::string SettingsGamePath(const char* sjisSection, const char* sjisName);
