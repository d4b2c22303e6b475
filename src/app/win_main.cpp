/*
 * Runs the program from entry to exit: the frame's entries are registered before the start-up
 * chain, which may already pump frames through them, and each exit from the chain onwards ends the
 * test hooks and the single instance.
 */
#include "app/win_main.h"

#include "base/main_window.h"
#include "app/dib_presenter.h"
#include "app/frame_step.h"
#include "app/main_loop.h"
#include "app/start_up.h"
#include "app/strategy_link.h"
#include "app/test_hooks.h"
#include "app/uninstaller_launch.h"

int WinMain(const char* commandLine) {
  if (commandLine[0] == '-' && commandLine[1] == 'U') {
    UninstallerLaunch();
    return -1;
  }
  if (!TestHookOpen()) return -1;
  RegisterAppFrameEntries();
  RegisterDibPresenter();
  RegisterStrategyEntries();
  if (!RunStartUpChain() || !TestHookLoopStart()) {
    WindowClose();
    TestHookEnd();
    SingleInstanceEnd();
    return -1;
  }
  int result = gMainWindow ? RunMainLoop() : 1;  // (the window may have gone during the logo)
  TestHookEnd();
  SingleInstanceEnd();
  return result;
}
