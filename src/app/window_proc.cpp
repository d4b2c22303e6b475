#include "app/window_proc.h"

#include "base/input.h"
#include "base/main_window.h"
#include "app/frame_step.h"
#include "battle/build_message.h"
#include "battle/model_holders.h"
#include "battle/sim_snapshot.h"
#include "graphics/d3d/dx_device.h"
#include "sound/dx_sound.h"
#include "sound/movie_player.h"
#include "sound/system_sound.h"
#include "platform/input.h"
#include "platform/window.h"
#include "scenario/strategy_entries.h"
#include "scenario/system_file.h"
#include "scenario/system_screens.h"

namespace {

// Releases every subsystem in order; the window goes last, which ends every frame loop.
void ShutDown() {
  StrategyFreeData();
  ReleaseBuildMessage();
  ReleaseModelHolders();
  SimSnapshotFree();  // the battle's snapshot and restart point live until the program ends
  DxRelease();
  SystemFileAccess(kSystemFileSave, kSystemFileRetryAsk);
  ReleaseSystemScreens();
  SoundSystemSeRelease();
  DxSoundRelease();
  MovieRelease();
  ImeSwitch(0);
  ScreenSaverSwitch(0);
  WindowRelease();
  WindowPostQuit(0);
}

void StoreRawPosition(intptr_t lParam) {
  gMouse.rawX = MessageSignedLow((uintptr_t)lParam);
  gMouse.rawY = MessageSignedHigh((uintptr_t)lParam);
}

void MouseButton(int32_t* raw, int down, intptr_t lParam) {
  *raw = down;
  StoreRawPosition(lParam);
  if (down)
    MouseCaptureBegin();
  else
    MouseCaptureEnd();
}

}  // namespace

intptr_t MainWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // While the movie player releases its objects every message is answered with 0 at once.
  if (gMovieReleasing) return 0;
  switch (message) {
    case kWmCreate:
      ScreenSaverSwitch(1);
      ImeSwitch(1);
      return 0;
    case kWmDestroy:
      ShutDown();
      return 0;
    case kWmMove:
      if (MovieReposition(gMainWindow)) return 0;
      break;
    case kWmSize:
      // The system never maximises the window: a maximise becomes the full-screen request.
      if (WindowIsZoomed()) WindowShow(kSwShowNormal);
      break;
    case kWmActivate:
      if (MessageLowWord(wParam) == kWaInactive && MessageHighWord(wParam) == 0) {
        CaptureBackBuffer(&gWorkScreen);  // keeps the last picture, whoever drew it
      } else if (MessageHighWord(wParam) != 0 && gFullScreen) {
        WindowShow(kSwRestore);
        WindowToForeground();
      }
      break;
    case kWmPaint:
      if (!gD3DDevice || gDisplaySwitching) break;
      if (!Device3DPresent(gD3DDevice)) Device3DReset(gD3DDevice, &gPresentParams);
      return 0;
    case kWmGetMinMaxInfo: {
      auto* info = reinterpret_cast<WindowMinMaxInfo*>(lParam);
      uint32_t style;
      int32_t x, y, width, height;
      if (info && WindowFrameRect(&style, &x, &y, &width, &height)) {
        if (info->maxTrackSize.x < width) info->maxTrackSize.x = width;
        if (info->maxTrackSize.y < height) info->maxTrackSize.y = height;
      }
      break;
    }
    case kWmWindowPosChanging: {
      // Only the player's own moves of the window are kept, so full screen returns to them.
      auto* pos = reinterpret_cast<WindowPosInfo*>(lParam);
      if (pos && !gFullScreen && pos->flags == kSwpNoSize) {
        gWindowX = pos->x;
        gWindowY = pos->y;
      }
      break;
    }
    case kWmDisplayChange:
      if (wParam < 16) ColorDepthWarning();
      break;
    case kWmSysKeyUp:
      if (wParam == kVkF10) return 0;  // no system menu by F10
      if (wParam == kVkReturn && ((uint32_t)lParam & kKeyAltContext)) {
        gFullScreenToggleRequest = 1;
        return 0;
      }
      break;
    case kWmSysCommand:
      if (wParam == kScMaximise || wParam == kScMaximiseCaption) {
        gFullScreenToggleRequest = 1;
        return 0;
      }
      if (wParam == kScKeyMenu && lParam == kVkReturn) return 0;  // Alt+Enter opens no menu
      break;
    case kWmMouseMove:
      StoreRawPosition(lParam);
      MoveDeviceCursor(gMouse.x, gMouse.y);
      return 0;
    case kWmLButtonDown:
    case kWmLButtonUp:
      MouseButton(&gMouse.rawLeft, message == kWmLButtonDown, lParam);
      return 0;
    case kWmRButtonDown:
    case kWmRButtonUp:
      MouseButton(&gMouse.rawRight, message == kWmRButtonDown, lParam);
      return 0;
    case kWmMButtonDown:
    case kWmMButtonUp:
      MouseButton(&gMouse.rawMiddle, message == kWmMButtonDown, lParam);
      return 0;
    case kWmMouseWheel:
      gMouse.wheelAccumulator += MessageSignedHigh(wParam);
      return 0;
    case kWmMovieNotify:
      MovieNotify();
      return 0;
    default:
      break;
  }
  return WindowDefaultProc(message, wParam, lParam);
}
