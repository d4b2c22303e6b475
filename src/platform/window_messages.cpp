// The window's message stream: desktop events translated into messages, the pump, send and post.
#include <SDL.h>

#include "platform/input_internal.h"
#include "platform/single_instance_internal.h"
#include "platform/window.h"
#include "platform/window_internal.h"

namespace {

bool gQuitPending = false;

void HandleWindowEvent(const SDL_WindowEvent& e) {
  PlatformWindow& w = gPlatformWindow;
  if (!EventIsForWindow(e.windowID)) return;
  switch (e.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:  // a new size (full screen, the desktop's change) shows the picture anew
      DeliverMessage(kWmPaint, 0, 0);
      break;
    case SDL_WINDOWEVENT_MOVED: {
      // Moves while in full screen, and stale ones overtaken by a later move, are not the user's.
      if (w.fullScreen || (SDL_GetWindowFlags(w.sdl) & SDL_WINDOW_FULLSCREEN)) break;
      int x = 0, y = 0;
      SDL_GetWindowPosition(w.sdl, &x, &y);
      if (x != e.data1 || y != e.data2 || (x == w.lastX && y == w.lastY)) break;
      w.lastX = x;
      w.lastY = y;
      WindowPosInfo pos = {x, y, w.clientWidth, w.clientHeight, kSwpNoSize};
      DeliverMessage(kWmWindowPosChanging, 0, reinterpret_cast<intptr_t>(&pos));
      DeliverMessage(kWmMove, 0, MessagePack(x, y));
      break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
      if (w.minimised) break;
      w.minimised = true;
      DeliverMessage(kWmSize, kSizeMinimised, 0);
      ReportActivation();
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      if (w.zoomed) break;
      w.zoomed = true;
      DeliverMessage(kWmSysCommand, kScMaximise, 0);
      DeliverMessage(kWmSize, kSizeMaximised, MessagePack(w.clientWidth, w.clientHeight));
      break;
    case SDL_WINDOWEVENT_RESTORED:
      if (!w.minimised && !w.zoomed) break;
      w.minimised = w.zoomed = false;
      DeliverMessage(kWmSize, kSizeRestored, MessagePack(w.clientWidth, w.clientHeight));
      ReportActivation();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      w.focusKnown = true;
      w.focused = e.event == SDL_WINDOWEVENT_FOCUS_GAINED;
      ReportActivation();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      DeliverMessage(kWmClose, 0, 0);
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      ReportDisplayChange();
      break;
    default:
      break;
  }
}

void Dispatch(const SDL_Event& e) {
  if (e.type == SDL_WINDOWEVENT) {
    HandleWindowEvent(e.window);
    return;
  }
  if (e.type == SDL_QUIT) {
    // A quit signal, or the desktop closing its last window: ask as the close button does.
    DeliverMessage(kWmClose, 0, 0);
    return;
  }
  if (e.type == SDL_DISPLAYEVENT) {
    ReportDisplayChange();
    return;
  }
  if (e.type == PostedMessageEventType() && e.type != 0) {
    DeliverMessage((uint32_t)e.user.code, reinterpret_cast<uintptr_t>(e.user.data1),
                   reinterpret_cast<intptr_t>(e.user.data2));
    return;
  }
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  if (TranslateInputEvent(e, &message, &wParam, &lParam)) DeliverMessage(message, wParam, lParam);
}

}  // namespace

intptr_t DeliverMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  const PlatformWindow& w = gPlatformWindow;
  if (!w.sdl || !w.procedure) return 0;
  return w.procedure(message, wParam, lParam);
}

void ReportActivation() {
  PlatformWindow& w = gPlatformWindow;
  if (!w.sdl) return;
  bool active = WindowIsForeground() != 0;
  if (active == w.activeReported) return;
  w.activeReported = active;
  uintptr_t wParam = active ? kWaActive : kWaInactive;
  if (w.minimised) wParam |= 1u << 16;
  DeliverMessage(kWmActivate, wParam, 0);
}

void ReportDisplayChange() {
  PlatformWindow& w = gPlatformWindow;
  if (!w.sdl) return;
  int depth = DesktopDepth();
  int width = 0, height = 0;
  DesktopSize(&width, &height);
  if (depth == w.lastDepth && width == w.lastDesktopW && height == w.lastDesktopH) return;
  w.lastDepth = depth;
  w.lastDesktopW = width;
  w.lastDesktopH = height;
  DeliverMessage(kWmDisplayChange, (uintptr_t)depth, MessagePack(width, height));
}

int WindowPumpMessages() {
  if (EnsureVideo()) {
    if (SingleInstanceTakeRaiseRequests() && gPlatformWindow.sdl) {
      if (gPlatformWindow.minimised) WindowShow(kSwRestore);
      WindowToForeground();
    }
    SDL_PumpEvents();
    // A key or button that went down in this pump keeps its release for the next one, so that a
    // press and release between two frames (a quick click, a tap) is still seen down for a frame.
    // The release and everything after it wait, in order.
    // A mouse button's release ends the pump's mouse: a move or button after it waits for the next
    // pump, so the frame that sees the release (a click) sees it where it happened.
    uint8_t wentDown[256] = {};
    bool buttonReleased = false;
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      bool down = false;
      int vk = InputEventKey(e, &down);
      if (vk && !down && wentDown[vk]) break;
      const bool mouse = e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP;
      if (mouse && buttonReleased) break;
      if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) break;
      if (vk && down) wentDown[vk] = 1;
      if (e.type == SDL_MOUSEBUTTONUP && vk) buttonReleased = true;
      Dispatch(e);
    }
  }
  // The quit is the last thing in the queue: everything before it has been handled.
  if (gQuitPending) {
    gQuitPending = false;
    return 0;
  }
  return 1;
}

intptr_t WindowSendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return DeliverMessage(message, wParam, lParam);
}

void WindowPostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (!EnsureVideo() || !PostedMessageEventType()) return;
  SDL_Event e = {};
  e.type = PostedMessageEventType();
  e.user.code = (Sint32)message;
  e.user.data1 = reinterpret_cast<void*>(wParam);
  e.user.data2 = reinterpret_cast<void*>(lParam);
  SDL_PushEvent(&e);
}

void WindowPostQuit(int exitCode) { gQuitPending = true; }

intptr_t WindowDefaultProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message == kWmClose) WindowDestroy();
  return 0;
}

void WindowTestInject(int event, int a, int b) {
  PlatformWindow& w = gPlatformWindow;
  if (!w.sdl) return;
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(w.sdl);
  switch (event) {
    case kTestFocusLost: e.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
    case kTestFocusGained: e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; break;
    case kTestMinimised: e.window.event = SDL_WINDOWEVENT_MINIMIZED; break;
    case kTestRestored: e.window.event = SDL_WINDOWEVENT_RESTORED; break;
    case kTestMaximised: e.window.event = SDL_WINDOWEVENT_MAXIMIZED; break;
    case kTestClose: e.window.event = SDL_WINDOWEVENT_CLOSE; break;
    case kTestExposed: e.window.event = SDL_WINDOWEVENT_EXPOSED; break;
    case kTestDisplayChanged: e.window.event = SDL_WINDOWEVENT_DISPLAY_CHANGED; break;
    case kTestMoved:
      // The desktop has moved the window before it says so.
      SDL_SetWindowPosition(w.sdl, a, b);
      SDL_GetWindowPosition(w.sdl, &a, &b);
      e.window.event = SDL_WINDOWEVENT_MOVED;
      e.window.data1 = a;
      e.window.data2 = b;
      break;
    default:
      return;
  }
  SDL_PushEvent(&e);
}
