/*
 * Records a gallery picture or scene as met by finding its name in a table and setting the flag at
 * the same index.
 */
#include "scenario/seen_flags.h"

#include <strings.h>

namespace {

// Unnamed table entries are skipped, and an unknown name changes nothing.
template <int kSize>
void MarkFirst(const char (*names)[kSize], uint32_t* flags, const char* name) {
  if (!name || !*name) return;
  for (int i = 0; i < kGalleryEntryCount; ++i) {
    if (names[i][0] && strncasecmp(names[i], name, kSize) == 0) {
      flags[i] = 1;
      return;
    }
  }
}

}  // namespace

void CgSeenMark(const char* name) { MarkFirst(gCgNameTable, gCgSeenFlags, name); }

void SceneSeenMark(const char* label) { MarkFirst(gSceneNameTable, gSceneSeenFlags, label); }
