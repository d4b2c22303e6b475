// The program's entry: the uninstaller launch for "-U", else the start-up chain and the main loop.
#pragma once

// -1 after the uninstaller launch, a failed start-up or a mode that ended the program; 1 once the
// main window has gone.
int WinMain(const char* commandLine);
