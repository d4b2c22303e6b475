// The table of 16 draw callbacks that the strategy screens render every frame, paused and
// resumed around the battle and the screens that draw themselves.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

using DrawCallback = void (*)();

constexpr int kDrawCallbackSlots = 16;

struct DrawCallbackTable {
  DrawCallback slots[kDrawCallbackSlots];  // EmptyFunction when free
  DrawCallback saved[kDrawCallbackSlots];
  uint32_t paused;
  uint32_t enabled;  // 1, never changed
};

extern DrawCallbackTable gDrawCallbacks;

void EmptyFunction();
// 1 when fn is in a slot already or takes the first free one; 0 with all 16 taken.
int AddDrawCallback(DrawCallback fn);
void RemoveDrawCallback(DrawCallback fn);
// Saves the slots and empties them; ResumeDrawCallbacks puts the saved ones back.
void PauseDrawCallbacks();
void ResumeDrawCallbacks();
// Clears the frame, sets the view, and calls the slots in order inside one scene (the caller
// presents).
void RenderDrawCallbacks(Matrix4 view);
void SetLsViewport(uint32_t x, uint32_t y, uint32_t w, uint32_t h);
