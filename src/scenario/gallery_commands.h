// The scripts' description of the gallery, run by the start-up scene: its CG pictures grouped into
// thumbnails, their scroll pictures, the replayable scenes and the music. A description that does
// not fit the tables is a fault of the game's data: the box names the command and the game ends.
#pragma once
#include <cstdint>

struct ScriptScene;

// Where the next registrations go. A group counts on from its previous registration only while
// the same group is named again.
struct GalleryRegistration {
  int32_t graphGroup;     // group of the previous "SET_GALLERY_GRAPH", -1 none
  int32_t graphSlot;      // next CG slot in that group, 0..81
  int32_t graphPosition;  // next position in gGalleryGroupTable
  int32_t sceneGroup;     // group of the previous "SET_GALLERY_SCENE", -1 none
  int32_t sceneSlot;
  int32_t musicCount;     // music entries filled, 0..180
};
extern GalleryRegistration gGalleryRegistration;

// "SET_GALLERY_GRAPH" [group][name][[S]]: the next CG of the group; without S it also starts a
// thumbnail of its own.
int SetGalleryGraphCommand(ScriptScene& scene, const char*& args);
// "SET_GALLERY_SCROLL" [name][scroll name][direction]: the registered CG's scroll picture and
// direction letter U, D, L or R.
int SetGalleryScrollCommand(ScriptScene& scene, const char*& args);
// "SET_GALLERY_SCENE" [group][label][title][[H]]: the next scene of the group.
int SetGallerySceneCommand(ScriptScene& scene, const char*& args);
// "SET_GALLERY_MUSIC" [name]: the next music title.
int SetGalleryMusicCommand(ScriptScene& scene, const char*& args);
