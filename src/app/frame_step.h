// The pump step that every frame loop runs once a frame (through AppFrameStep, base/app_frame.h)
// and the full-screen toggle.
#pragma once
#include <cstdint>

extern uint32_t gFullScreenToggleRequest;  // set by the window procedure, served by the pump step
extern uint32_t gPrevWindowActive;         // the activity the previous pump step saw

// Pending full-screen toggle, the window's messages, the 33 ms frame pacing, this frame's input, and
// the work of gaining or losing activation. 1 while the main window exists.
int MainFrameStep();
// Window <-> full screen.
void MainToggleFullScreen();
// Puts both into gAppFrameEntries, so that the frame loops below the application reach them.
void RegisterAppFrameEntries();
