// Per-frame keyboard and mouse input. The window procedure stores the raw mouse fields as messages
// arrive; once a frame the pump step turns them and the keyboard state into this frame's states,
// which then stay constant for the whole frame.
#pragma once
#include <cstdint>

// gKeyState values.
enum KeyStateValue : uint8_t { kKeyUp = 0, kKeyPressed = 1, kKeyHeld = 2, kKeyReleased = 3 };

extern uint8_t gKeyState[256];  // by virtual-key code (platform/input.h)

// This frame's mouse input; flags 0/1, coordinates signed client pixels.
struct MouseState {
  int32_t middlePressed;
  int32_t leftPressed;
  int32_t captureDepth;
  int32_t rightPressed;
  int32_t wheelDelta;   // 120 per notch, positive away from the user
  int32_t rawRight;     // raw fields: written by the window procedure
  int32_t y;
  int32_t rawMiddle;
  int32_t x;
  int32_t rawLeft;
  int32_t middleDown;
  int32_t leftDown;
  int32_t rightDown;
  int32_t rightReleased;  // a right click
  int32_t leftReleased;   // a left click
  int32_t middleReleased;
  int32_t rawX;
  int32_t rawY;
  int32_t wheelAccumulator;
  int32_t dx;
  int32_t dy;
  int32_t xCopy;
  int32_t yCopy;
};
extern MouseState gMouse;

// The strategy screens' own copy of the mouse, refreshed by their dispatcher every call; their
// left-button auto-repeat (MouseRepeat) reads it.
struct SubFrameInput {
  int32_t x, y;
  int32_t leftPressed, rightPressed;
  int32_t leftHeld, rightHeld;
  int32_t leftReleased, rightReleased;
  int32_t wheelDelta;
};
extern SubFrameInput gSubFrameInput;

void KeyUpdate();
void KeyClearAll();
int KeyIsDown(int vk);      // pressed or held
int KeyIsPressed(int vk);
int KeyIsReleased(int vk);
void KeyClear(int vk);      // swallows a pending edge
int KeyGetState(int vk);
void KeySetState(int vk, int state);
// The system screens' cancel: Esc or the right button released this frame, unless the left button
// was released too. Clears what it used, so one cancel is seen once.
int CheckCancel();
int KeyToggleState(int vk);        // Caps Lock, Num Lock and the like
void KeySetToggle(int vk, int on);  // taps the key when its toggle differs
int KeyIsDownNow(int vk);           // down at this point of the message stream
int AsyncKeyDown(int vk);           // non-zero while physically down

void MouseUpdate();
void MouseClear();
void MouseCaptureBegin();
void MouseCaptureEnd();
// off 1: input method off for the window (0 when it was off already); off 0: back on.
int ImeSwitch(int off);
// Auto-repeat of the left button: 1 on the press, then each time delay has passed while held, the
// delay shrinking by 80 ms down to 20. The caller keeps delay between calls.
int MouseRepeat(int* delay);
