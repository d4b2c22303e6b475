// The program's one window and its message stream.
//
// The game registers a window procedure when it creates the window. Everything the desktop reports
// (close, move, focus, minimise, keys, mouse, display changes) reaches that procedure as a message,
// delivered by WindowPumpMessages, or at once when the layer itself changes the window (create,
// destroy, show). Messages carry the Windows numbers and pack wParam and lParam the way Windows
// does, so the game's procedure can be written as a plain switch:
//
//   kWmCreate            wParam 0, lParam 0 (sent by WindowCreate once the window exists)
//   kWmDestroy           sent by WindowDestroy while the window still exists
//   kWmClose             the user (or a quit signal) asks to close; WindowDefaultProc destroys
//   kWmMove              lParam = client x | client y << 16 (16-bit each)
//   kWmSize              wParam kSizeRestored/Minimised/Maximised, lParam = width | height << 16
//   kWmActivate          low word of wParam kWaInactive or kWaActive, high word 1 when minimised
//   kWmPaint             the window needs its picture again (no validation step is needed)
//   kWmGetMinMaxInfo     lParam = WindowMinMaxInfo*; sent at creation and by WindowSetFrame
//   kWmWindowPosChanging lParam = WindowPosInfo*; a move by the user arrives with flags exactly
//                        kSwpNoSize and the new position
//   kWmDisplayChange     wParam = desktop bits per pixel, lParam = width | height << 16
//   kWmKeyDown/Up        wParam = virtual key (input.h), lParam = key bits below
//   kWmSysKeyDown/Up     the same, for keys pressed while Alt is held (Ctrl not held), for Alt
//                        itself and for F10
//   kWmSysCommand        wParam kScMaximise when the desktop maximised the window (followed by
//                        kWmSize with kSizeMaximised); the window stays maximised until the
//                        procedure shows it normal again
//   kWmMouseMove         wParam = kMk* flags, lParam = client x | client y << 16 (signed 16-bit)
//   kWm?ButtonDown/Up    the same; there are no double-click messages
//   kWmMouseWheel        wParam = kMk* flags | delta << 16 (signed, 120 per notch, positive away
//                        from the user), lParam = client x | client y << 16
//   anything posted with WindowPostMessage, delivered as posted
//
// Key lParam bits: 0-15 repeat count (1), 29 Alt was held (the "context" bit), 30 the key was down
// before this message (auto-repeat, and always on key up), 31 set on key up. Other bits are 0.
//
// Client coordinates are those of the width x height picture given at creation. In full screen the
// picture is scaled to fit the desktop and letterboxed, and mouse positions are mapped back to it
// (they can lie outside it, or be negative, while the mouse is captured).
//
// Positions and sizes taken and given by this layer are those of the client area; decorations
// belong to the desktop and are not counted.
#pragma once
#include <cstdint>

enum WindowMessageId : uint32_t {
  kWmCreate = 0x0001,
  kWmDestroy = 0x0002,
  kWmMove = 0x0003,
  kWmSize = 0x0005,
  kWmActivate = 0x0006,
  kWmPaint = 0x000F,
  kWmClose = 0x0010,
  kWmQuit = 0x0012,
  kWmGetMinMaxInfo = 0x0024,
  kWmWindowPosChanging = 0x0046,
  kWmDisplayChange = 0x007E,
  kWmKeyDown = 0x0100,
  kWmKeyUp = 0x0101,
  kWmSysKeyDown = 0x0104,
  kWmSysKeyUp = 0x0105,
  kWmSysCommand = 0x0112,
  kWmMouseMove = 0x0200,
  kWmLButtonDown = 0x0201,
  kWmLButtonUp = 0x0202,
  kWmRButtonDown = 0x0204,
  kWmRButtonUp = 0x0205,
  kWmMButtonDown = 0x0207,
  kWmMButtonUp = 0x0208,
  kWmMouseWheel = 0x020A,
  kWmUser = 0x0400,
};

// kWmActivate, low word of wParam.
enum : uint32_t { kWaInactive = 0, kWaActive = 1 };
// kWmSize, wParam.
enum : uint32_t { kSizeRestored = 0, kSizeMinimised = 1, kSizeMaximised = 2 };
// kWmSysCommand, wParam.
enum : uint32_t { kScMaximise = 0xF030, kScMaximiseCaption = 0xF032, kScKeyMenu = 0xF100 };
// Mouse message wParam flags: buttons held and Shift/Ctrl.
enum : uint32_t { kMkLButton = 0x01, kMkRButton = 0x02, kMkShift = 0x04, kMkControl = 0x08, kMkMButton = 0x10 };
// Key message lParam bits.
enum : uint32_t { kKeyAltContext = 1u << 29, kKeyWasDown = 1u << 30, kKeyUpTransition = 1u << 31 };
// WindowPosInfo flags.
enum : uint32_t { kSwpNoSize = 0x0001, kSwpNoMove = 0x0002, kSwpShowWindow = 0x0040, kSwpFrameChanged = 0x0020 };

// Window styles: a window with kWsCaption has the desktop's decorations, one without is borderless.
enum : uint32_t {
  kWsClipChildren = 0x02000000,
  kWsCaption = 0x00C00000,
  kWsSysMenu = 0x00080000,
  kWsMinimiseBox = 0x00020000,
  kWsMaximiseBox = 0x00010000,
};

// WindowShow commands (the Windows numbers).
enum WindowShowCommand : int {
  kSwHide = 0,
  kSwShowNormal = 1,      // show, undoing minimise or maximise
  kSwShowMinimised = 2,
  kSwShowNoActivate = 4,  // show, undoing minimise or maximise
  kSwShow = 5,            // show as it is
  kSwMinimise = 6,
  kSwRestore = 9,         // show, undoing minimise or maximise
};

struct WindowPoint {
  int32_t x, y;
};
// kWmGetMinMaxInfo: the procedure may change the sizes (client sizes). They have no effect here,
// where a window is not limited by the desktop's size.
struct WindowMinMaxInfo {
  WindowPoint maxSize, maxPosition, minTrackSize, maxTrackSize;
};
// kWmWindowPosChanging.
struct WindowPosInfo {
  int32_t x, y, width, height;
  uint32_t flags;
};

// The window procedure: one window, so no window handle.
using WindowProcedure = intptr_t (*)(uint32_t message, uintptr_t wParam, intptr_t lParam);

// Parts of packed fields.
inline uint32_t MessageLowWord(uintptr_t v) { return static_cast<uint32_t>(v) & 0xFFFF; }
inline uint32_t MessageHighWord(uintptr_t v) { return (static_cast<uint32_t>(v) >> 16) & 0xFFFF; }
inline int MessageSignedLow(uintptr_t v) { return static_cast<int16_t>(static_cast<uint32_t>(v) & 0xFFFF); }
inline int MessageSignedHigh(uintptr_t v) { return static_cast<int16_t>((static_cast<uint32_t>(v) >> 16) & 0xFFFF); }
inline intptr_t MessagePack(int low, int high) {
  return static_cast<intptr_t>((static_cast<uint32_t>(low) & 0xFFFF) | ((static_cast<uint32_t>(high) & 0xFFFF) << 16));
}

// --- The window -----------------------------------------------------------------------------

// Creates the window hidden, with a client area of width x height at x, y (client position) and the
// given style, able to take an OpenGL context. Sends kWmGetMinMaxInfo, then kWmCreate. 1 on success,
// 0 when the display or the window could not be had (or a window already exists).
int WindowCreate(const char* sjisTitle, int x, int y, int width, int height, uint32_t style,
                 WindowProcedure procedure);
// Sends kWmDestroy, then destroys the window. Nothing when there is none.
void WindowDestroy();
int WindowExists();

// Shows, hides, minimises or restores (WindowShowCommand). 1 when a window exists, else 0.
int WindowShow(int command);
// Raises the window and gives it the input focus (the foreground window, the focus).
int WindowToForeground();
// Decorations on or off by kWsCaption. 1 when a window exists.
int WindowSetStyle(uint32_t style);
// Moves and sizes the client area (ignored while in full screen). Sends kWmWindowPosChanging with
// the given flags, and kWmGetMinMaxInfo. 1 when a window exists.
int WindowSetFrame(int x, int y, int width, int height, uint32_t flags);
// Desktop full screen on or off; the picture is scaled and letterboxed. 1 on success.
int WindowSetFullScreen(int on);

int WindowIsZoomed();     // maximised by the desktop
int WindowIsIconic();     // minimised
// The window is shown, not minimised, and has not lost the focus to another window. A window that
// has never been told about the focus (no window manager, the offscreen driver) counts as foreground
// once shown.
int WindowIsForeground();

// Desktop size in pixels and depth in bits per pixel. 0 when no display can be had.
int DesktopSize(int* width, int* height);
int DesktopDepth();

// The mouse cursor's display count: show non-zero adds one, zero takes one away; the cursor is
// shown over the window while the count is 0 or more (it starts at 0). Result: the new count.
int CursorShowCount(int show);

// The screen saver: whether it is allowed now, and allowing or stopping it.
int ScreenSaverEnabled();
void ScreenSaverEnable(int on);

// --- Messages -------------------------------------------------------------------------------

// Handles every waiting event and posted message, delivering them to the procedure; also answers
// raise requests from a second copy (single_instance.h). Stops at a posted quit, which it removes:
// result 0 then, else 1. A key or mouse button that goes down in one pump has its release (and what
// follows it) delivered by the next pump, so every press is seen down by at least one frame; and a
// mouse button's release is the pump's last mouse message (moves and buttons after it wait for the
// next pump), so the frame that sees a click sees it where the button went up.
int WindowPumpMessages();
// Calls the procedure at once and returns its result (0 when there is no window).
intptr_t WindowSendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
// Queues a message for the next pump; safe from any thread.
void WindowPostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
// Makes the pump stop at this point (see WindowPumpMessages).
void WindowPostQuit(int exitCode);
// What the desktop does with a message nobody handled: kWmClose destroys the window; everything
// else is ignored. Result 0.
intptr_t WindowDefaultProc(uint32_t message, uintptr_t wParam, intptr_t lParam);

// --- Test hooks -----------------------------------------------------------------------------

// Queues a desktop event as if the window system had sent it; the pump translates it as usual.
enum WindowTestEvent : int {
  kTestFocusLost,
  kTestFocusGained,
  kTestMinimised,
  kTestRestored,
  kTestMaximised,
  kTestMoved,     // a, b: the new client position
  kTestClose,     // the close button
  kTestExposed,
  kTestDisplayChanged,
};
void WindowTestInject(int event, int a = 0, int b = 0);
// Makes DesktopDepth report bits (0: the real depth again).
void WindowTestSetDesktopDepth(int bits);
