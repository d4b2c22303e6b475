// The window's inner side, for the platform modules only (the 3D device, input, the pump).
//
// The window is created with SDL_WINDOW_OPENGL and these context attributes already set: double
// buffer, 8-bit red/green/blue/alpha, 24-bit depth, 8-bit stencil, no profile asked for (a
// compatibility context, so fixed-function drawing is there). The device makes its context with
// SDL_GL_CreateContext(WindowSdlHandle()), notes it in gPlatformWindow.glContext, and presents into
// WindowLetterbox().
#pragma once
#include <SDL.h>

#include <string>

#include "platform/window.h"

struct LetterboxRect {
  int x, y, width, height;
};

// The SDL window, or null when there is none.
SDL_Window* WindowSdlHandle();
// Makes the GL context made on the window (the 3D device's) current on this thread again, after a
// window of ours that SDL may draw through GL of its own (a box) has been shown or has gone.
void WindowGlContextRestore();
// The drawable's real size in pixels, asked every time (the desktop may not have given full screen).
void WindowDrawableSize(int* width, int* height);
// Where the picture goes in the drawable (pixels, origin top left): the whole drawable in a window,
// the largest centred rectangle of the picture's shape in full screen.
LetterboxRect WindowLetterbox();
// The picture size given at creation (800 x 600 for the game).
void WindowClientSize(int* width, int* height);
// The title of a window of ours as the desktop and its tools read it (on X: WM_NAME and
// _NET_WM_NAME), set again after SDL has made the window.
void WindowSetDesktopTitle(SDL_Window* window, const std::string& utf8Title);

// The largest rectangle of picW x picH's shape that fits in outerW x outerH, centred.
LetterboxRect FitLetterbox(int outerW, int outerH, int picW, int picH);
// A point in window coordinates to picture coordinates through the letterbox the window now has.
void WindowToClient(int windowX, int windowY, int* clientX, int* clientY);
// The same through a given letterbox (in the same units as the point), rounding towards minus
// infinity so that a point left of or above the picture stays negative.
void MapThroughLetterbox(const LetterboxRect& box, int picW, int picH, int x, int y, int* cx, int* cy);

// --- Shared by window.cpp, window_messages.cpp and input.cpp -----------------------------------

// The one window's bookkeeping. The flags are ours: the desktop's answers lag behind our own
// requests, and the offscreen driver never gives some of them.
struct PlatformWindow {
  SDL_Window* sdl;
  WindowProcedure procedure;
  int clientWidth, clientHeight;  // the picture
  bool shown, minimised, zoomed, fullScreen;
  bool focusKnown, focused;       // focusKnown: the desktop has reported the focus at least once
  bool activeReported;            // the activation state last sent with kWmActivate
  bool destroying;
  void* glContext;                // SDL_GLContext the 3D device made on the window, null when none
  int lastX, lastY;               // the client position last reported or set
  int lastDepth, lastDesktopW, lastDesktopH;  // for kWmDisplayChange
};
extern PlatformWindow gPlatformWindow;

// Brings up SDL's video and event side once. 1 when it is up.
int EnsureVideo();
// SDL event types of our own: a posted message (code = message id, data1 = wParam, data2 = lParam),
// and a typed key (code = vk, data1 = non-null for key up).
uint32_t PostedMessageEventType();
uint32_t TypedKeyEventType();

// True when an SDL event's window id names our window.
bool EventIsForWindow(uint32_t windowId);
// Calls the procedure while a window exists; 0 otherwise.
intptr_t DeliverMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
// Sends kWmActivate when WindowIsForeground has changed since the last report.
void ReportActivation();
// Sends kWmDisplayChange when the desktop's depth or size has changed since the last report.
void ReportDisplayChange();
