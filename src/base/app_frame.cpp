/*
 * Forwards the frame calls through a table of function pointers, testing each for null first.
 */
#include "base/app_frame.h"

uint32_t gSkipScreenDraw = 0;
AppFrameEntries gAppFrameEntries = {nullptr, nullptr};

int AppFrameStep() { return gAppFrameEntries.frameStep ? gAppFrameEntries.frameStep() : 0; }

void ToggleFullScreen() {
  if (gAppFrameEntries.toggleFullScreen) gAppFrameEntries.toggleFullScreen();
}
