// qk-cps: wraps an image file into a ".cps" container and unwraps one, with the game's own CPS code.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/gdi/cps_image.h"
#include "tool_files.h"

namespace {

const char kTool[] = "qk-cps";

// The result is the exit status: 0 when help was asked for, 2 when the arguments were wrong.
int Usage(FILE* to) {
  std::fprintf(to,
               "usage: qk-cps c [-m METHOD] IN OUT.cps   wrap the file IN (a .tga or .bmp image)\n"
               "       qk-cps x IN.cps OUT               unwrap the container IN.cps\n"
               "METHOD: 0 stored, 1 runs, 2 word table, 3 back references; without -m the smallest\n"
               "container of the four is written. The key and the scrambling places are CpsKey,\n"
               "CpsXorPos and CpsSwap0..3 of the section [Format] of the settings file, with the\n"
               "game's defaults.\n");
  return to == stderr ? 2 : 0;
}

// The container of one method, checked by decoding it again.
bool Wrap(const std::string& data, uint32_t method, std::string& out) {
  void* block = nullptr;
  uint32_t size = 0;
  if (!CpsEncode(data.data(), (uint32_t)data.size(), method, &block, &size)) return false;
  // Copied before the check below, since CpsDecode unscrambles its input in place and block no
  // longer holds the container afterwards.
  out.assign((const char*)block, size);
  void* back = nullptr;
  uint32_t backSize = 0;
  // The sizes are compared first, so memcmp never runs past the end of the shorter buffer.
  bool same = CpsDecode(block, size, &back, &backSize) && backSize == data.size() &&
              std::memcmp(back, data.data(), backSize) == 0;
  std::free(back);
  std::free(block);
  return same;
}

// A method of 0 to 3 tries just that one; a negative method tries all four and keeps the smallest
// container.
int Create(const std::string& in, const std::string& out, int method) {
  std::string data, container;
  if (!ReadToolFile(in, data)) return ToolFail(kTool, "cannot read " + in);
  // The limit is 268435455 bytes, which also keeps the casts to uint32_t in Wrap from cutting the
  // size.
  if (data.size() > 0x0FFFFFFF) return ToolFail(kTool, in + ": too large for a container (256 MB at most)");
  for (int m = 0; m < 4; ++m) {
    if (method >= 0 && m != method) continue;
    std::string candidate;
    // One method that fails the check ends the run before anything is written, even if an earlier
    // one succeeded.
    if (!Wrap(data, (uint32_t)m, candidate))
      return ToolFail(kTool, "method " + std::to_string(m) + " did not reproduce " + in);
    // The strict comparison keeps the lower method on a tie: sizes 900, 700, 700 and 800 leave
    // method 1.
    if (container.empty() || candidate.size() < container.size()) container.swap(candidate);
  }
  if (!WriteToolFile(out, container)) return ToolFail(kTool, "cannot write " + out);
  return 0;
}

int Extract(const std::string& in, const std::string& out) {
  std::string container;
  if (!ReadToolFile(in, container)) return ToolFail(kTool, "cannot read " + in);
  void* block = nullptr;
  uint32_t size = 0;
  // The decoder unscrambles its input in place: it works on the string's own copy.
  if (container.empty() || !CpsDecode(container.data(), (uint32_t)container.size(), &block, &size))
    return ToolFail(kTool, in + ": not a readable .cps container (damaged, or other keys)");
  // The outcome is kept so that block is freed on both paths.
  bool written = WriteToolFile(out, std::string((const char*)block, size));
  std::free(block);
  return written ? 0 : ToolFail(kTool, "cannot write " + out);
}

}  // namespace

int main(int argc, char** argv) {
  ToolInit();
  if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) return Usage(stdout);
  // Without arguments the command is empty, matches nothing below and ends in the usage text with
  // status 2.
  std::string command = argc >= 2 ? argv[1] : "";
  if (command == "c" && argc == 4) return Create(argv[2], argv[3], -1);
  // The length test rejects a text such as "12", whose first character alone would pass. "2"
  // becomes '2' - '0' = 2, and "4" falls through to the usage text.
  if (command == "c" && argc == 6 && !std::strcmp(argv[2], "-m") && std::strlen(argv[3]) == 1 &&
      argv[3][0] >= '0' && argv[3][0] <= '3')
    return Create(argv[4], argv[5], argv[3][0] - '0');
  if (command == "x" && argc == 4) return Extract(argv[2], argv[3]);
  return Usage(stderr);
}
