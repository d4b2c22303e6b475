#include "base/main_window.h"

#include "base/error_message.h"
#include "base/input.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/single_instance.h"

uint32_t gMainWindow = 0;
const char* gClassName = "";
const char* gWindowTitle = "";
uint32_t gScreenWidth = 800, gScreenHeight = 600;
int32_t gWindowX = kWindowCentre, gWindowY = kWindowCentre;
uint32_t gFullScreen = 0;
uint32_t gWindowActive = 0;
uint32_t gDisplaySwitching = 0;
uint32_t gWindowClosing = 0;
uint32_t gSavedScreenSaver = 0;

namespace {

int Fail() {
  ErrorMessage("WindowInitial", "ウインドウの作成に失敗しました。");
  WindowClose();
  return 0;
}

int CentreWindow() {
  int desktopWidth = 0, desktopHeight = 0;
  if (!DesktopSize(&desktopWidth, &desktopHeight)) return 0;
  uint32_t style;
  int32_t x, y, width, height;
  if (!WindowFrameRect(&style, &x, &y, &width, &height)) return 0;
  gWindowX = (desktopWidth - width) / 2;
  gWindowY = (desktopHeight - height) / 2;
  return 1;
}

}  // namespace

int WindowInitial(const char* className, const char* title, uint32_t width, uint32_t height,
                  WindowProcedure procedure, int singleInstance) {
  gClassName = className;
  gWindowTitle = title;
  gScreenWidth = width;
  gScreenHeight = height;
  if (singleInstance && !SingleInstanceCheck()) return 0;

  if (gWindowX == kWindowCentre || gWindowY == kWindowCentre || KeyIsDownNow(kVkShift))
    if (!CentreWindow()) return Fail();
  uint32_t style;
  int32_t x, y, w, h;
  if (!WindowFrameRect(&style, &x, &y, &w, &h)) return Fail();
  if (!WindowCreate(title, x, y, w, h, style, procedure)) return Fail();
  gMainWindow = 1;
  if (!WindowShow(kSwShow)) return Fail();
  WindowToForeground();  // like giving the focus: no failure of its own
  ReleaseMouseButtons();
  // The system menu's Size, Restore and Maximise items that the desktop window would carry do not
  // exist here, so there is nothing to remove.
  return PumpMessages();  // 0 only when the window was closed at once: no failure to report
}

int SingleInstanceCheck() {
  if (SingleInstanceAcquire(gClassName)) return 1;
  SingleInstanceRequestRaise(gClassName);
  return 0;
}

void SingleInstanceEnd() { SingleInstanceRelease(gClassName); }

int WindowFrameRect(uint32_t* style, int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
  *width = (int32_t)gScreenWidth;
  *height = (int32_t)gScreenHeight;
  if (gFullScreen) {
    *style = kFullScreenStyle;
    *x = *y = 0;
  } else {
    *style = kWindowedStyle;
    *x = gWindowX;
    *y = gWindowY;
  }
  return 1;
}

namespace {
int SwitchDisplayModeSteps(int leaveOnly) {
  if (WindowIsIconic() && !WindowShow(kSwShowNoActivate)) return 0;
  uint32_t style;
  int32_t x, y, w, h;
  if (!WindowFrameRect(&style, &x, &y, &w, &h)) return 0;
  // The desktop takes no change of the frame while the window is full screen: the windowed frame
  // is put on once the window is back.
  if (gFullScreen && !WindowSetStyle(style)) return 0;
  for (int tries = 0; tries < 1000 && !WindowSetFullScreen((int)gFullScreen); ++tries) SleepMs(1);
  if (!gFullScreen && !WindowSetStyle(style)) return 0;
  if (leaveOnly) return 1;
  if (!WindowSetFrame(x, y, w, h, kSwpShowWindow | kSwpFrameChanged)) return 0;
  WindowToForeground();
  ReleaseMouseButtons();
  return 1;
}
}  // namespace

int SwitchDisplayMode(int leaveOnly) {
  if (leaveOnly && !gFullScreen) return 1;
  gFullScreen ^= 1;
  gDisplaySwitching = 1;
  int result = SwitchDisplayModeSteps(leaveOnly);
  gDisplaySwitching = 0;
  return result;
}

int UpdateWindowActive() {
  if (WindowIsIconic() || !WindowIsForeground()) {
    gWindowActive = 0;
    return 0;
  }
  if (gWindowActive != 1) ReleaseMouseButtons();
  gWindowActive = 1;
  return 1;
}

int PumpMessages() {
  WindowPumpMessages();
  return gMainWindow != 0;
}

void WindowClose() {
  if (!gMainWindow || gWindowClosing) return;
  gWindowClosing = 1;
  WindowSendMessage(kWmClose, 0, 0);
}

void WindowCloseAsync() {
  if (!gMainWindow || gWindowClosing) return;
  gWindowClosing = 1;
  WindowPostMessage(kWmClose, 0, 0);
}

void WindowRelease() {
  SwitchDisplayMode(1);
  gMainWindow = 0;
  gWindowClosing = 0;  // the close belonged to the window that has gone; a new window closes again
}

void ScreenSaverSwitch(int off) {
  if (off) {
    gSavedScreenSaver = (uint32_t)ScreenSaverEnabled();
    ScreenSaverEnable(0);
  } else {
    ScreenSaverEnable((int)gSavedScreenSaver);
  }
}

void ReleaseMouseButtons() {
  SendKeyEvent(kVkLButton, 1);
  SendKeyEvent(kVkRButton, 1);
  SendKeyEvent(kVkMButton, 1);
}

void ColorDepthWarning() {
  ShowMessageBox(
      "カラーモードが２５６色以下の設定です。\n\nこのゲームを快適に行うには、ハイカラー以上の\n表示モードに変更してください。",
      "■COLOR CAUTION!!", kMbIconExclamation | kMbSystemModal);
}
