// qk-xfile: writes an X file in any of its forms from its text form (the description the demo's
// models are kept in).
//   qk-xfile IN.x OUT.x [txt|bin|tzip|bzip] [64]   the form (txt by default); 64: 64-bit floats
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/xfile_data.h"
#include "tool_files.h"

int main(int argc, char** argv) {
  ToolInit();
  if (argc < 3 || argc > 5) {
    std::fprintf(stderr, "usage: qk-xfile IN.x OUT.x [txt|bin|tzip|bzip] [64]\n");
    return 2;
  }
  const char* forms[4] = {"txt", "bin", "tzip", "bzip"};
  XDataForm form = kXDataText;
  int doubles = 0;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "64") == 0) {
      doubles = 1;
      continue;
    }
    int f = 0;
    while (f < 4 && std::strcmp(argv[i], forms[f]) != 0) ++f;
    if (f == 4) return ToolFail("qk-xfile", std::string("unknown form ") + argv[i]);
    form = (XDataForm)f;
  }
  std::string source;
  if (!ReadToolFile(argv[1], source)) return ToolFail("qk-xfile", std::string("cannot read ") + argv[1]);
  XDataFile tree;
  const char* reason = nullptr;
  if (!ParseXData(source.data(), source.size(), &tree, &reason))
    return ToolFail("qk-xfile", std::string(argv[1]) + ": " + (reason ? reason : "not X data"));
  std::vector<uint8_t> bytes;
  if (!WriteXData(&tree, form, doubles, &bytes))
    return ToolFail("qk-xfile", std::string(argv[1]) + ": cannot be written in that form");
  if (!WriteToolFile(argv[2], std::string(bytes.begin(), bytes.end())))
    return ToolFail("qk-xfile", std::string("cannot write ") + argv[2]);
  return 0;
}
