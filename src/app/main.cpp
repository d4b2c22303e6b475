// The process entry: the arguments joined back into one command line, as the game expects it.
#include <string>

#include "app/win_main.h"
#include "platform/process.h"
#include "platform/sjis.h"

// The allocator's heaps for the whole program. By default it opens one more for each thread that
// meets a busy one, up to eight a core: the sound's channel threads, the GL driver's and the
// decoders' then leave freed memory scattered over dozens of heaps, and how much depends on how the
// machine interleaves the threads. Few heaps keep what a scene frees in one place for the next.
constexpr int kAllocatorHeaps = 2;

int main(int argc, char** argv) {
  ProcessLimitHeaps(kAllocatorHeaps);  // before any thread starts
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return WinMain(Utf8ToSjis(line).c_str());
}
