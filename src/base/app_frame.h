// What the layers below the application share with its frame: the flag a Direct3D screen raises
// when it drew the frame itself, and the frame's entry points. The logo's and the screen
// cross-fades' own frame loops pump through AppFrameStep, and the configuration screen switches
// full screen; those calls go through this table, which the application fills before its start-up
// chain. An empty entry means the frame is not there: AppFrameStep then reports the window gone.
#pragma once
#include <cstdint>

// 1 = a strategy screen or the battle drew this frame with Direct3D: the main loop skips showing
// the work screen once and clears the flag.
extern uint32_t gSkipScreenDraw;

struct AppFrameEntries {
  int (*frameStep)();          // one pump step: 1 while the main window exists
  void (*toggleFullScreen)();  // window <-> full screen, with the device reset
};
extern AppFrameEntries gAppFrameEntries;

// The calls through the table.
int AppFrameStep();
void ToggleFullScreen();
