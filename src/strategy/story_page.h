// The story page: a ".dcn" page shown over the scene whose clicked item's id goes to V[0].
#pragma once
#include <cstddef>
#include <cstdint>

#include "strategy/dcn_layout.h"

// "<data root>\SubFrame\Frame\ADV" + the page in three digits + ".dcn".
void AdvDconPagePath(int32_t page, char* out, size_t size);
// Loads the page into the layout; 0 when it holds no items (the loader has reported a missing
// file): a page without items could never be clicked away.
int LoadAdvDconPage(DcnLayout* layout, int32_t page);
// One frame of input on the page: with the mouse on the screen, an item under it and a left-click
// edge, V[0] = its id and 1; else 0. No sounds are played.
int AdvDconInput(DcnLayout* layout);

// Screen 23: the page, faded in and out unless fade is 0, until an item is clicked. 0 while it
// runs, 1 when it has finished.
int AdvDconFunc(int32_t page, int32_t fade);
void ReleaseAdvDcon();
