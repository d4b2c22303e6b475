// What the program holds at the titles of a run, as its input script's "memory" lines wrote it, and
// the bounds every run of many battles keeps.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace e2e {

// One "memory" line, in kB.
struct MemoryLine {
  int pass;
  double residentKb;  // the whole resident set
  double anonKb;      // its anonymous part, which the system's reclaim of file pages does not move
  double inUseKb;     // the allocator's bytes handed out and not had back
};
std::vector<MemoryLine> ReadMemory(const std::string& path);

// The run's GL driver draws on the program's own thread: with rasterizer threads of its own it holds
// a 4 MB buffer more or less at a title as the machine's load interleaves them, and the bytes in
// use would follow the load.
void DrawOnTheProgramsThread(std::map<std::string, std::string>* env);

// Titles[0] before any battle, then one after each of at least three battles: once the run's roads
// have each been taken, a battle leaves nothing in use (the allocator's figure, which the machine's
// load cannot move) and the anonymous resident set does not grow; the whole resident set stays
// near the first title's.
void ExpectTitlesHoldTheirMemory(const std::vector<MemoryLine>& titles);

}  // namespace e2e
