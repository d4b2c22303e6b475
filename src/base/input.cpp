/*
 * Turns raw keyboard and mouse state into per-frame levels and edges. KeyUpdate and MouseUpdate
 * each compare the new raw state with what their last call stored, so a second call in the same
 * frame would lose the edges. The queries read the stored results, except those that ask the
 * platform directly, and CheckCancel also consumes the edge it reports.
 */
#include "base/input.h"

#include <cstring>

#include "base/wait_timer.h"
#include "platform/input.h"

uint8_t gKeyState[256];
MouseState gMouse;
SubFrameInput gSubFrameInput;

namespace {
// The input method was on when the window took it away; given back at the end.
uint32_t gSavedImeContext = 0;

// [old state][key down now]
const uint8_t kKeyTransition[4][2] = {
    {kKeyUp, kKeyPressed},
    {kKeyReleased, kKeyHeld},
    {kKeyReleased, kKeyHeld},
    {kKeyUp, kKeyPressed},
};

int Index(int vk) { return vk & 0xFF; }
}  // namespace

void KeyUpdate() {
  uint8_t now[256];
  ReadKeyboardState(now);
  // Bit 0x80 means down. A key down for two updates runs pressed, held, released, up; one down
  // again right after its release goes straight back to pressed.
  for (int vk = 0; vk < 256; ++vk) gKeyState[vk] = kKeyTransition[gKeyState[vk] & 3][(now[vk] & 0x80) != 0];
}

void KeyClearAll() { std::memset(gKeyState, 0, sizeof gKeyState); }

int KeyIsDown(int vk) {
  int s = gKeyState[Index(vk)];
  return s == kKeyPressed || s == kKeyHeld;
}
int KeyIsPressed(int vk) { return gKeyState[Index(vk)] == kKeyPressed; }
int KeyIsReleased(int vk) { return gKeyState[Index(vk)] == kKeyReleased; }
void KeyClear(int vk) { gKeyState[Index(vk)] = kKeyUp; }
int KeyGetState(int vk) { return gKeyState[Index(vk)]; }
void KeySetState(int vk, int state) { gKeyState[Index(vk)] = (uint8_t)state; }

int CheckCancel() {
  // Returns before consuming anything, so an Esc or right-button release stays set for other
  // readers this frame.
  if (gMouse.leftReleased) return 0;
  if (KeyIsReleased(kVkEscape) || gMouse.rightReleased) {
    KeyClear(kVkEscape);
    gMouse.rightReleased = 0;
    return 1;
  }
  return 0;
}

int KeyToggleState(int vk) { return KeyStateBits(vk) & 1; }

void KeySetToggle(int vk, int on) {
  if (KeyToggleState(vk) == (on ? 1 : 0)) return;
  SendKeyEvent(vk, 0);
  SendKeyEvent(vk, 1);
}

int KeyIsDownNow(int vk) { return KeyStateBits(vk) < 0; }

int AsyncKeyDown(int vk) { return ((uint16_t)AsyncKeyStateBits(vk) >> 8) & 0xFF; }

void MouseUpdate() {
  MouseState& m = gMouse;
  m.leftPressed = m.rawLeft && !m.leftDown;
  m.leftReleased = m.leftDown && !m.rawLeft;
  m.rightPressed = m.rawRight && !m.rightDown;
  m.rightReleased = m.rightDown && !m.rawRight;
  m.middlePressed = m.rawMiddle && !m.middleDown;
  m.middleReleased = m.middleDown && !m.rawMiddle;
  // The down flags still hold the previous frame until here; copying them before the edge tests
  // would hide every press and release.
  m.leftDown = m.rawLeft;
  m.rightDown = m.rawRight;
  m.middleDown = m.rawMiddle;
  m.dx = m.rawX - m.x;
  m.dy = m.rawY - m.y;
  m.x = m.xCopy = m.rawX;
  m.y = m.yCopy = m.rawY;
  m.wheelDelta = m.wheelAccumulator;
  m.wheelAccumulator = 0;
}

void MouseClear() {
  MouseState& m = gMouse;
  m.leftReleased = m.rightReleased = m.middleReleased = 0;
  m.leftPressed = m.rightPressed = m.middlePressed = 0;
  m.leftDown = m.rightDown = m.middleDown = 0;
  m.rawLeft = m.rawRight = m.rawMiddle = 0;
  m.wheelAccumulator = m.wheelDelta = 0;
  // Must follow the clearing of the raw buttons: with depth 2 the count drops to 1, and only the
  // all-buttons-up branch then brings it to 0 and ends the capture.
  MouseCaptureEnd();
}

void MouseCaptureBegin() {
  if (gMouse.captureDepth++ == 0) SetMouseCapture(1);
}

void MouseCaptureEnd() {
  if (gMouse.captureDepth-- == 1) {
    SetMouseCapture(0);
    return;
  }
  // An unbalanced count heals once every button is up.
  if (!gMouse.rawLeft && !gMouse.rawRight && !gMouse.rawMiddle) {
    gMouse.captureDepth = 0;
    SetMouseCapture(0);
  }
}

int ImeSwitch(int off) {
  if (!gSavedImeContext) {
    if (!off) return 1;
    // Nothing is saved in this case, so a later call with off 0 leaves the input method off.
    if (!SetTextInputEnabled(0)) return 0;  // it was off already
    gSavedImeContext = 1;
    return 1;
  }
  SetTextInputEnabled(1);
  gSavedImeContext = 0;
  return 1;
}

int MouseRepeat(int* delay) {
  if (gSubFrameInput.leftPressed) {
    WaitTimer(0, (uint32_t)*delay);
    return 1;
  }
  if (gSubFrameInput.leftHeld && WaitTimer(1, (uint32_t)*delay)) {
    *delay -= 80;
    // A delay of 200 shrinks to 120, 40, then 20, as 40 - 80 would be negative.
    if (*delay < 20) *delay = 20;
    return 1;
  }
  return 0;
}
