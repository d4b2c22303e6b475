// The window itself: creation, showing, style, full screen, letterbox and the desktop queries.
#include "platform/window.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <string>

#include "platform/sjis.h"
#include "platform/window_internal.h"

PlatformWindow gPlatformWindow = {};

namespace {

int gDepthOverride = 0;
uint32_t gEventBase = 0;  // first of our two SDL event types; 0 until video is up

void ResetWindowState() {
  gPlatformWindow = {};
}

// The X display and window behind an SDL window; false when it is not on X.
bool X11WindowOf(SDL_Window* sdl, Display** display, Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!sdl || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  *display = info.info.x11.display;
  *window = info.info.x11.window;
  return true;
}

// A window manager names its check window on the root window (the desktop's EWMH convention).
bool X11HasWindowManager(Display* display) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const bool named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data) == Success &&
                     data && count == 1;
  if (data) XFree(data);
  return named;
}

}  // namespace

int EnsureVideo() {
  static int up = -1;
  if (up >= 0) return up;
  // Leave the screen saver as the desktop has it until the game switches it off itself.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // A click that brings the window to the front is also a click in the game.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 ? 1 : 0;
  // Our event types are fixed here, on the window's thread, before anything can post.
  if (up) {
    uint32_t base = SDL_RegisterEvents(2);
    gEventBase = base == (uint32_t)-1 ? 0 : base;
  }
  return up;
}

uint32_t PostedMessageEventType() { return gEventBase; }
uint32_t TypedKeyEventType() { return gEventBase ? gEventBase + 1 : 0; }

LetterboxRect FitLetterbox(int outerW, int outerH, int picW, int picH) {
  if (outerW <= 0 || outerH <= 0 || picW <= 0 || picH <= 0) return {0, 0, outerW > 0 ? outerW : 0, outerH > 0 ? outerH : 0};
  // Width-limited when outerW / picW <= outerH / picH.
  int64_t w, h;
  if ((int64_t)outerW * picH <= (int64_t)outerH * picW) {
    w = outerW;
    h = (int64_t)outerW * picH / picW;
  } else {
    h = outerH;
    w = (int64_t)outerH * picW / picH;
  }
  return {(int)((outerW - w) / 2), (int)((outerH - h) / 2), (int)w, (int)h};
}

void MapThroughLetterbox(const LetterboxRect& box, int picW, int picH, int x, int y, int* cx, int* cy) {
  auto floorDiv = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  *cx = box.width > 0 ? (int)floorDiv((int64_t)(x - box.x) * picW, box.width) : x;
  *cy = box.height > 0 ? (int)floorDiv((int64_t)(y - box.y) * picH, box.height) : y;
}

bool EventIsForWindow(uint32_t windowId) {
  return gPlatformWindow.sdl && windowId == SDL_GetWindowID(gPlatformWindow.sdl);
}

SDL_Window* WindowSdlHandle() { return gPlatformWindow.sdl; }

void WindowGlContextRestore() {
  const PlatformWindow& w = gPlatformWindow;
  if (w.sdl && w.glContext && SDL_GL_GetCurrentContext() != w.glContext) SDL_GL_MakeCurrent(w.sdl, w.glContext);
}

void WindowClientSize(int* width, int* height) {
  *width = gPlatformWindow.clientWidth;
  *height = gPlatformWindow.clientHeight;
}

void WindowDrawableSize(int* width, int* height) {
  *width = *height = 0;
  const PlatformWindow& w = gPlatformWindow;
  if (!w.sdl) return;
  SDL_GL_GetDrawableSize(w.sdl, width, height);
  // Under X the window may not have the size SDL reports (the desktop may not have granted full
  // screen yet); ask the server what the window really has.
  Display* display = nullptr;
  Window window = 0;
  XWindowAttributes attributes;
  if (X11WindowOf(w.sdl, &display, &window) && XGetWindowAttributes(display, window, &attributes) &&
      attributes.width > 0 && attributes.height > 0) {
    *width = attributes.width;
    *height = attributes.height;
  }
}

void WindowSetDesktopTitle(SDL_Window* sdl, const std::string& utf8Title) {
  Display* display = nullptr;
  Window window = 0;
  if (!X11WindowOf(sdl, &display, &window)) return;
  // SDL writes the window's name in the C locale's Latin-1 whatever the text; compound text says
  // every character, and the desktop's own name is UTF-8.
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  char* list[1] = {const_cast<char*>(utf8Title.c_str())};
  XTextProperty name = {};
  if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &name) == Success) {
    XSetWMName(display, window, &name);
    XFree(name.value);
  } else {
    XChangeProperty(display, window, XA_WM_NAME, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8Title.data()), (int)utf8Title.size());
  }
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8Title.data()), (int)utf8Title.size());
  XFlush(display);
}

LetterboxRect WindowLetterbox() {
  const PlatformWindow& w = gPlatformWindow;
  if (!w.sdl) return {0, 0, 0, 0};
  int dw = 0, dh = 0;
  WindowDrawableSize(&dw, &dh);
  return FitLetterbox(dw, dh, w.clientWidth, w.clientHeight);
}

void WindowToClient(int windowX, int windowY, int* clientX, int* clientY) {
  const PlatformWindow& w = gPlatformWindow;
  if (!w.sdl) {
    *clientX = windowX;
    *clientY = windowY;
    return;
  }
  int ww = 0, wh = 0;
  WindowDrawableSize(&ww, &wh);
  MapThroughLetterbox(FitLetterbox(ww, wh, w.clientWidth, w.clientHeight), w.clientWidth, w.clientHeight,
                      windowX, windowY, clientX, clientY);
}

int WindowCreate(const char* sjisTitle, int x, int y, int width, int height, uint32_t style,
                 WindowProcedure procedure) {
  if (gPlatformWindow.sdl || width <= 0 || height <= 0 || !EnsureVideo()) return 0;
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  if ((style & kWsCaption) != kWsCaption) flags |= SDL_WINDOW_BORDERLESS;
  std::string title = SjisToUtf8(sjisTitle ? sjisTitle : "");
  SDL_Window* sdl = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
  if (!sdl) return 0;
  WindowSetDesktopTitle(sdl, title);

  ResetWindowState();
  PlatformWindow& w = gPlatformWindow;
  w.sdl = sdl;
  w.procedure = procedure;
  w.clientWidth = width;
  w.clientHeight = height;
  SDL_GetWindowPosition(sdl, &w.lastX, &w.lastY);
  w.lastDepth = DesktopDepth();
  DesktopSize(&w.lastDesktopW, &w.lastDesktopH);

  WindowMinMaxInfo info = {};
  info.maxSize = {w.lastDesktopW, w.lastDesktopH};
  info.minTrackSize = {1, 1};
  info.maxTrackSize = {w.lastDesktopW, w.lastDesktopH};
  DeliverMessage(kWmGetMinMaxInfo, 0, reinterpret_cast<intptr_t>(&info));
  DeliverMessage(kWmCreate, 0, 0);
  return 1;
}

void WindowDestroy() {
  PlatformWindow& w = gPlatformWindow;
  if (!w.sdl || w.destroying) return;
  w.destroying = true;
  DeliverMessage(kWmDestroy, 0, 0);
  SDL_DestroyWindow(w.sdl);
  ResetWindowState();
}

int WindowExists() { return gPlatformWindow.sdl ? 1 : 0; }

int WindowShow(int command) {
  PlatformWindow& w = gPlatformWindow;
  if (!w.sdl) return 0;
  switch (command) {
    case kSwHide:
      SDL_HideWindow(w.sdl);
      w.shown = false;
      break;
    case kSwShow:
      SDL_ShowWindow(w.sdl);
      w.shown = true;
      break;
    case kSwShowNormal:
    case kSwShowNoActivate:
    case kSwRestore:
      SDL_ShowWindow(w.sdl);
      w.shown = true;
      if (w.minimised || w.zoomed) {
        SDL_RestoreWindow(w.sdl);
        w.minimised = w.zoomed = false;
        DeliverMessage(kWmSize, kSizeRestored, MessagePack(w.clientWidth, w.clientHeight));
      }
      break;
    case kSwShowMinimised:
    case kSwMinimise:
      SDL_ShowWindow(w.sdl);
      w.shown = true;
      if (!w.minimised) {
        SDL_MinimizeWindow(w.sdl);
        w.minimised = true;
        DeliverMessage(kWmSize, kSizeMinimised, 0);
      }
      break;
    default:
      return 0;
  }
  ReportActivation();
  return gPlatformWindow.sdl ? 1 : 0;
}

int WindowToForeground() {
  if (!gPlatformWindow.sdl) return 0;
  SDL_RaiseWindow(gPlatformWindow.sdl);
  return 1;
}

int WindowSetStyle(uint32_t style) {
  if (!gPlatformWindow.sdl) return 0;
  SDL_SetWindowBordered(gPlatformWindow.sdl, (style & kWsCaption) == kWsCaption ? SDL_TRUE : SDL_FALSE);
  return 1;
}

int WindowSetFrame(int x, int y, int width, int height, uint32_t flags) {
  PlatformWindow& w = gPlatformWindow;
  if (!w.sdl) return 0;
  WindowMinMaxInfo info = {};
  DesktopSize(&info.maxSize.x, &info.maxSize.y);
  info.minTrackSize = {1, 1};
  info.maxTrackSize = info.maxSize;
  DeliverMessage(kWmGetMinMaxInfo, 0, reinterpret_cast<intptr_t>(&info));
  WindowPosInfo pos = {x, y, width, height, flags};
  DeliverMessage(kWmWindowPosChanging, 0, reinterpret_cast<intptr_t>(&pos));
  if (!w.sdl) return 0;
  if (!w.fullScreen) {
    if (!(pos.flags & kSwpNoSize) && pos.width > 0 && pos.height > 0) SDL_SetWindowSize(w.sdl, pos.width, pos.height);
    if (!(pos.flags & kSwpNoMove)) {
      SDL_SetWindowPosition(w.sdl, pos.x, pos.y);
      w.lastX = pos.x;
      w.lastY = pos.y;
    }
  }
  if (pos.flags & kSwpShowWindow) WindowShow(kSwShow);
  return w.sdl ? 1 : 0;
}

int WindowSetFullScreen(int on) {
  PlatformWindow& w = gPlatformWindow;
  if (!w.sdl) return 0;
  if (SDL_SetWindowFullscreen(w.sdl, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return 0;
  w.fullScreen = on != 0;
  // Back in a window the picture is shown one to one again, whatever size the desktop left.
  if (!on) SDL_SetWindowSize(w.sdl, w.clientWidth, w.clientHeight);
  // On X the full screen is the window manager's to grant; on a bare server nobody answers SDL's
  // request, so the window covers the desktop by itself, and comes back to its place after.
  Display* display = nullptr;
  Window window = 0;
  if (X11WindowOf(w.sdl, &display, &window) && !X11HasWindowManager(display)) {
    int desktopW = 0, desktopH = 0;
    DesktopSize(&desktopW, &desktopH);
    if (on && desktopW > 0 && desktopH > 0) {
      XMoveResizeWindow(display, window, 0, 0, (unsigned)desktopW, (unsigned)desktopH);
      XRaiseWindow(display, window);
    } else if (!on) {
      XMoveResizeWindow(display, window, w.lastX, w.lastY, (unsigned)w.clientWidth, (unsigned)w.clientHeight);
    }
    XFlush(display);
  }
  return 1;
}

int WindowIsZoomed() { return gPlatformWindow.sdl && gPlatformWindow.zoomed ? 1 : 0; }
int WindowIsIconic() { return gPlatformWindow.sdl && gPlatformWindow.minimised ? 1 : 0; }

int WindowIsForeground() {
  const PlatformWindow& w = gPlatformWindow;
  if (!w.sdl || !w.shown || w.minimised) return 0;
  return !w.focusKnown || w.focused ? 1 : 0;
}

int DesktopSize(int* width, int* height) {
  *width = *height = 0;
  if (!EnsureVideo()) return 0;
  int display = gPlatformWindow.sdl ? SDL_GetWindowDisplayIndex(gPlatformWindow.sdl) : 0;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) return 0;
  *width = mode.w;
  *height = mode.h;
  return 1;
}

int DesktopDepth() {
  if (gDepthOverride) return gDepthOverride;
  if (!EnsureVideo()) return 0;
  int display = gPlatformWindow.sdl ? SDL_GetWindowDisplayIndex(gPlatformWindow.sdl) : 0;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) return 0;
  // Count storage bits, as the desktop's "bits per pixel" does: a 24-bit colour held in 32 is 32.
  return SDL_BYTESPERPIXEL(mode.format) == 4 ? 32 : (int)SDL_BITSPERPIXEL(mode.format);
}

void WindowTestSetDesktopDepth(int bits) { gDepthOverride = bits; }

int CursorShowCount(int show) {
  static int count = 0;
  count += show ? 1 : -1;
  if (EnsureVideo()) SDL_ShowCursor(count >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return count;
}

int ScreenSaverEnabled() { return EnsureVideo() && SDL_IsScreenSaverEnabled() ? 1 : 0; }

void ScreenSaverEnable(int on) {
  if (!EnsureVideo()) return;
  if (on)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}
