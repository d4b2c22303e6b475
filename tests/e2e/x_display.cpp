/*
 * Starts an Xvfb server of its own, and openbox when asked, as child processes, and watches their
 * windows over one Xlib connection. The constructor goes in strict order: the server reports its
 * number, the connection opens, the manager announces itself. A failure on that way leaves
 * display_ null, and the window methods use display_ unchecked, so ok() has to be asked before
 * them. The waits search the window tree afresh about every 20 ms. Keys and buttons go through
 * xdotool processes, while pointer moves and close requests go over the connection.
 */
#include "x_display.h"

// Before Xlib, whose macros (None, Bool) would break the test library's headers.
#include "qk_process.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/clock.h"

extern char** environ;

namespace e2e {

namespace {

// Starts a program with DISPLAY set (when display is not empty); its output goes nowhere.
int Spawn(const std::vector<std::string>& args, const std::string& display, int keepFd = -1) {
  // The parent leaves at once with the child's pid, or with -1 when the fork failed. Everything
  // below runs in the child, which ends in execvp or _exit and so cannot return into the test's
  // code.
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  int devNull = ::open("/dev/null", O_RDWR);
  if (devNull >= 0) {
    ::dup2(devNull, 0);
    ::dup2(devNull, 1);
    ::dup2(devNull, 2);
  }
  // Zero flags mean no close-on-exec, so the descriptor stays open in the started program.
  if (keepFd >= 0) ::fcntl(keepFd, F_SETFD, 0);
  if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
  // The pointers reach into args, which lives until execvp takes over; execvp needs the null
  // pointer at the end.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

// The guard matters: kill with 0 or -1 would signal a whole group of processes. Waiting reaps the
// child, and the -1 left in pid makes a second call do nothing.
void Stop(int& pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  pid = -1;
}

// Asks for 1024 units of 32 bits, so a title longer than 4096 bytes is cut. A property of another
// type than UTF8_STRING comes back with no items and gives an empty title.
std::string NetWmNameOf(Display* d, Window w) {
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False), netName = XInternAtom(d, "_NET_WM_NAME", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success && data) {
    title.assign((const char*)data, count);
    XFree(data);
  }
  return title;
}

std::string WmNameOf(Display* d, Window w) {
  XTextProperty property = {};
  std::string title;
  if (!XGetWMName(d, w, &property) || !property.value) return title;
  char** list = nullptr;
  int count = 0;
  // A positive result counts characters that could not be converted, and the text is still usable;
  // only negative results are errors.
  if (Xutf8TextPropertyToTextList(d, &property, &list, &count) >= Success && list) {
    for (int i = 0; i < count; ++i) title += list[i];
    XFreeStringList(list);
  }
  XFree(property.value);
  return title;
}

std::string TitleOf(Display* d, Window w) {
  std::string title = NetWmNameOf(d, w);
  return title.empty() ? WmNameOf(d, w) : title;
}

// A shown window with the title, searched through the whole tree (a window manager puts the
// program's windows inside frames of its own).
Window FindShown(Display* d, Window under, const std::string& title) {
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  // The query fails when the window has gone since its parent was listed; that branch then counts
  // as holding no match.
  if (!XQueryTree(d, under, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes a;
    // A window is viewable only if all its ancestors are mapped, so nothing below a hidden one can
    // be shown and its subtree is skipped.
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
    if (TitleOf(d, children[i]) == title)
      found = children[i];
    else
      found = FindShown(d, children[i], title);
  }
  if (children) XFree(children);
  return found;
}

// Xlib's default handler ends the process on an error such as a window that no longer exists. With
// this one the failed call just returns its failure value.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

XDisplay::XDisplay(bool windowManager) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  // With -displayfd the server picks a free display number itself and writes it to the pipe, so
  // several runs can go side by side.
  serverPid_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                     "", fds[1]);
  ::close(fds[1]);
  // The server writes its display number once it takes connections.
  std::string number;
  // The writing end is closed on this side, so a server that dies gives end of file and ends the
  // loop early. The 30 seconds count for each byte. A server writing "7" and a newline gives the
  // name ":7".
  pollfd p = {fds[0], POLLIN, 0};
  char c;
  while (::poll(&p, 1, 30000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
  ::close(fds[0]);
  if (number.empty()) return;
  name_ = ":" + number;
  display_ = XOpenDisplay(name_.c_str());
  if (!display_) return;
  XSetErrorHandler(IgnoreErrors);  // windows may go while they are looked at
  if (!windowManager) return;
  managerPid_ = Spawn({"openbox", "--sm-disable"}, name_);
  // The manager is there once it names its check window on the root.
  Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
  for (uint32_t start = ClockMs(); ClockMs() - start < 30000; SleepMs(20)) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success && data) {
      XFree(data);
      if (count == 1) return;
    }
  }
  // No manager showed up in time: dropping the connection makes ok() false, and the destructor
  // still stops both processes.
  XCloseDisplay(display_);
  display_ = nullptr;
}

// The connection closes while its server still lives, since Xlib ends the process when it finds
// the connection broken. The manager goes before the server it depends on.
XDisplay::~XDisplay() {
  if (display_) XCloseDisplay(display_);
  Stop(managerPid_);
  Stop(serverPid_);
}

std::map<std::string, std::string> XDisplay::Env() const {
  return {{"DISPLAY", name_}, {"SDL_VIDEODRIVER", "x11"}, {"QK_HEADLESS", "0"}};
}

std::map<std::string, std::string> XDisplay::EnvWithSound(const GameInstall& install) const {
  std::map<std::string, std::string> env = DiskSound(install);
  // merge keeps the entries already there, so where both maps hold a key the value from DiskSound
  // wins.
  env.merge(Env());
  return env;
}

unsigned long XDisplay::WaitForWindow(const std::string& utf8Title, int timeoutMs) {
  for (uint32_t start = ClockMs(); ClockMs() - start < (uint32_t)timeoutMs; SleepMs(20))
    if (Window w = FindShown(display_, DefaultRootWindow(display_), utf8Title)) return w;
  return 0;
}

// Also true at once for a window that has not appeared yet, so a test of closing must see the
// window first.
bool XDisplay::WaitForWindowGone(const std::string& utf8Title, int timeoutMs) {
  for (uint32_t start = ClockMs(); ClockMs() - start < (uint32_t)timeoutMs; SleepMs(20))
    if (!FindShown(display_, DefaultRootWindow(display_), utf8Title)) return true;
  return false;
}

XRect XDisplay::Place(unsigned long window) {
  XRect r;
  XWindowAttributes a;
  Window child;
  if (!XGetWindowAttributes(display_, window, &a)) return r;
  // The attributes' own x and y are relative to the parent, which may be a manager's frame. A
  // window at (1, 20) inside a frame at (100, 50) is placed at (101, 70).
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &r.x, &r.y, &child);
  r.width = a.width;
  r.height = a.height;
  return r;
}

std::string XDisplay::WmName(unsigned long window) { return WmNameOf(display_, window); }

std::string XDisplay::NetWmName(unsigned long window) { return NetWmNameOf(display_, window); }

XShot XDisplay::Capture() {
  XShot shot;
  Window root = DefaultRootWindow(display_);
  XWindowAttributes a;
  if (!XGetWindowAttributes(display_, root, &a)) return shot;
  // The root's image includes the windows shown on it. A failure here returns the empty shot, 0 by
  // 0.
  XImage* image = XGetImage(display_, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!image) return shot;
  shot.width = a.width;
  shot.height = a.height;
  shot.pixels.resize((size_t)a.width * a.height);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) shot.pixels[(size_t)y * a.width + x] = (uint32_t)XGetPixel(image, x, y) & 0xFFFFFF;
  XDestroyImage(image);
  return shot;
}

unsigned long XDisplay::Focus() {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  return focus;
}

bool XDisplay::WaitForFocus(unsigned long window, int timeoutMs) {
  for (uint32_t start = ClockMs(); ClockMs() - start < (uint32_t)timeoutMs; SleepMs(20))
    if (Focus() == window) return true;
  return false;
}

std::vector<long> XDisplay::FrameExtents(unsigned long window) {
  std::vector<long> extents(4, 0);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL,
                         &type, &format, &count, &after, &data) == Success && data) {
    // Xlib hands out items of format 32 as longs, even where a long has 64 bits, so they must not
    // be read as 32-bit integers.
    for (unsigned long i = 0; i < count && i < 4; ++i) extents[i] = ((long*)data)[i];
    XFree(data);
  }
  return extents;
}

bool XDisplay::PointerIn(unsigned long window, int* x, int* y) {
  Window root, child;
  int rootX, rootY;
  unsigned int buttons;
  return XQueryPointer(display_, window, &root, &child, &rootX, &rootY, x, y, &buttons);
}

void XDisplay::MovePointer(unsigned long window, int x, int y) {
  // With no source window the move is unconditional, and x and y count from the target window's
  // corner.
  XWarpPointer(display_, None, window, 0, 0, 0, 0, x, y);
  XSync(display_, False);
}

void XDisplay::PassOver(unsigned long window) {
  // The cover takes exactly the window's place, so the pointer must already be inside the window
  // for it to leave and return.
  const XRect place = Place(window);
  XSetWindowAttributes a = {};
  a.override_redirect = True;  // no frame and no focus from a window manager
  Window cover = XCreateWindow(display_, DefaultRootWindow(display_), place.x, place.y, place.width, place.height, 0,
                               CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &a);
  XMapRaised(display_, cover);
  XSync(display_, False);
  XDestroyWindow(display_, cover);
  XSync(display_, False);
}

void XDisplay::Type(const std::string& key) {
  // Waiting for xdotool to end keeps the keys of successive calls in order.
  int pid = Spawn({"xdotool", "key", key}, name_);
  ::waitpid(pid, nullptr, 0);
}

void XDisplay::LeftButton(bool down) {
  int pid = Spawn({"xdotool", down ? "mousedown" : "mouseup", "1"}, name_);
  ::waitpid(pid, nullptr, 0);
}

void XDisplay::Close(unsigned long window) {
  XEvent e = {};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = (long)XInternAtom(display_, "WM_DELETE_WINDOW", False);
  e.xclient.data.l[1] = CurrentTime;
  // An empty event mask sends the message to the client that created the window. The call does not
  // wait for an answer; WaitForWindowGone shows whether the window closed.
  XSendEvent(display_, window, False, NoEventMask, &e);
  XFlush(display_);
}

}  // namespace e2e
