/*
 * Fills the gallery tables from script commands, each of which finishes in one call. A command
 * reads its arguments, checks them and only then writes its entry; a failed check shows the error
 * box, closes the window and leaves the tables unchanged. gGalleryRegistration carries the next
 * free places from call to call, so the order of the commands decides where entries land. A scroll
 * command looks its CG up by name and therefore has to follow the graph command that registered
 * it.
 */
#include "scenario/gallery_commands.h"

#include <cstring>
#include <strings.h>

#include "base/error_message.h"
#include "base/main_window.h"
#include "scenario/gallery_tables.h"
#include "scenario/message_backlog.h"
#include "scenario/script_args.h"

// No page has the number -1, so the first CG and the first scene each start a new group.
GalleryRegistration gGalleryRegistration = {-1, 0, 0, -1, 0, 0};

namespace {

constexpr int kGroupTextSize = 30;  // a page name, at most 29 characters
constexpr int kArgTextSize = 256;

// The data asks for more than the tables hold: the game cannot go on.
int RegistrationFault(const char* command) {
  ErrorMessage(command, "指定個数がオーバーしました。\n定義を確認してください。");
  WindowClose();
  return 1;
}

// An argument text, cut to a field of `capacity`; 0 when it is absent or empty.
int ReadNameField(char* field, int capacity, const char*& args) {
  char text[kArgTextSize];
  ReadBracketString(text, args, kArgTextSize);
  CopyMessageField(field, (uint32_t)capacity, text);
  return field[0] != 0;
}

// The group's page from its page name; -1 when no page is named so.
int32_t ReadGroup(const char*& args) {
  char group[kGroupTextSize];
  ReadBracketString(group, args, kGroupTextSize);
  int32_t page = -1;
  return GalleryGroupIndex(group, &page) ? page : -1;
}

// The entry of the group's next slot, restarting the slot counter when another group is named;
// -1 when the group is full.
int32_t NextGroupEntry(int32_t group, int32_t* previous, int32_t* slot) {
  // The slot is not advanced here; the caller does that after writing. Group 2 with slot 5 gives
  // entry 167, and slot 81 gives -1. Coming back to a group after another one restarts at slot 0
  // and overwrites its entries, so a group's registrations must stand together.
  if (group != *previous) {
    *previous = group;
    *slot = 0;
  }
  const int32_t entry = group * kGalleryPageSize + *slot;
  return *slot < kGalleryPageSize && entry < kGalleryEntryCount ? entry : -1;
}

// The position of a letter is the direction stored: U 0, D 1, L 2, R 3.
constexpr char kScrollLetters[] = "UDLR";

}  // namespace

int SetGalleryGraphCommand(ScriptScene&, const char*& args) {
  static const char kName[] = "SET_GALLERY_GRAPH";
  GalleryRegistration& r = gGalleryRegistration;
  const int32_t group = ReadGroup(args);
  char name[kGalleryNameSize] = {};
  const int named = ReadNameField(name, kGalleryNameSize, args);
  const int sameThumbnail = ReadFlag(args, 'S');
  if (group < 0 || !named) return RegistrationFault(kName);
  // Compared before NextGroupEntry, which overwrites graphGroup.
  const bool newGroup = group != r.graphGroup;
  const int32_t entry = NextGroupEntry(group, &r.graphGroup, &r.graphSlot);
  if (newGroup) r.graphPosition = group * kGalleryPageSize;
  if (entry < 0) return RegistrationFault(kName);
  std::memcpy(gCgNameTable[entry], name, kGalleryNameSize);
  // For A, B with S, then C in group 0, the CGs are 0, 1 and 2 and the table gets 0 and 2: the
  // first thumbnail covers A and B, the second C.
  if (!sameThumbnail) gGalleryGroupTable[r.graphPosition++] = entry;
  ++r.graphSlot;
  return 1;
}

int SetGalleryScrollCommand(ScriptScene&, const char*& args) {
  static const char kName[] = "SET_GALLERY_SCROLL";
  char name[kGalleryNameSize] = {}, scroll[kGalleryNameSize] = {}, letter[kArgTextSize];
  const int named = ReadNameField(name, kGalleryNameSize, args);
  const int scrollNamed = ReadNameField(scroll, kGalleryNameSize, args);
  ReadBracketString(letter, args, kArgTextSize);
  // The test for exactly one letter also keeps strchr from matching the terminator when the text
  // is empty.
  const char* found = letter[0] && !letter[1] ? std::strchr(kScrollLetters, letter[0]) : nullptr;
  if (!named || !scrollNamed || !found) return RegistrationFault(kName);
  for (int32_t c = 0; c < kGalleryEntryCount; ++c) {
    // Empty slots are passed over, not taken as the end, because a page may be partly filled. Case
    // is ignored, and the first CG of that name gets the scroll.
    if (!gCgNameTable[c][0] || strcasecmp(gCgNameTable[c], name) != 0) continue;
    std::memcpy(gCgScrollTable[c].name, scroll, kGalleryNameSize);
    gCgScrollTable[c].direction = (int32_t)(found - kScrollLetters);
    return 1;
  }
  return RegistrationFault(kName);
}

int SetGallerySceneCommand(ScriptScene&, const char*& args) {
  static const char kName[] = "SET_GALLERY_SCENE";
  GalleryRegistration& r = gGalleryRegistration;
  const int32_t group = ReadGroup(args);
  char label[kSceneLabelSize] = {}, title[kSceneTitleSize] = {};
  const int labelled = ReadNameField(label, kSceneLabelSize, args);
  // An empty title is accepted; only the label is required, since an empty label means no scene.
  ReadNameField(title, kSceneTitleSize, args);
  const int h = ReadFlag(args, 'H');
  if (group < 0 || !labelled) return RegistrationFault(kName);
  const int32_t entry = NextGroupEntry(group, &r.sceneGroup, &r.sceneSlot);
  if (entry < 0) return RegistrationFault(kName);
  std::memcpy(gSceneNameTable[entry], label, kSceneLabelSize);
  std::memcpy(gSceneTitleTable[entry], title, kSceneTitleSize);
  gSceneHFlags[entry] = (uint32_t)h;
  ++r.sceneSlot;
  return 1;
}

int SetGalleryMusicCommand(ScriptScene&, const char*& args) {
  static const char kName[] = "SET_GALLERY_MUSIC";
  GalleryRegistration& r = gGalleryRegistration;
  char name[kGalleryNameSize] = {};
  if (!ReadNameField(name, kGalleryNameSize, args) || r.musicCount >= kMusicTrackCount) return RegistrationFault(kName);
  std::memcpy(gMusicNameTable[r.musicCount++], name, kGalleryNameSize);
  return 1;
}
