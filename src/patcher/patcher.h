// QK_V101, the update patcher: checks that the game is not running, finds the game folder, reads
// the installed program's version, asks for confirmation and writes the files it carries into the
// game folder. Every step reports its own failure (a box, and a line to the debugger output).
#pragma once
#include <cstdint>
#include <string>

// One file the patcher carries: its identifier, where it goes (relative to the game folder,
// Shift-JIS with backslashes) and its bytes.
struct PatchFile {
  int id;
  const char* identifier;
  const char* relativePath;
  const uint8_t* data;
  uint32_t size;
};

constexpr uint32_t kInstallPathSize = 260;

extern char gInstallPath[kInstallPathSize];  // the game folder with a backslash appended
extern std::string gVersionString;           // the installed program's version text
extern int gVersionNumber;                   // a * 1000 + b * 100 + c * 10 + d

// The steps, in the order PatcherRun takes them; each 1/0.
int RunCheck();
int InstallPathGet();
int FileVersionGet();
// Every carried file is there and not empty: otherwise its box, naming the first one, and 0, so
// that nothing is written of a patch that could not be finished.
int CarriedFilesCheck(const PatchFile* files, uint32_t count);
int PatchConfirm();
int FileCopy(const PatchFile& file);
int FileSave(const char* name, const void* buffer, uint32_t size);

// The whole run over the given files. 1 when every file was written and the done box shown.
int PatcherRun(const PatchFile* files, uint32_t count);
