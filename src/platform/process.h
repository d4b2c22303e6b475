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

// How much memory this process holds, in kilobytes; a figure is 0 when it is unknown.
struct ProcessMemory {
  uint64_t residentKb;  // the whole resident set (VmRSS of /proc/self/status)
  uint64_t anonKb;      // its anonymous part (RssAnon): the heap and stacks, which file-page reclaim does not move
  uint64_t inUseKb;     // the bytes the allocator has handed out and not yet had back, its own slack left out
};
ProcessMemory ProcessMemoryKb();
// Fixes the number of heaps the allocator may spread over, whatever the number of threads; to be
// called at the program's entry, before any thread starts. 1 when the allocator took it.
int ProcessLimitHeaps(int heaps);
// Hands the heap's free pages back to the system (the C library keeps what was freed for the
// process's next allocations); after a large release, so that the process's size comes down.
void ProcessReturnFreedMemory();
