// The back-to-title (mode 12) and quit (mode 13) confirmations.
#pragma once
#include <cstdint>

// Both: init 1 enters the mode and returns 1; init 0 runs one frame; 0 ends the program.
// Yes goes to the title; No fades back to the screen behind and returns to the caller.
int BackToTitleMode(int init);
// Opens over any mode (also the title) without taking a back screen; Yes fades to black and closes
// the window, No fades back and restores exactly the mode it was opened from.
int QuitMode(int init);
