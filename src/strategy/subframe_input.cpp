/*
 * Copies the mouse into gSubFrameInput and turns button states into edges by comparing them with
 * the previous call.
 */
#include "strategy/subframe_input.h"

#include "base/input.h"
#include "platform/input.h"

namespace {

// The button state seen by the previous call, left and right.
int32_t gPreviousDown[2];

// Up then down gives pressed 1, held 1; still down gives pressed 0, held 1; up again gives
// released 1. A second call within a frame would wipe the edges.
void ButtonEdges(int slot, int vk, int32_t* pressed, int32_t* held, int32_t* released) {
  const int32_t down = AsyncKeyDown(vk) ? 1 : 0;
  *pressed = down && !gPreviousDown[slot];
  *held = down;
  *released = !down && gPreviousDown[slot];
  gPreviousDown[slot] = down;
}

}  // namespace

void SubFrameMouseEdges() {
  SubFrameInput& in = gSubFrameInput;
  ButtonEdges(0, kVkLButton, &in.leftPressed, &in.leftHeld, &in.leftReleased);
  ButtonEdges(1, kVkRButton, &in.rightPressed, &in.rightHeld, &in.rightReleased);
}

void SubFrameInputUpdate() {
  gSubFrameInput.x = gMouse.x;
  gSubFrameInput.y = gMouse.y;
  gSubFrameInput.wheelDelta = gMouse.wheelDelta;
  SubFrameMouseEdges();
}
