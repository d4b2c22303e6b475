// An X server of the test's own (Xvfb), bare or under a small window manager, for runs of QK that
// meet real windows and boxes: the screen read back as the player sees it, the windows found by
// their titles, keys typed as the desktop's own (through xdotool, to the window with the focus).
//
//   e2e::XDisplay x(true);                        // with the window manager
//   options.env = x.EnvWithSound(install);        // QK draws there, its boxes shown for real
//   unsigned long box = x.WaitForWindow("Load Error!", 60000);
//   e2e::XShot shot = x.Capture();
//   x.Type("Return");
//
// The waits are guards against a hang, not timing: they end as soon as what they wait for is there.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct _XDisplay;

namespace e2e {

class GameInstall;

// The screen, pixels 0xRRGGBB, rows top-down.
struct XShot {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

// A window's place on the screen (its inside, without the frame a window manager adds).
struct XRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class XDisplay {
 public:
  explicit XDisplay(bool windowManager);
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  bool ok() const { return display_ != nullptr; }
  // The variables that make QK draw on this display with real boxes.
  std::map<std::string, std::string> Env() const;
  // The same with sound through SDL's disk driver (DiskSound), as a player's desktop has both.
  std::map<std::string, std::string> EnvWithSound(const GameInstall& install) const;

  // The shown top-level window whose title is the UTF-8 text; 0 when none came within timeoutMs.
  unsigned long WaitForWindow(const std::string& utf8Title, int timeoutMs);
  // Waits until no shown window has that title; false after timeoutMs.
  bool WaitForWindowGone(const std::string& utf8Title, int timeoutMs);
  XRect Place(unsigned long window);
  // The window's name as the desktop's tools read it, in UTF-8, from WM_NAME (in whatever text
  // type it is stored) or from _NET_WM_NAME; empty when it is missing.
  std::string WmName(unsigned long window);
  std::string NetWmName(unsigned long window);
  XShot Capture();
  // The window that has the keyboard focus (0 none, 1 whatever is under the pointer).
  unsigned long Focus();
  // Waits until the window has the keyboard focus (where a typed key goes); false after timeoutMs.
  bool WaitForFocus(unsigned long window, int timeoutMs);
  // The frame's widths left, right, top and bottom that the window manager gives the window (all 0
  // without one, or for a window without decorations).
  std::vector<long> FrameExtents(unsigned long window);
  // Where the pointer is, in the window's own coordinates; false when it is on another screen.
  bool PointerIn(unsigned long window, int* x, int* y);
  // The pointer moved there as the player's hand moves it.
  void MovePointer(unsigned long window, int x, int y);
  // A window of the test's own laid over the window and taken away again: the pointer leaves the
  // window and comes back into it, as when another window passes over it.
  void PassOver(unsigned long window);
  // A key typed (down and up) as the keyboard sends it, named as xdotool names keys ("Return").
  void Type(const std::string& key);
  // The left mouse button going down or up where the pointer is, as the player's hand presses it:
  // the window system has the button's state before the game's pump takes the event.
  void LeftButton(bool down);
  // The window's close request, as the desktop's close button sends it.
  void Close(unsigned long window);

 private:
  std::string name_;
  int serverPid_ = -1, managerPid_ = -1;
  _XDisplay* display_ = nullptr;
};

}  // namespace e2e
