// qk-table: writes a strategy data table (".dat" in "SubFrame\Data") from its text form, or any
// file of fixed-size records (a screen layout) in the same form.
//   qk-table SOURCE.txt OUT.dat              the table is the one the output's file name names
//   qk-table --record N SOURCE.txt OUT       records of N bytes
#include <cstdio>
#include <cstdlib>
#include <string>

#include "strategy/subframe_tables.h"
#include "table_source.h"
#include "tool_files.h"

int main(int argc, char** argv) {
  ToolInit();
  uint32_t recordBytes = 0;
  if (argc == 5 && std::string(argv[1]) == "--record") {
    const long n = std::strtol(argv[2], nullptr, 10);
    if (n <= 0 || n > (1 << 20)) {
      std::fprintf(stderr, "qk-table: %s is no record size\n", argv[2]);
      return 2;
    }
    recordBytes = (uint32_t)n;
    argv += 2;
    argc -= 2;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: qk-table SOURCE.txt OUT.dat\n       qk-table --record N SOURCE.txt OUT\n");
    return 2;
  }
  const std::string out = argv[2];
  if (!recordBytes) {
    const size_t slash = out.find_last_of('/');
    const std::string name = slash == std::string::npos ? out : out.substr(slash + 1);
    const int table = FindTable(name.c_str());
    if (table < 0) {
      std::fprintf(stderr, "qk-table: %s is not a table of SubFrame\\Data\n", name.c_str());
      return 1;
    }
    recordBytes = kTableInfo[table].recordBytes;
  }
  std::string source, bytes, error;
  if (!ReadToolFile(argv[1], source)) {
    std::fprintf(stderr, "qk-table: cannot read %s\n", argv[1]);
    return 1;
  }
  if (!EncodeTableSource(source, recordBytes, bytes, error)) {
    std::fprintf(stderr, "qk-table: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!WriteToolFile(out, bytes)) {
    std::fprintf(stderr, "qk-table: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
