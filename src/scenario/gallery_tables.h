// The gallery's contents as the scripts describe them at start-up ("SET_GALLERY_GRAPH",
// "SET_GALLERY_SCROLL", "SET_GALLERY_SCENE", "SET_GALLERY_MUSIC"): the CG pictures with their
// thumbnail groups and scroll pictures, the replayable scenes, the music and the page names.
#pragma once
#include <cstdint>

constexpr int kGalleryPageCount = 10;
constexpr int kGalleryPageSize = 81;        // 9 sub-pages of 9 thumbnails
constexpr int kGallerySubPageSize = 9;
constexpr int kGalleryEntryCount = 810;     // kGalleryPageCount x kGalleryPageSize
constexpr int kGalleryGroupCount = 812;     // one spare past the last page
constexpr int kGalleryNameSize = 24;
constexpr int kSceneLabelSize = 32;
constexpr int kSceneTitleSize = 40;
constexpr int kMusicPageCount = 9;
constexpr int kMusicPageSize = 20;
constexpr int kMusicTrackCount = 180;       // kMusicPageCount x kMusicPageSize

// Entry c is CG c (page c / 81).
extern char gCgNameTable[kGalleryEntryCount][kGalleryNameSize];
// Per CG: the picture that pushes it out when it is viewed ("" none) and its direction
// 0 up, 1 down, 2 left, 3 right.
struct GalleryScroll {
  char name[kGalleryNameSize];
  int32_t direction;
};
extern GalleryScroll gCgScrollTable[kGalleryEntryCount];
// Per thumbnail t = page x 81 + k: the first CG of its group, -1 without a group.
extern int32_t gGalleryGroupTable[kGalleryGroupCount];
// Scene labels (page x 81 + k), "" for no scene; titles and H flags beside them.
extern char gSceneNameTable[kGalleryEntryCount][kSceneLabelSize];
extern char gSceneTitleTable[kGalleryEntryCount][kSceneTitleSize];
extern uint32_t gSceneHFlags[kGalleryEntryCount];
// Music names, 9 pages of 20, "" for no track.
extern char gMusicNameTable[kMusicTrackCount][kGalleryNameSize];
// One Shift-JIS name per page; the scripts name a page by it.
extern char gGalleryPageNames[kGalleryPageCount][kGalleryNameSize];

// Every table emptied and every group -1 (the start-up scene fills them afresh).
void GalleryTablesClear();
// Finds name as a substring of the page-name table read as one 240-byte block: 1 with *page the
// page it starts in, 0 when it is not there (or name is empty).
int GalleryGroupIndex(const char* name, int32_t* page);
