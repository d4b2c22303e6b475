// Starting another program, never through a shell.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Splits a UTF-8 command line the way a Windows program splits its own: the program comes first,
// up to the first blank, or between quotes when it starts with one (a backslash there is a path
// separator, nothing more). Each argument after it is cut at blanks outside quotes; quotes group and
// are removed; 2n backslashes before a quote give n backslashes, 2n + 1 give n and a literal quote;
// "" inside quotes is a literal quote; other backslashes stay as they are.
std::vector<std::string> SplitCommandLine(const std::string& utf8CommandLine);

// Starts the Shift-JIS command line's program with its arguments and does not wait for it (the
// child is reaped in the background). A program name with a separator ('\' or '/') is a game path
// (paths.h); one without is looked up in PATH. 1 when the program started, 0 when it could not be
// (no such executable file, an empty command line).
int StartProcess(const char* sjisCommandLine);

// The resident memory of this process in kilobytes (VmRSS of /proc/self/status); 0 when unknown.
uint64_t ProcessResidentKb();
// Hands the heap's free pages back to the system (the C library keeps what was freed for the
// process's next allocations); after a large release, so that the process's size comes down.
void ProcessReturnFreedMemory();
