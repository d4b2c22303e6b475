// The draw-callback table of the strategy screens.
#include "graphics/d3d/draw_callbacks.h"

#include "graphics/d3d/ls_context.h"

// Keeps a fixed table of parameterless functions and calls them in slot order inside one scene. A
// free slot holds this do-nothing function instead of null, so the render loop can call the slots
// without testing them. Adding and removing edit the live slots, while pausing moves them to a
// saved copy that resuming writes back over whatever the live slots then hold.
void EmptyFunction() {}

DrawCallbackTable gDrawCallbacks = {
    {EmptyFunction, EmptyFunction, EmptyFunction, EmptyFunction, EmptyFunction, EmptyFunction, EmptyFunction,
     EmptyFunction, EmptyFunction, EmptyFunction, EmptyFunction, EmptyFunction, EmptyFunction, EmptyFunction,
     EmptyFunction, EmptyFunction},
    {EmptyFunction, EmptyFunction, EmptyFunction, EmptyFunction, EmptyFunction, EmptyFunction, EmptyFunction,
     EmptyFunction, EmptyFunction, EmptyFunction, EmptyFunction, EmptyFunction, EmptyFunction, EmptyFunction,
     EmptyFunction, EmptyFunction},
    0,
    1};

int AddDrawCallback(DrawCallback fn) {
  // The walk stops at the first free slot: fn is not looked for behind it.
  for (DrawCallback& slot : gDrawCallbacks.slots) {
    if (slot == fn) return 1;
    if (slot == EmptyFunction) {
      slot = fn;
      return 1;
    }
  }
  return 0;
}

void RemoveDrawCallback(DrawCallback fn) {
  for (DrawCallback& slot : gDrawCallbacks.slots)
    if (slot == fn) {
      // The other slots do not move up, so their draw order stays. After removing B from A, B, C,
      // the next new callback takes the middle slot and is drawn before C.
      slot = EmptyFunction;
      return;
    }
}

// Pair each call with ResumeDrawCallbacks: a second pause in a row would save the emptied slots
// over the real ones.
void PauseDrawCallbacks() {
  gDrawCallbacks.paused = 1;
  for (int i = 0; i < kDrawCallbackSlots; i++) {
    gDrawCallbacks.saved[i] = gDrawCallbacks.slots[i];
    gDrawCallbacks.slots[i] = EmptyFunction;
  }
}

void ResumeDrawCallbacks() {
  // Without a pause the saved copy is not current, and restoring it would overwrite the live
  // callbacks.
  if (!gDrawCallbacks.paused) return;
  gDrawCallbacks.paused = 0;
  for (int i = 0; i < kDrawCallbackSlots; i++) gDrawCallbacks.slots[i] = gDrawCallbacks.saved[i];
}

void RenderDrawCallbacks(Matrix4 view) {
  Device3D* d = gLsContext.device;
  if (!gDrawCallbacks.enabled || !d) return;
  Device3DClear(d, 0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL, 0xFF000000, 1.0f, 0);
  Device3DSetTransform(d, TS_VIEW, &view);
  Device3DBeginScene(d);
  for (int i = 0; i < kDrawCallbackSlots; i++) gDrawCallbacks.slots[i]();
  Device3DEndScene(d);
}

void SetLsViewport(uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
  const Viewport3D v = {x, y, w, h, 0.0f, 1.0f};
  Device3DSetViewport(gLsContext.device, &v);
}
