// The game's one 800x600 window: creation as a single instance, window and full-screen switching,
// the activity state, the message pump of every frame loop, and closing. The window procedure and
// the shut-down it runs live with the application (app/window_proc.h).
//
// Positions are those of the client area: the desktop draws the decorations around it, so the outer
// rectangle of a window is its client rectangle here.
#pragma once
#include <cstdint>

#include "platform/window.h"

// The window class name, which also names the single-instance lock that the uninstaller launch and
// the update patcher probe, and the window's title.
constexpr char kGameClassName[] = "QuortelaNocturn";
constexpr char kGameWindowTitle[] = "クォルテラアークノクターン";

extern uint32_t gMainWindow;       // 1 while the window exists; every frame loop ends on 0
extern const char* gClassName;     // also the single-instance lock's name
extern const char* gWindowTitle;
extern uint32_t gScreenWidth, gScreenHeight;
extern int32_t gWindowX, gWindowY;  // windowed position; kWindowCentre means centre on the desktop
extern uint32_t gFullScreen;
extern uint32_t gWindowActive;      // neither minimised nor behind another window
extern uint32_t gDisplaySwitching;  // while SwitchDisplayMode runs (painting does not present)
extern uint32_t gWindowClosing;     // set by the window's first WindowClose or WindowCloseAsync, cleared when it has gone
extern uint32_t gSavedScreenSaver;

constexpr int32_t kWindowCentre = (int32_t)0x80000000;
constexpr uint32_t kFullScreenStyle = kWsClipChildren;
constexpr uint32_t kWindowedStyle = kWsClipChildren | kWsCaption | kWsSysMenu | kWsMinimiseBox | kWsMaximiseBox;

int WindowInitial(const char* className, const char* title, uint32_t width, uint32_t height,
                  WindowProcedure procedure, int singleInstance);
// 1 when this is the only copy; otherwise asks the running copy to come forward and gives 0.
int SingleInstanceCheck();
// At the program's end: this copy's claim to be the only one goes, and with it the files it left.
void SingleInstanceEnd();
int WindowFrameRect(uint32_t* style, int32_t* x, int32_t* y, int32_t* width, int32_t* height);
// Flips between window and full screen; with leaveOnly, only leaves full screen (at exit).
int SwitchDisplayMode(int leaveOnly);
int UpdateWindowActive();
// Handles every waiting message; 1 while the window exists.
int PumpMessages();
// Ask the window to close, once: at once, or at the next pump.
void WindowClose();
void WindowCloseAsync();
// Last step of the shut-down: full screen left, the window marked gone.
void WindowRelease();
void ScreenSaverSwitch(int off);
void ReleaseMouseButtons();
void ColorDepthWarning();
