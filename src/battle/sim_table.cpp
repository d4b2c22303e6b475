/*
 * Reads the cells of a table line into the words of a record. TableReadColumns picks a reader by
 * column kind, and the readers first ask TableFieldFollows whether the line still has a field,
 * then store their result only on success.
 */
#include "battle/sim_table.h"

#include <cstring>

const char* SimTableText(const SimTableFile& file, int32_t offset) {
  if (!file.data || offset <= 0 || static_cast<uint32_t>(offset) >= file.size) return nullptr;
  return reinterpret_cast<const char*>(file.data) + offset;
}

int TableFieldFollows(const char* cursor) { return cursor && *cursor && *cursor != '\n'; }

int TableReadInt(char** cursor, int32_t* word, int32_t def) {
  int value = 0;
  if (!TableFieldFollows(*cursor) || !CsvGetInt(cursor, &value, def)) return 0;
  *word = value;
  return 1;
}

int TableReadKeyword(char** cursor, int32_t* word, const KeywordTable& table, int32_t def) {
  int value = 0;
  if (!TableFieldFollows(*cursor) || !CsvGetKeyword(cursor, &value, table.text.c_str(), table.width, def)) return 0;
  *word = value;
  return 1;
}

// The word receives the field's distance from the start of the file block, not a pointer or a
// copy, so the text lasts as long as that block.
int TableReadText(char** cursor, const SimTableFile& file, int32_t* word, int32_t def) {
  if (!TableFieldFollows(*cursor)) return 0;
  const char* field = CsvNextField(cursor);
  if (!field) return 0;
  *word = *field ? static_cast<int32_t>(field - reinterpret_cast<const char*>(file.data)) : def;
  return 1;
}

int TableReadSeries(char** cursor, int32_t* word, int index, int32_t* base, int32_t* step, int32_t def) {
  // Works on copies, so a failed read leaves the caller's base and step unchanged.
  int value = 0, b = *base, s = *step;
  if (!TableFieldFollows(*cursor) || !CsvGetSeries(cursor, &value, index, &b, &s, def)) return 0;
  *word = value;
  *base = b;
  *step = s;
  return 1;
}

int TableReadColumns(char** cursor, const SimTableFile& file, const TableColumn* columns, int count,
                     int32_t* record, const int32_t* defaults) {
  for (int i = 0; i < count; i++) {
    const TableColumn& c = columns[i];
    int32_t* word = &record[c.word];
    const int32_t def = defaults[c.word];
    // Stays 0 for a kind the switch does not handle, which then fails the record.
    int read = 0;
    switch (c.kind) {
      case kColumnInt: read = TableReadInt(cursor, word, def); break;
      case kColumnText: read = TableReadText(cursor, file, word, def); break;
      case kColumnKeyword: read = TableReadKeyword(cursor, word, *c.keywords, def); break;
      case kColumnKeywordOrZero: read = TableReadKeyword(cursor, word, *c.keywords, 0); break;
    }
    if (!read) return 0;
  }
  return 1;
}

int32_t TableCountLines(const SimTableFile& file) {
  // Starts at 1 for a last line without a line feed; two lines that both end in one count as 3.
  int64_t lines = 1;
  for (const uint8_t* p = file.data; p && (p = static_cast<const uint8_t*>(std::memchr(p, '\n', file.data + file.size - p)));
       ++p)
    ++lines;
  // Leaves room for the two extra rows that LoadSimTable adds to this count.
  return lines > INT32_MAX - 2 ? INT32_MAX - 2 : static_cast<int32_t>(lines);
}
