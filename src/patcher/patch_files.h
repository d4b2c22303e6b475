// The table of files this program carries (linked into QK_V101 only).
#pragma once
#include "patcher/patcher.h"

constexpr uint32_t kPatchFileCount = 27;
extern const PatchFile gPatchFiles[kPatchFileCount];
