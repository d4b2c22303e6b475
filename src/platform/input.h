// Keyboard and mouse state behind the window's message stream.
//
// Keys are named by the Windows virtual-key numbers the game uses. The desktop's keys are mapped to
// them: letters and digits by the key's meaning in the current layout, everything else by position;
// left and right Shift, Ctrl and Alt arrive in messages as kVkShift, kVkControl and kVkMenu and are
// held in the state under both the common code and their own (kVkLShift...). With Num Lock off the
// keypad gives the navigation keys.
//
// Every key has a toggle bit that flips each time it goes down. For Caps Lock, Num Lock and Scroll
// Lock it starts from the desktop's lock state when the key state is first used; after that it is
// kept here, so the game can set it with a tap (SendKeyEvent down and up) without touching the
// desktop's own lamp. All of this is for the window's thread.
#pragma once
#include <cstdint>

enum VirtualKey : int {
  kVkLButton = 0x01,
  kVkRButton = 0x02,
  kVkMButton = 0x04,
  kVkBack = 0x08,
  kVkTab = 0x09,
  kVkClear = 0x0C,
  kVkReturn = 0x0D,
  kVkShift = 0x10,
  kVkControl = 0x11,
  kVkMenu = 0x12,  // Alt
  kVkPause = 0x13,
  kVkCapital = 0x14,  // Caps Lock
  kVkEscape = 0x1B,
  kVkSpace = 0x20,
  kVkPrior = 0x21,  // Page Up
  kVkNext = 0x22,   // Page Down
  kVkEnd = 0x23,
  kVkHome = 0x24,
  kVkLeft = 0x25,
  kVkUp = 0x26,
  kVkRight = 0x27,
  kVkDown = 0x28,
  kVkInsert = 0x2D,
  kVkDelete = 0x2E,
  kVk0 = 0x30,  // '0'..'9' are 0x30..0x39
  kVkA = 0x41,  // 'A'..'Z' are 0x41..0x5A
  kVkNumpad0 = 0x60,  // ..kVkNumpad0 + 9
  kVkMultiply = 0x6A,
  kVkAdd = 0x6B,
  kVkSubtract = 0x6D,
  kVkDecimal = 0x6E,
  kVkDivide = 0x6F,
  kVkF1 = 0x70,  // ..kVkF1 + 11 (F12 = 0x7B)
  kVkF10 = 0x79,
  kVkF12 = 0x7B,
  kVkNumLock = 0x90,
  kVkScroll = 0x91,
  kVkLShift = 0xA0,
  kVkRShift = 0xA1,
  kVkLControl = 0xA2,
  kVkRControl = 0xA3,
  kVkLMenu = 0xA4,
  kVkRMenu = 0xA5,
};

// The key state as the delivered messages left it, 256 bytes by virtual key: bit 7 down, bit 0
// toggle. Mouse buttons are included. Result 1.
int ReadKeyboardState(uint8_t state[256]);
// One key of that state: bit 15 set (negative) while down, bit 0 the toggle.
int16_t KeyStateBits(int vk);
// Bit 15 set while the key or mouse button is down now, as far as the window system has reported
// it, whether or not its message has been handled yet.
int16_t AsyncKeyStateBits(int vk);

// Queues a key going down or up (up non-zero), as if typed: the next pump updates the state and
// delivers the key message. Mouse-button codes change only the key state. Tests type keys with it.
void SendKeyEvent(int vk, int up);

// Keeps mouse messages coming while the pointer is outside the window (on), or stops (off).
void SetMouseCapture(int on);
// Text input (the input method) on or off. Result: 1 when it was on before the call, else 0.
int SetTextInputEnabled(int on);

// --- Test hooks -----------------------------------------------------------------------------

// Queue mouse events at window coordinates (before the full-screen mapping), as the window system
// would send them. Buttons are kVkLButton, kVkRButton, kVkMButton.
void InjectMouseMove(int x, int y);
void InjectMouseButton(int vkButton, int down, int x, int y);
void InjectMouseWheel(int notches);  // positive away from the user
// Queues a key of the desktop's keyboard going down (down non-zero) or up, named as SDL names keys
// ("Return", "Escape", "Space", "Left Ctrl", "Up", "F1", "A"), the way the window system sends it:
// it reaches the game as a typed key would. 0 when the name is unknown or there is no window.
int InjectNamedKey(const char* name, int down);
// 1 when InjectNamedKey knows the name.
int NamedKeyKnown(const char* name);
// A point of the picture (client coordinates) in window coordinates as the window now is: the same
// point in a window and, through the letterbox, in full screen.
void ClientToWindowPoint(int clientX, int clientY, int* windowX, int* windowY);
// Forgets every key's down and toggle bit; the locks are taken from the desktop again.
void KeyStateTestReset();
