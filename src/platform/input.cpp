// Keyboard and mouse: virtual-key mapping, the key state, and the key and mouse messages.
#include "platform/input.h"

#include <cstring>

#include "platform/input_internal.h"
#include "platform/window.h"
#include "platform/window_internal.h"

namespace {

// Keeps one state of keys and mouse buttons, indexed by virtual-key code, and turns SDL events
// into Windows-style messages. TranslateInputEvent updates that state as events are delivered, so
// ReadKeyboardState and KeyStateBits answer as of the last message, while AsyncKeyStateBits can
// also ask SDL for what is still waiting. SendKeyEvent and the Inject functions leave the state
// alone and push SDL events, which count once they are translated. Mouse messages take their flags
// and position from the same state.
struct KeyboardTrack {
  uint8_t down[256];    // as the delivered messages left it
  uint8_t toggle[256];  // bit 0 flips on every press
  bool locksSeeded;
  int mouseX, mouseY;   // client position of the last mouse message
};
KeyboardTrack gKeys = {};

// Relies on the six side codes lying in a row, left before right in each pair; CommonModifier and
// ApplyKey count on the same order.
bool IsSideModifier(int vk) { return vk >= kVkLShift && vk <= kVkRMenu; }
// kVkLShift/kVkRShift -> kVkShift and so on.
int CommonModifier(int vk) { return kVkShift + (vk - kVkLShift) / 2; }

// Takes the lock keys' state from SDL once; after that, presses flip it. A Caps Lock that was on
// at the start thus reads as on, and its first press turns it off.
void SeedLocks() {
  if (gKeys.locksSeeded) return;
  gKeys.locksSeeded = true;
  SDL_Keymod mod = SDL_GetModState();
  gKeys.toggle[kVkCapital] = (mod & KMOD_CAPS) ? 1 : 0;
  gKeys.toggle[kVkNumLock] = (mod & KMOD_NUM) ? 1 : 0;
  gKeys.toggle[kVkScroll] = (mod & KMOD_SCROLL) ? 1 : 0;
}

// Applies a key going down or up to the state. Returns whether it was down before.
bool ApplyKey(int vk, bool down) {
  // Must come before the flip below: a later seeding would overwrite what this press did to a lock
  // key.
  SeedLocks();
  // A plain Shift, Ctrl or Alt typed by the game is the left one.
  if (vk >= kVkShift && vk <= kVkMenu) vk = kVkLShift + (vk - kVkShift) * 2;
  bool wasDown = gKeys.down[vk] != 0;
  // Auto-repeat arrives as further downs without an up, so only a change from up to down flips the
  // bit.
  if (down && !wasDown) gKeys.toggle[vk] ^= 1;
  gKeys.down[vk] = down ? 1 : 0;
  if (IsSideModifier(vk)) {
    int common = CommonModifier(vk);
    // Left codes are even and right codes odd, so flipping bit 0 changes sides: 0xA0 (left Shift)
    // becomes 0xA1 (right Shift).
    int pair = vk ^ 1;  // the other side
    // The common code stays down until both sides are up: with both Shifts held, releasing the
    // left one leaves kVkShift down. Its toggle bit flips only for the first side pressed.
    bool commonWasDown = gKeys.down[common] != 0;
    gKeys.down[common] = (gKeys.down[vk] || gKeys.down[pair]) ? 1 : 0;
    if (down && !commonWasDown) gKeys.toggle[common] ^= 1;
  }
  return wasDown;
}

// Callers apply a button to the state first, so a button-down message carries its own button's
// flag and the matching up message does not.
uintptr_t MouseKeyFlags() {
  uintptr_t f = 0;
  if (gKeys.down[kVkLButton]) f |= kMkLButton;
  if (gKeys.down[kVkRButton]) f |= kMkRButton;
  if (gKeys.down[kVkMButton]) f |= kMkMButton;
  if (gKeys.down[kVkShift]) f |= kMkShift;
  if (gKeys.down[kVkControl]) f |= kMkControl;
  return f;
}

// The key message for a key that has just gone down or up.
int KeyMessage(int vk, bool down, bool wasDown, uint32_t* message, uintptr_t* wParam, intptr_t* lParam) {
  // SendKeyEvent can carry a mouse button too; that changes the key state but gives no key
  // message.
  if (vk == kVkLButton || vk == kVkRButton || vk == kVkMButton) return 0;
  int messageVk = IsSideModifier(vk) ? CommonModifier(vk) : vk;
  bool alt = gKeys.down[kVkMenu] != 0;
  bool ctrl = gKeys.down[kVkControl] != 0;
  // Alt alone makes a system key, Alt with Ctrl an ordinary one. Alt is also tested by its code
  // because on its release the state already shows it as up.
  bool system = (alt && !ctrl) || messageVk == kVkMenu || messageVk == kVkF10;
  // The low bits hold a repeat count of 1. A repeat sets only the was-down bit, a release both the
  // was-down and the transition bit.
  uint32_t bits = 1;
  if (alt) bits |= kKeyAltContext;
  if (wasDown || !down) bits |= kKeyWasDown;
  if (!down) bits |= kKeyUpTransition;
  *message = down ? (system ? kWmSysKeyDown : kWmKeyDown) : (system ? kWmSysKeyUp : kWmKeyUp);
  *wParam = (uintptr_t)messageVk;
  *lParam = (intptr_t)bits;
  return 1;
}

int ButtonVk(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return kVkLButton;
    case SDL_BUTTON_RIGHT: return kVkRButton;
    case SDL_BUTTON_MIDDLE: return kVkMButton;
    default: return 0;
  }
}

// The inverse of ButtonVk. The 0 for other codes tells AsyncKeyStateBits to look at the keyboard
// instead.
uint8_t SdlButton(int vk) {
  switch (vk) {
    case kVkLButton: return SDL_BUTTON_LEFT;
    case kVkRButton: return SDL_BUTTON_RIGHT;
    case kVkMButton: return SDL_BUTTON_MIDDLE;
    default: return 0;
  }
}

// The position is kept because the wheel branch reads none from its event and reports the last one
// stored here.
void MouseAt(int windowX, int windowY) { WindowToClient(windowX, windowY, &gKeys.mouseX, &gKeys.mouseY); }

intptr_t MousePosition() {
  // A signed 16-bit half would turn 40000 into -25536, so it is held at 32767.
  auto clamp16 = [](int v) { return v < -32768 ? -32768 : v > 32767 ? 32767 : v; };
  return MessagePack(clamp16(gKeys.mouseX), clamp16(gKeys.mouseY));
}

// Drivers that draw nowhere have no pointer of their own: a warp there would only send the move a
// second time.
bool DriverHasPointer() {
  // The driver name is null while no video driver is running, which counts as having no pointer.
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

}  // namespace

// On a French layout the key in the Q position reports SDLK_a and gives kVkA; on a Cyrillic layout
// no Latin letter comes back, so the position decides. Returns 0 for a key without a mapping.
int VirtualKeyFromSdl(SDL_Scancode sc, SDL_Keycode key, int numLock) {
  // Letters follow the layout where it has Latin letters; digits and everything else the position.
  if (key >= SDLK_a && key <= SDLK_z) return kVkA + (int)(key - SDLK_a);
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return kVkA + (sc - SDL_SCANCODE_A);
  // SDL puts 0 after 9 while the virtual keys start with 0, so 0 needs its own line.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return kVk0 + 1 + (sc - SDL_SCANCODE_1);
  if (sc == SDL_SCANCODE_0) return kVk0;
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return kVkF1 + (sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_0) {
    // SDL orders the keypad 1..9, 0. Without Num Lock the keypad is a second set of arrows.
    static const int kNav[10] = {kVkEnd, kVkDown, kVkNext, kVkLeft, kVkClear, kVkRight, kVkHome, kVkUp, kVkPrior, kVkInsert};
    int i = sc - SDL_SCANCODE_KP_1;
    if (!numLock) return kNav[i];
    // Keypad 1 has i = 0 and gives kVkNumpad0 + 1. Keypad 0 has i = 9 and would give kVkNumpad0 +
    // 10, past the digits, without its own case.
    return i == 9 ? kVkNumpad0 : kVkNumpad0 + 1 + i;
  }
  switch (sc) {
    case SDL_SCANCODE_BACKSPACE: return kVkBack;
    case SDL_SCANCODE_TAB: return kVkTab;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return kVkReturn;
    case SDL_SCANCODE_LSHIFT: return kVkLShift;
    case SDL_SCANCODE_RSHIFT: return kVkRShift;
    case SDL_SCANCODE_LCTRL: return kVkLControl;
    case SDL_SCANCODE_RCTRL: return kVkRControl;
    case SDL_SCANCODE_LALT: return kVkLMenu;
    case SDL_SCANCODE_RALT: return kVkRMenu;
    case SDL_SCANCODE_PAUSE: return kVkPause;
    case SDL_SCANCODE_CAPSLOCK: return kVkCapital;
    case SDL_SCANCODE_ESCAPE: return kVkEscape;
    case SDL_SCANCODE_SPACE: return kVkSpace;
    case SDL_SCANCODE_PAGEUP: return kVkPrior;
    case SDL_SCANCODE_PAGEDOWN: return kVkNext;
    case SDL_SCANCODE_END: return kVkEnd;
    case SDL_SCANCODE_HOME: return kVkHome;
    case SDL_SCANCODE_LEFT: return kVkLeft;
    case SDL_SCANCODE_UP: return kVkUp;
    case SDL_SCANCODE_RIGHT: return kVkRight;
    case SDL_SCANCODE_DOWN: return kVkDown;
    case SDL_SCANCODE_INSERT: return kVkInsert;
    case SDL_SCANCODE_DELETE: return kVkDelete;
    case SDL_SCANCODE_KP_PERIOD: return numLock ? kVkDecimal : kVkDelete;
    case SDL_SCANCODE_KP_MULTIPLY: return kVkMultiply;
    case SDL_SCANCODE_KP_PLUS: return kVkAdd;
    case SDL_SCANCODE_KP_MINUS: return kVkSubtract;
    case SDL_SCANCODE_KP_DIVIDE: return kVkDivide;
    case SDL_SCANCODE_NUMLOCKCLEAR: return kVkNumLock;
    case SDL_SCANCODE_SCROLLLOCK: return kVkScroll;
    default: return 0;
  }
}

// Only names the key or button of an event and leaves the key state as it was. Repeats, other
// windows' events and unmapped keys give 0, and *down then means nothing.
int InputEventKey(const SDL_Event& e, bool* down) {
  if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
    if (e.key.repeat || !EventIsForWindow(e.key.windowID)) return 0;
    *down = e.type == SDL_KEYDOWN;
    return VirtualKeyFromSdl(e.key.keysym.scancode, e.key.keysym.sym, gKeys.toggle[kVkNumLock] & 1);
  }
  // SendKeyEvent puts the virtual key in code and the direction in data1, where null means down.
  if (e.type == TypedKeyEventType() && e.type != 0) {
    *down = e.user.data1 == nullptr;
    return e.user.code & 0xFF;
  }
  if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
    if (!EventIsForWindow(e.button.windowID)) return 0;
    *down = e.type == SDL_MOUSEBUTTONDOWN;
    return ButtonVk(e.button.button);
  }
  return 0;
}

// Returns 1 with the message filled in, or 0 when the event gives none; the key state may have
// changed even then. Hand in each event once and in order, since a press seen twice looks like a
// repeat.
int TranslateInputEvent(const SDL_Event& e, uint32_t* message, uintptr_t* wParam, intptr_t* lParam) {
  SeedLocks();
  if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
    if (!EventIsForWindow(e.key.windowID)) return 0;
    int vk = VirtualKeyFromSdl(e.key.keysym.scancode, e.key.keysym.sym, gKeys.toggle[kVkNumLock] & 1);
    if (!vk) return 0;
    bool down = e.type == SDL_KEYDOWN;
    bool wasDown = ApplyKey(vk, down);
    // A repeat counts as was-down even when its first press never reached this state.
    return KeyMessage(vk, down, wasDown || (down && e.key.repeat), message, wParam, lParam);
  }
  if (e.type == TypedKeyEventType() && e.type != 0) {
    int vk = e.user.code & 0xFF;
    if (!vk) return 0;
    bool down = e.user.data1 == nullptr;
    bool wasDown = ApplyKey(vk, down);
    // The state follows the typed key even without a window, but a message needs one.
    return gPlatformWindow.sdl ? KeyMessage(vk, down, wasDown, message, wParam, lParam) : 0;
  }
  if (e.type == SDL_MOUSEMOTION) {
    if (!EventIsForWindow(e.motion.windowID)) return 0;
    MouseAt(e.motion.x, e.motion.y);
    *message = kWmMouseMove;
    *wParam = MouseKeyFlags();
    *lParam = MousePosition();
    return 1;
  }
  if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
    if (!EventIsForWindow(e.button.windowID)) return 0;
    int vk = ButtonVk(e.button.button);
    if (!vk) return 0;
    bool down = e.type == SDL_MOUSEBUTTONDOWN;
    ApplyKey(vk, down);
    MouseAt(e.button.x, e.button.y);
    // Indexed by virtual key: left 1, right 2, middle 4. Each up message is the down message plus
    // 1, so left gives 0x201, then 0x202.
    static const uint32_t kDown[5] = {0, kWmLButtonDown, kWmRButtonDown, 0, kWmMButtonDown};
    *message = down ? kDown[vk] : kDown[vk] + 1;
    *wParam = MouseKeyFlags();
    *lParam = MousePosition();
    return 1;
  }
  if (e.type == SDL_MOUSEWHEEL) {
    if (!EventIsForWindow(e.wheel.windowID)) return 0;
    int notches = e.wheel.y;
    // SDL reports the opposite sign for a flipped wheel, so negating restores the usual direction.
    if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    if (notches == 0) return 0;
    int delta = notches * 120;
    // 273 notches give 32760 and still fit; 274 give 32880, which would wrap to a negative number
    // and scroll the other way.
    if (delta > 32767) delta = 32767;
    if (delta < -32768) delta = -32768;
    *message = kWmMouseWheel;
    *wParam = MouseKeyFlags() | ((uintptr_t)(uint16_t)(int16_t)delta << 16);
    *lParam = MousePosition();
    return 1;
  }
  return 0;
}

int ReadKeyboardState(uint8_t state[256]) {
  SeedLocks();
  // Bit 7 is down and bit 0 the toggle, so a Caps Lock held while on reads 0x81.
  for (int i = 0; i < 256; ++i) state[i] = (uint8_t)((gKeys.down[i] ? 0x80 : 0) | (gKeys.toggle[i] & 1));
  return 1;
}

// The down flag is the sign bit, so a held key reads as negative. A code outside 0..255 reads as
// up.
int16_t KeyStateBits(int vk) {
  if (vk < 0 || vk > 255) return 0;
  SeedLocks();
  return (int16_t)((gKeys.down[vk] ? 0x8000 : 0) | (gKeys.toggle[vk] & 1));
}

// A key the delivered messages left down is reported at once; SDL is asked only about the others.
// The toggle bit is not part of this answer.
int16_t AsyncKeyStateBits(int vk) {
  if (vk < 0 || vk > 255) return 0;
  if (gKeys.down[vk]) return (int16_t)0x8000;
  if (!EnsureVideo()) return 0;
  // What the window system has reported but the pump has not yet delivered.
  SDL_PumpEvents();
  // SDL keeps buttons apart from its keyboard array, so they are answered from the mouse state.
  if (uint8_t button = SdlButton(vk)) return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(button)) ? (int16_t)0x8000 : 0;
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  int numLock = gKeys.toggle[kVkNumLock] & 1;
  // Several scancodes can give one virtual key, as Return and keypad Enter do, so each held
  // scancode is mapped forward and compared.
  for (int sc = 0; sc < count; ++sc) {
    if (!keys[sc]) continue;
    int k = VirtualKeyFromSdl((SDL_Scancode)sc, SDL_GetKeyFromScancode((SDL_Scancode)sc), numLock);
    // Asking for kVkShift matches either Shift, as the mapping yields only side codes.
    if (k == vk || (IsSideModifier(k) && CommonModifier(k) == vk)) return (int16_t)0x8000;
  }
  return 0;
}

// The key is queued behind events already waiting, so KeyStateBits shows it only after
// TranslateInputEvent has handled it.
void SendKeyEvent(int vk, int up) {
  if (vk <= 0 || vk > 255 || !EnsureVideo() || !TypedKeyEventType()) return;
  SDL_Event e = {};
  e.type = TypedKeyEventType();
  e.user.code = vk;
  e.user.data1 = up ? reinterpret_cast<void*>(1) : nullptr;
  SDL_PushEvent(&e);
}

void SetMouseCapture(int on) {
  if (EnsureVideo()) SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

// Returns whether text input was on before, so the caller can put it back.
int SetTextInputEnabled(int on) {
  if (!EnsureVideo()) return 0;
  int before = SDL_IsTextInputActive() ? 1 : 0;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
  return before;
}

// Takes window coordinates, not client ones; ClientToWindowPoint converts. The event carries the
// window's id because TranslateInputEvent checks it.
void InjectMouseMove(int x, int y) {
  if (!gPlatformWindow.sdl) return;
  SDL_Event e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(gPlatformWindow.sdl);
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
  // The desktop's pointer goes along, or what the window system reports later (a window passing
  // over ours, a box going away) would put the pointer back where the desktop left it.
  if (DriverHasPointer()) SDL_WarpMouseInWindow(gPlatformWindow.sdl, x, y);
}

// The position travels in the event and becomes the last mouse position; the desktop's pointer is
// not moved. Codes other than the three buttons are ignored.
void InjectMouseButton(int vkButton, int down, int x, int y) {
  uint8_t button = SdlButton(vkButton);
  if (!gPlatformWindow.sdl || !button) return;
  SDL_Event e = {};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = SDL_GetWindowID(gPlatformWindow.sdl);
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

void InjectMouseWheel(int notches) {
  if (!gPlatformWindow.sdl) return;
  SDL_Event e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = SDL_GetWindowID(gPlatformWindow.sdl);
  e.wheel.y = notches;
  e.wheel.preciseY = (float)notches;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&e);
}

int NamedKeyKnown(const char* name) { return name && SDL_GetScancodeFromName(name) != SDL_SCANCODE_UNKNOWN; }

// Takes SDL's scancode names, such as "Left Shift". The key symbol is filled in from the current
// layout, since VirtualKeyFromSdl looks at it before the position.
int InjectNamedKey(const char* name, int down) {
  SDL_Scancode sc = name ? SDL_GetScancodeFromName(name) : SDL_SCANCODE_UNKNOWN;
  if (!gPlatformWindow.sdl || sc == SDL_SCANCODE_UNKNOWN) return 0;
  SDL_Event e = {};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = SDL_GetWindowID(gPlatformWindow.sdl);
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
  SDL_PushEvent(&e);
  return 1;
}

// Without a window or a client size the point comes back unchanged.
void ClientToWindowPoint(int clientX, int clientY, int* windowX, int* windowY) {
  const PlatformWindow& w = gPlatformWindow;
  *windowX = clientX;
  *windowY = clientY;
  if (!w.sdl || w.clientWidth <= 0 || w.clientHeight <= 0) return;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(w.sdl, &ww, &wh);
  // With a client 640 wide in a box 960 wide, client x 1 lies at 1.5 and rounds up to 2, which
  // maps back to 1.33, pixel 1. Rounded down, 1 would map back to 0.67, pixel 0. A client x of -1
  // lies at -1.5 and gives -1.
  LetterboxRect box = FitLetterbox(ww, wh, w.clientWidth, w.clientHeight);
  // The first window pixel that maps back onto the client pixel (rounded up), so the round trip
  // through WindowToClient lands where it started.
  auto up = [](int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -(-a / b); };
  *windowX = box.x + (int)up((int64_t)clientX * box.width, w.clientWidth);
  *windowY = box.y + (int)up((int64_t)clientY * box.height, w.clientHeight);
}

// Clears locksSeeded as well, so the next use reads the lock keys from SDL again.
void KeyStateTestReset() { gKeys = {}; }
