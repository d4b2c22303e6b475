/*
 * Defines the gallery's tables, empties them and finds a page by its name. They are cleared once
 * during static initialisation, and a later clear brings back that same empty state.
 */
#include "scenario/gallery_tables.h"

#include <cstring>

char gCgNameTable[kGalleryEntryCount][kGalleryNameSize];
GalleryScroll gCgScrollTable[kGalleryEntryCount];
int32_t gGalleryGroupTable[kGalleryGroupCount];
char gSceneNameTable[kGalleryEntryCount][kSceneLabelSize];
char gSceneTitleTable[kGalleryEntryCount][kSceneTitleSize];
uint32_t gSceneHFlags[kGalleryEntryCount];
char gMusicNameTable[kMusicTrackCount][kGalleryNameSize];
char gGalleryPageNames[kGalleryPageCount][kGalleryNameSize];

namespace {
// Thumbnails without a group until the start-up scene describes them.
struct GroupsStartEmpty {
  // Static storage starts as zero, which in the group table would mean CG 0 for every thumbnail,
  // so -1 has to be written.
  GroupsStartEmpty() { GalleryTablesClear(); }
} gGroupsStartEmpty;
}  // namespace

void GalleryTablesClear() {
  std::memset(gCgNameTable, 0, sizeof gCgNameTable);
  std::memset(gCgScrollTable, 0, sizeof gCgScrollTable);
  for (int32_t& g : gGalleryGroupTable) g = -1;
  std::memset(gSceneNameTable, 0, sizeof gSceneNameTable);
  std::memset(gSceneTitleTable, 0, sizeof gSceneTitleTable);
  std::memset(gSceneHFlags, 0, sizeof gSceneHFlags);
  std::memset(gMusicNameTable, 0, sizeof gMusicNameTable);
  std::memset(gGalleryPageNames, 0, sizeof gGalleryPageNames);
}

int GalleryGroupIndex(const char* name, int32_t* page) {
  if (!name || !*name) return 0;
  // The table is searched as one 240-byte block; the page is the field the match starts in.
  const char* block = &gGalleryPageNames[0][0];
  const size_t blockSize = sizeof gGalleryPageNames;
  const size_t len = std::strlen(name);
  // The first match wins, so a name contained in an earlier page's name gives that earlier page. A
  // match at byte 50 gives page 50 / 24 = 2. A name longer than the block never enters the loop.
  for (size_t at = 0; at + len <= blockSize; ++at) {
    if (std::memcmp(block + at, name, len) == 0) {
      *page = (int32_t)(at / kGalleryNameSize);
      return 1;
    }
  }
  return 0;
}
