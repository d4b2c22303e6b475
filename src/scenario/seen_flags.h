// Which gallery pictures and scenes the player has met. The flags themselves (gCgSeenFlags,
// gSceneSeenFlags) are kept with "System.dat"; here they are marked, and the gallery reads them to
// unlock its thumbnails.
#pragma once
#include <cstdint>

#include "scenario/gallery_tables.h"
#include "scenario/system_file.h"

static_assert(kSeenFlagCount == kGalleryEntryCount, "one seen flag per gallery entry");

// The first named CG entry equal to name (any letter case) is marked seen.
void CgSeenMark(const char* name);
// The same for scene labels; an empty or null label marks nothing.
void SceneSeenMark(const char* label);
