// "-U": starts the uninstaller that the installation registered, unless the game is running.
#pragma once

constexpr int kUninstallStringSize = 260;

void UninstallerLaunch();
// 0 when an uninstall command was found (whether or not it started), -1 when none is registered.
int RunUninstaller();
// The registered command into buffer (kUninstallStringSize bytes); empty when none is registered or
// the value does not fit the buffer with its terminator.
void ReadUninstallString(char* buffer);
// Starts the command line, never through a shell; a failure shows a box naming displayName.
int LaunchProgram(const char* displayName, const char* commandLine);
