// The CSV field reader walking an arbitrary table text, as the battle's table loaders do.
// fuzz-links: qk_base
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/csv_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The table is read whole with two zero bytes behind it, as the file readers give it.
  std::vector<char> text(size + 2, 0);
  std::memcpy(text.data(), data, size);
  static const char kTable[] = "SWORD LANCE BOW   STAFF ";
  char* cursor = text.data();
  while (cursor && *cursor) {
    int value = 0, base = 0, step = 0;
    CsvGetString(&cursor, "");
    CsvGetInt(&cursor, &value, -1);
    CsvGetKeyword(&cursor, &value, kTable, 6, 0);
    for (int level = 0; level < 3; ++level) CsvGetSeries(&cursor, &value, level, &base, &step, 1);
    char* field = CsvNextField(&cursor);
    if (field) CsvUnquote(&field);
    CsvNextLine(&cursor);
  }
  return 0;
}
