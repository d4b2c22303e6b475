// The box window itself, for message_box.cpp.
#pragma once
#include <string>

// Shows the box in a window of its own and waits for the answer; 0 when no window could be had.
// The text is Shift-JIS, the title UTF-8.
int ShowDrawnMessageBox(const std::string& sjisText, const std::string& utf8Title, unsigned style);
// True while a drawn-picture hook is installed.
bool MessageBoxTestHooked();
