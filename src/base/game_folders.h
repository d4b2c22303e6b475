// The folders the game reads and writes: the game folder, the save folder, and for each archive
// whether it lies in the game folder's Pack or in the second data folder.
#pragma once
#include <cstdint>

constexpr int kGamePathSize = 260;

extern char gGameDir[kGamePathSize];      // Shift-JIS, no trailing separator; the current directory
extern char gSaveDir[kGamePathSize];
extern char gPackAltRoot[kGamePathSize];  // the second data folder
// The strategy part's data root (the game folder once the strategy data are loaded): the strategy
// screens, the bitmap fonts and the flip-books build their paths on it.
extern char gDataRootPath[kGamePathSize];

// Index of each archive's flag in gPackInGameDir.
enum PackIndex : int {
  kPackScript,
  kPackSystem,
  kPackBustup,
  kPackBg,
  kPackCg,
  kPackSound,
  kPackVoice,
  kPackThumbnail,
  kPackSimulation,  // never changed: the battle archive is always taken from the game folder
  kPackMovie1,
  kPackCount,
};
extern uint32_t gPackInGameDir[kPackCount];  // 1 when the archive lies in "<game>\PACK"; all start at 1
extern const char* const kPackNames[kPackCount];  // "SCRIPT", "SYSTEM", ... "MOVIE1"

// The game folder: the program's folder (or the setting GameDir), made the current directory. A
// folder that cannot be made current is named in an error box, and the result is 0.
int InitGameDir();
// The save folder from the setting SaveDir, else "<game>\Save". A missing folder is created, so that
// a fresh installation can write System.dat; one that cannot be is named in an error box.
void GetSaveDir();
// Which archives lie in the game folder; the second data folder from the setting PackAltRoot.
void CheckPackPresence();
// The folder an archive is read from: the game folder when its flag is set, else the second one.
const char* PackRoot(int pack);
